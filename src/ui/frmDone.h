#pragma once
// Stage 4 of the photo wizard: thanks, and the child's photo switched on in the game. OK
// and close both turn the personal cursor on and bring the prompt back, which writes the
// setting with its others when it next saves them.

#include "ui/Form.h"

class StartWindows;

class frmDone : public kiv::Form {
public:
    static constexpr int kWidth = 411;
    static constexpr int kHeight = 440;

    explicit frmDone(StartWindows& windows);

    // Shows the stage, enabled, at the prompt's place.
    void Open();
    // OK: g_bPhotoOn on, the stage hidden, the prompt shown.
    void OK();

protected:
    void ButtonPressed(int button) override;
    void CloseButton() override { OK(); }

private:
    StartWindows& m_windows;
};
