#pragma once
// Message boxes and the system mouse cursor of a windowed run, through SDL. A message box
// is shown in front of the game window (its parent), full screen or not.

#include <string_view>

#include "platform/MessageBox.h"

namespace kiv {

class SdlMessageBoxes : public MessageBoxService {
public:
    MessageAnswer Show(std::string_view text, std::string_view title,
                       MessageButtons buttons) override;
};

// Shows or hides the system mouse cursor over the program's windows.
void ShowSystemCursor(bool show);

}  // namespace kiv
