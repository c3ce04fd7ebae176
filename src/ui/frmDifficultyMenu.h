#pragma once
// The age-group question, asked once before the first game: the child's age chooses the
// difficulty.

#include "ui/Form.h"

class StartWindows;

class frmDifficultyMenu : public kiv::Form {
public:
    explicit frmDifficultyMenu(StartWindows& windows);

    // The frame "Age Group" with optEasy, optMedium and optHard; none chosen at first.
    kiv::OptionFrame& AgeGroup() { return Frames().front(); }
    // g_strDifficulty from the age group ("Normal" when none is chosen), DialogMode.txt
    // written, the question hidden and the game started again from the prompt's play.
    void OK();
    // "agegroup": easy, normal or hard.
    void AnswerHeadless(kiv::DialogAnswers& answers) override;

protected:
    void ButtonPressed(int button) override;
    void CloseButton() override { OK(); }

private:
    StartWindows& m_windows;
};
