#pragma once
// The safe-mode question, asked at start instead of the prompt when the last game did not
// end cleanly: safe mode (chosen at first) plays at "Easy" from now on.

#include "ui/Form.h"

class StartWindows;

class frmSafeMode : public kiv::Form {
public:
    explicit frmSafeMode(StartWindows& windows);

    // The frame "Game Mode" with optSafe and optNormal.
    kiv::OptionFrame& GameMode() { return Frames().front(); }
    // Safe mode chosen: g_bSafeMode and GameMode.txt "Safe"; normal mode changes nothing.
    // Then the question goes and the prompt shows.
    void OK();
    // "safemode": safe or normal.
    void AnswerHeadless(kiv::DialogAnswers& answers) override;

protected:
    void ButtonPressed(int button) override;
    void CloseButton() override { OK(); }

private:
    StartWindows& m_windows;
};
