/*
 * Builds stage 4 of the wizard: a heading, two centred labels, an OK button made from two
 * pictures, and the title buttons. Open shows it through OpenDialog. OK, which the close button
 * also calls, turns g_bPhotoOn on, hides and disables the stage, and shows the prompt.
 */
#include "ui/frmDone.h"

#include "core/Globals.h"
#include "ui/KivDoctorPrompt.h"
#include "ui/Look.h"
#include "ui/StartWindows.h"

using kiv::Arial;

frmDone::frmDone(StartWindows& windows)
    : Form("Thank You!", kWidth, kHeight, kiv::kWizardColor), m_windows(windows) {
    AddLabel(kiv::WizardLabel("lblHeading", "Stage 4 of 4", kiv::WizardHeadingFont(), 24, 24));
    kiv::Label done =
        kiv::WizardLabel("lblDone", "You are done!", Arial(14.25), 24, 96, kWidth - 48);
    done.SetCentred(true);
    AddLabel(std::move(done));
    kiv::Label remember = kiv::WizardLabel(
        "lblRemember",
        "Remember, you can always turn off the photo-personalization feature in the \"Game "
        "Options\" menu. ",
        Arial(14.25), 24, 144, kWidth - 48);
    remember.SetCentred(true);
    AddLabel(std::move(remember));

    const kiv::ButtonLook ok = kiv::WizardButtonLook(264, 88, 27);
    // Two pictures are given for the button, differing only in their last argument.
    Pictures().AddButton(kiv::ButtonPicture("OK", ok, false), kiv::ButtonPicture("OK", ok, true),
                         72, 312);
    AddTitleButtons(windows.Buttons());
    LayOutButtons();
}

void frmDone::Open() { m_windows.OpenDialog(*this); }

void frmDone::ButtonPressed(int button) {
    // Button 1 is the OK button.
    if (button == 1) OK();
}

void frmDone::OK() {
    g_bPhotoOn = true;
    Hide();
    SetEnabled(false);
    m_windows.Prompt().Show();
}
