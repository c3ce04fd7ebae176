/*
 * Builds the options dialog and keeps it in step with this run's settings. The three option frames
 * are added in a fixed order (difficulty, photo, reset), then filled from the settings. OK and the
 * close button both read the frames back into g_bPhotoOn and g_strDifficulty and run the reset
 * when "Yes" is chosen. They then hide and disable the dialog and show the prompt.
 */
#include "ui/frmOptionsMenu.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "ui/ButtonPictures.h"
#include "ui/DifficultyOptions.h"
#include "ui/KivDoctorPrompt.h"
#include "ui/Look.h"
#include "ui/Maker.h"
#include "ui/StartWindows.h"

using kiv::Arial;

frmOptionsMenu::frmOptionsMenu(StartWindows& windows)
    : Form("frmOptionsMenu", 411, 484, kiv::kDialogColor), m_windows(windows) {
    AddLabel(kiv::Label("Label1", "Game Options...", Arial(20.25, true), 16, 16));

    const kiv::FontSpec caption = Arial(9.75, true);
    const kiv::FontSpec option = Arial(9.75);
    // The order of these three AddFrame calls is what Difficulty(), Photo() and Reset() rely on,
    // since they index Frames()[0], [1] and [2].
    kiv::OptionFrame& difficulty =
        AddFrame(kiv::OptionFrame("Difficulty Level", {24, 64, 363, 72}, caption, option));
    difficulty.AddOption("optEasy", "Easy", 16, 32);
    difficulty.AddOption("optMedium", "Normal", 128, 32);
    difficulty.AddOption("optHard", "Hard", 240, 32);
    kiv::OptionFrame& photo = AddFrame(
        kiv::OptionFrame("Your Child's Photo in the Game", {24, 144, 363, 80}, caption, option));
    photo.AddOption("optOff", "Off", 16, 36);
    photo.AddOption("optOn", "On", 128, 36);
    kiv::OptionFrame& reset =
        AddFrame(kiv::OptionFrame("Yes, I Want To Reset The Game And Start All Over Again",
                                  {24, 240, 363, 88}, caption, option));
    reset.AddOption("optYes", "Yes", 16, 40);
    reset.AddOption("optNo", "No", 128, 40);

    AddLink(kiv::MakerLink(288, 448));
    AddLink(kiv::SupportLink(8, 464, false));

    const kiv::ButtonLook ok = kiv::OkButtonLook(Background());
    AddButton(windows.Buttons().Button("ok", "OK", ok), 72, 344);
    AddTitleButtons(windows.Buttons());
    LayOutButtons();
    // Runs last, after all three frames exist, because it selects an option in each of them.
    SetChoicesFromSettings();
}

void frmOptionsMenu::SetChoicesFromSettings() {
    Difficulty().Select(kiv::DifficultyOption(g_strDifficulty));
    Photo().Select(g_bPhotoOn ? "optOn" : "optOff");
    // The reset choice is always put back to "No", so a "Yes" from an earlier visit is not applied
    // again by a plain OK.
    Reset().Select("optNo");
    Repaint();
}

void frmOptionsMenu::ButtonPressed(int button) {
    // Only button 1 acts here; any other number is ignored.
    if (button == 1) OK();
}

void frmOptionsMenu::OK() {
    g_bPhotoOn = Photo().Selected() == "optOn";
    g_strDifficulty = kiv::DifficultyOfOption(Difficulty().Selected());
    // The reset runs after both choices have been stored in the globals.
    if (Reset().Selected() == "optYes") ResetSettings();
    Hide();
    SetEnabled(false);
    m_windows.Prompt().Show();
}
