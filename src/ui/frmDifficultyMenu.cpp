/*
 * Builds the age-group dialog: a title, one frame with three options, an OK button and the title
 * buttons. OK turns the selected option into g_strDifficulty, writes the dialog mode, hides the
 * dialog and calls the prompt's btnNormal_Click. The close button and headless runs both end in
 * OK.
 */
#include "ui/frmDifficultyMenu.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "ui/ButtonPictures.h"
#include "ui/DialogAnswers.h"
#include "ui/DifficultyOptions.h"
#include "ui/KivDoctorPrompt.h"
#include "ui/Look.h"
#include "ui/StartWindows.h"

using kiv::Arial;

frmDifficultyMenu::frmDifficultyMenu(StartWindows& windows)
    : Form("frmDifficultyMenu", 411, 465, kiv::kDialogColor), m_windows(windows) {
    AddLabel(kiv::Label("Label1", "Select Child's Age...", Arial(20.25, true), 24, 40));
    kiv::OptionFrame& age =
        AddFrame(kiv::OptionFrame("Age Group", {24, 80, 363, 248}, Arial(9.75, true), Arial(24)));
    age.AddOption("optEasy", "3 - 4 Years Old", 24, 40);
    age.AddOption("optMedium", "5 - 7 Years Old", 24, 112);
    age.AddOption("optHard", "8+ Years Old", 24, 184);

    const kiv::ButtonLook ok = kiv::OkButtonLook(Background());
    // ButtonPressed treats button 1 as this OK.
    AddButton(windows.Buttons().Button("ok", "OK", ok), 72, 344);
    AddTitleButtons(windows.Buttons());
    LayOutButtons();
}

void frmDifficultyMenu::ButtonPressed(int button) {
    if (button == 1) OK();
}

void frmDifficultyMenu::OK() {
    g_strDifficulty = kiv::DifficultyOfOption(AgeGroup().Selected());
    // A failed write only warns: the dialog still hides and play goes on.
    if (!WriteDialogMode()) {
        // Told once: the answer is kept for this run, and the game goes on.
        kiv::ShowMessage("The user folder cannot be written: " + kiv::Folder().UserRoot() +
                             "\nThe game plays on, but settings and the saved game are not kept.",
                         kProgramTitle, kiv::MessageButtons::Ok);
    }
    Hide();
    m_windows.Prompt().btnNormal_Click();
}

void frmDifficultyMenu::AnswerHeadless(kiv::DialogAnswers& answers) {
    // The answers are the difficulties in lower case.
    const std::string preselected =
        kiv::ToLowerAscii(kiv::DifficultyOfOption(AgeGroup().Selected()));
    AgeGroup().Select(kiv::DifficultyOption(answers.Answer("agegroup", preselected)));
    OK();
}
