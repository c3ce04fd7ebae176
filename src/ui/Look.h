#pragma once
// The shared look of the start-up windows: their colours, fonts and OK button.

#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/TextRenderer.h"
#include "ui/ButtonArt.h"

namespace kiv {

inline constexpr std::uint32_t kPromptColor = RgbColor(128, 255, 128);
inline constexpr std::uint32_t kDialogColor = RgbColor(255, 192, 128);

// Arial at a size in points, bold or not.
inline FontSpec Arial(double points, bool bold = false) {
    FontSpec font;
    font.points = points;
    font.bold = bold;
    return font;
}

// The dialogs' OK button (button 1).
inline ButtonLook OkButtonLook(std::uint32_t background) {
    return ButtonLook{264, 88, 27, RgbColor(130, 220, 130), background};
}

}  // namespace kiv
