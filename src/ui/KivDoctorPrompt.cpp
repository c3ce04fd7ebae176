/*
 * The start prompt's window: the constructor lays out a heading, two links and three picture
 * buttons taken from the shared ButtonPictures, followed by the title buttons. Load must run
 * before the prompt is used. It resets the edition globals, takes or checks the single-copy lock,
 * then reads the settings files and the game mode. Button presses arrive as numbers and go to
 * handlers that hide the prompt and pass control to StartWindows, which may open a dialog, start
 * the photo wizard, start the game or end the program. Those handlers change shared globals such
 * as the difficulty and the display flags.
 */
#include "ui/KivDoctorPrompt.h"

#include <cstdio>

#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "ui/ButtonPictures.h"
#include "ui/Look.h"
#include "ui/Maker.h"
#include "ui/RoleModel.h"
#include "ui/StartWindows.h"
#include "ui/frmDifficultyMenu.h"
#include "ui/frmOptionsMenu.h"
#include "util/TextCompare.h"

using kiv::Arial;

namespace {

// The values follow the order in which the constructor adds its three buttons (play first), and
// ButtonPressed switches on them.
enum PromptButton { kPlay = 1, kPersonalise = 2, kOptions = 3 };

}  // namespace

KivDoctorPrompt::KivDoctorPrompt(StartWindows& windows)
    : Form("KivDoctorPrompt", 411, 556, kiv::kPromptColor), m_windows(windows) {
    AddLabel(kiv::Label("Label1", "Please Select an Option...", Arial(20.25, true), 40, 56));
    AddLink(kiv::MakerLink(288, 520));
    AddLink(kiv::SupportLink(8, 536, true));

    // Each button face is drawn against the form's own background colour, read once here.
    const std::uint32_t background = Background();
    const kiv::ButtonLook play{264, 200, 36, kiv::RgbColor(255, 220, 90), background};
    const kiv::ButtonLook personalise{264, 88, 15.75, kiv::RgbColor(150, 200, 255), background};
    const kiv::ButtonLook options{264, 88, 20.25, kiv::RgbColor(255, 170, 90), background};
    kiv::ButtonPictures& pictures = windows.Buttons();
    AddButton(pictures.Button("play", "Let's Play!", play), 72, 104);
    AddButton(pictures.Button("personalise", "Put My Picture\nin the Game", personalise), 72, 320);
    AddButton(pictures.Button("options", "Game Options", options), 72, 416);
    // Added after the three option buttons, so the title buttons take the numbers that follow
    // them.
    AddTitleButtons(pictures);
}

KivDoctorPrompt::~KivDoctorPrompt() = default;

bool KivDoctorPrompt::Load() {
    // These are reset on every load, so a later load starts again from normal mode and this
    // edition.
    g_bSafeMode = false;
    g_nGameEdition = 3;
    LayOutButtons();

    // The lock lives in the user folder, which the folder creates on the way.
    const bool held = m_lock && m_lock->GetState() == kiv::InstanceLock::State::Held;
    // When this prompt already holds the lock, no new lock file is prepared; a lock file that
    // cannot be prepared also gives nullopt and leaves m_lock as it was.
    const auto lockFile =
        held ? std::nullopt : kiv::Folder().PrepareWrite(g_strAppPath + kLockFile);
    // This replaces any earlier lock object this prompt held.
    if (lockFile) m_lock = std::make_unique<kiv::InstanceLock>(*lockFile);
    // Only HeldByAnother ends the program; a missing lock or any other state lets loading go on.
    if (m_lock && m_lock->GetState() == kiv::InstanceLock::State::HeldByAnother) {
        kiv::ShowMessage(std::string("Another version of ") + kProgramTitle + " is already running",
                         kProgramTitle, kiv::MessageButtons::Ok);
        m_windows.EndProgram("another copy is running");
        return false;
    }
    // A lock that cannot be taken at all (a read-only user folder) does not keep the
    // child from playing. The old-system question is never asked: every system this
    // program builds for is one the game supports.

    ReadSettingsFiles();
    m_windows.Options().SetChoicesFromSettings();
    ReadGameMode();
    return true;
}

// Any other number is ignored.
void KivDoctorPrompt::ButtonPressed(int button) {
    switch (button) {
        case kPlay:
            btnNormal_Click();
            break;
        case kPersonalise:
            Personalise();
            break;
        case kOptions:
            GameOptions();
            break;
        default:
            break;
    }
}

void KivDoctorPrompt::btnNormal_Click() {
    // While DialogMode.txt is missing, the age-group dialog comes first and the game does not
    // start from here.
    if (!DialogModeExists()) {
        Hide();
        m_windows.OpenDialog(m_windows.AgeGroup());
        return;
    }
    processGameState("normalMode", false);
}

void KivDoctorPrompt::processGameState(const std::string&, bool) {
    // The character is stopped and the options are saved before the prompt gives way to the game
    // window.
    m_windows.Character().TurnOff();
    SaveOptions();
    // After saving, so the stored setting keeps the player's own choice.
    if (g_bSafeMode) g_strDifficulty = "Easy";
    // These display flags are set for every start, whatever the saved graphics mode.
    g_bUseDirect3D = true;
    g_bFullScreen = true;
    // Disabled before it is hidden, so no further press reaches it while the game starts.
    SetEnabled(false);
    Hide();
    m_windows.StartGame();
}

void KivDoctorPrompt::SaveOptions() { ::SaveOptions(); }

void KivDoctorPrompt::Personalise() {
    Hide();
    m_windows.Personalise();
}

void KivDoctorPrompt::GameOptions() {
    // The choices are refreshed from the settings each time, so the dialog never shows edits that
    // were not kept.
    m_windows.Options().SetChoicesFromSettings();
    Hide();
    m_windows.OpenDialog(m_windows.Options());
}

void KivDoctorPrompt::CloseButton() {
    // Unlike Unload, this path does not call SaveOptions.
    m_windows.Character().TurnOff();
    Hide();
    m_windows.EndProgram("the prompt was closed");
}

void KivDoctorPrompt::Unload() {
    m_windows.Character().TurnOff();
    SaveOptions();
    Hide();
    m_windows.EndProgram("the prompt was closed by the system");
}
