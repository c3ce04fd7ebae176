#pragma once
// The windows the program starts with, from the character and the start prompt to the
// loading window, and what ties them together. The program makes one StartWindows, keeps
// it for the whole run, calls Start, and passes it the input events of the event loop;
// the game's start and the desktop's file chooser come in through StartActions. The photo
// wizard's four stages are start-up windows too, reached from the prompt. The windows open
// through the window system installed when it is made (kiv::InstallWindows first).

#include <functional>
#include <memory>
#include <string_view>

#include "platform/EventLoop.h"
#include "platform/OutsideFileChooser.h"
#include "ui/ButtonPictures.h"

namespace kiv {
class DialogAnswers;
class Form;
}  // namespace kiv
class RoleModel;
class KivDoctorPrompt;
class frmOptionsMenu;
class frmDifficultyMenu;
class frmSafeMode;
class frmProgressBar;
class frmSelectPicture;
class frmPartitionPicture;
class frmEditDoctorCursor;
class frmDone;
class PhotoWizard;

// Each is called from inside a window's input handling: none may destroy the StartWindows.
struct StartActions {
    // The hand-over to the game: show the game window, whose load starts the game. Called
    // once the prompt has saved the settings and hidden itself.
    std::function<void()> startGame;
    // A file chooser of the desktop, offered in the photo wizard's chooser as
    // "Browse...". Unset: the in-app chooser only (headless runs, tests).
    kiv::FileAsker chooseFile;
    // Ends the program (the reason is for the log). Unset: a shutdown request.
    std::function<void(std::string_view reason)> endProgram;
};

class StartWindows {
public:
    // With `answers` (headless runs) every dialog answers itself when it is shown.
    explicit StartWindows(StartActions actions = {}, kiv::DialogAnswers* answers = nullptr);
    ~StartWindows();
    StartWindows(const StartWindows&) = delete;
    StartWindows& operator=(const StartWindows&) = delete;

    // The program's start: the character window's load (the character, the prompt's load
    // with the settings, the crash check, then the prompt or the safe-mode question).
    // False when the program is to end (another copy runs).
    bool Start();

    // An input event of the event loop: pointer events go to the start-up window they
    // belong to, a desktop close to the window closed; a quit before the game has started
    // unloads the prompt (which saves).
    void HandleInput(const kiv::InputEvent& event);

    RoleModel& Character() { return *m_character; }
    KivDoctorPrompt& Prompt() { return *m_prompt; }
    frmOptionsMenu& Options() { return *m_options; }
    frmDifficultyMenu& AgeGroup() { return *m_ageGroup; }
    frmSafeMode& SafeMode() { return *m_safeMode; }
    frmProgressBar& Loading() { return *m_loading; }
    // The button pictures the windows share.
    kiv::ButtonPictures& Buttons() { return m_buttons; }
    // The photo wizard: its steps and models, and its four stages.
    PhotoWizard& Wizard() { return *m_wizard; }
    frmSelectPicture& SelectPicture() { return *m_selectPicture; }
    frmPartitionPicture& PartitionPicture() { return *m_partitionPicture; }
    frmEditDoctorCursor& EditDoctorCursor() { return *m_editDoctorCursor; }
    frmDone& Done() { return *m_done; }

    // Shows a dialog enabled at the prompt's place; with answers, it answers at once.
    void OpenDialog(kiv::Form& dialog);

    // Called by the windows.
    void StartGame();
    // The prompt's personalise button, once the prompt has hidden itself: stage 1.
    void Personalise();
    void EndProgram(std::string_view reason);
    // True once the prompt has handed over to the game (or the program is ending).
    bool Finished() const { return m_finished; }

private:
    StartActions m_actions;
    kiv::DialogAnswers* m_answers;
    bool m_finished = false;
    // Before the windows, which take their pictures from it as they are made.
    kiv::ButtonPictures m_buttons;
    std::unique_ptr<KivDoctorPrompt> m_prompt;
    std::unique_ptr<frmOptionsMenu> m_options;
    std::unique_ptr<frmDifficultyMenu> m_ageGroup;
    std::unique_ptr<frmSafeMode> m_safeMode;
    std::unique_ptr<frmProgressBar> m_loading;
    std::unique_ptr<RoleModel> m_character;
    std::unique_ptr<PhotoWizard> m_wizard;
    std::unique_ptr<frmSelectPicture> m_selectPicture;
    std::unique_ptr<frmPartitionPicture> m_partitionPicture;
    std::unique_ptr<frmEditDoctorCursor> m_editDoctorCursor;
    std::unique_ptr<frmDone> m_done;
};
