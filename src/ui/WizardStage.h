#pragma once
// What the photo wizard's stages 1 to 3 share: a window in the wizard's look with a line for
// the short message of a refused step, steps that either refuse with their message or hide
// the stage, and a close button that goes back to the start prompt.

#include <string>
#include <string_view>

#include "personalize/WizardResult.h"
#include "ui/Form.h"

class StartWindows;

class WizardStage : public kiv::Form {
public:
    // The text of the last refused step; "" when none.
    const std::string& Message() const;

protected:
    WizardStage(StartWindows& windows, std::string caption, int width, int height);

    // The message line at (x, y), wrapping at `width`.
    void AddMessageLine(int x, int y, int width);
    void SetMessage(std::string_view text);
    // After a step: a refusal shows its message and keeps the stage; a step done clears the
    // message and hides the stage. True when done.
    bool Finished(WizardResult result);

    // Close: the stage hides, disabled, and the prompt shows, enabled.
    void CloseButton() override;

    StartWindows& m_windows;
};
