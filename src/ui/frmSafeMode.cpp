/*
 * Asks the safe-mode question with Safe Mode selected at the start. OK runs the same way from the
 * button, from the close button and from a headless answer. It records safe mode when that is
 * chosen, hides the question and shows the prompt.
 */
#include "ui/frmSafeMode.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "ui/ButtonPictures.h"
#include "ui/DialogAnswers.h"
#include "ui/KivDoctorPrompt.h"
#include "ui/Look.h"
#include "ui/StartWindows.h"

using kiv::Arial;

frmSafeMode::frmSafeMode(StartWindows& windows)
    : Form("frmSafeMode", 452, 466, kiv::kDialogColor), m_windows(windows) {
    AddLabel(kiv::Label("Label1",
                        "If the game freezed the last time you played, please select \"Safe "
                        "Mode\" and click \"Ok\"",
                        Arial(14.25, true), 48, 56, 452 - 2 * 48));
    kiv::OptionFrame& mode =
        AddFrame(kiv::OptionFrame("Game Mode", {48, 136, 356, 200}, Arial(9.75, true), Arial(24)));
    mode.AddOption("optSafe", "Safe Mode", 24, 48);
    mode.AddOption("optNormal", "Normal Mode", 24, 120);
    // Because Safe Mode is preselected, pressing OK without changing anything chooses safe mode.
    mode.Select("optSafe");

    const kiv::ButtonLook ok = kiv::OkButtonLook(Background());
    AddButton(windows.Buttons().Button("ok", "OK", ok), 96, 352);
    AddTitleButtons(windows.Buttons());
    LayOutButtons();
}

void frmSafeMode::ButtonPressed(int button) {
    if (button == 1) OK();
}

void frmSafeMode::OK() {
    if (GameMode().Selected() == "optSafe") {
        g_bSafeMode = true;
        // The global is set first, then the choice is written out.
        WriteSafeGameMode();
    }
    Hide();
    m_windows.Prompt().Show();
}

void frmSafeMode::AnswerHeadless(kiv::DialogAnswers& answers) {
    // The current selection is passed on as the default answer. Any answer other than "normal"
    // selects safe mode.
    const std::string preselected = GameMode().Selected() == "optNormal" ? "normal" : "safe";
    GameMode().Select(answers.Answer("safemode", preselected) == "normal" ? "optNormal"
                                                                          : "optSafe");
    OK();
}
