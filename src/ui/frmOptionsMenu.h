#pragma once
// The game options, reached from the prompt: difficulty, the child's photo in the game,
// and a reset of the saved game and settings. OK changes this run's settings; they are
// written when the game starts or the prompt is closed by the system.

#include "ui/Form.h"

class StartWindows;

class frmOptionsMenu : public kiv::Form {
public:
    explicit frmOptionsMenu(StartWindows& windows);

    // Frames: difficulty (optEasy, optMedium, optHard), photo (optOff, optOn), reset
    // (optYes, optNo).
    kiv::OptionFrame& Difficulty() { return Frames()[0]; }
    kiv::OptionFrame& Photo() { return Frames()[1]; }
    kiv::OptionFrame& Reset() { return Frames()[2]; }

    // The choices from this run's settings; the reset choice back to "No".
    void SetChoicesFromSettings();
    // g_bPhotoOn and g_strDifficulty from the choices, the reset when "Yes" is chosen;
    // then the dialog goes and the prompt shows.
    void OK();

protected:
    void ButtonPressed(int button) override;
    void CloseButton() override { OK(); }

private:
    StartWindows& m_windows;
};
