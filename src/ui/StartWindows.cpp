/*
 * Owns every start-up window and routes the event loop's input to them. Members are built in
 * declaration order, so m_buttons exists before the windows that take pictures from it, and each
 * window receives *this. Start hands over to RoleModel::Load. HandleInput gives each event to the
 * first form in a fixed list that owns the event's window. Events on the character's own window
 * matter only when they are a close. StartGame and EndProgram set m_finished, which stops a later
 * quit from unloading the prompt.
 */
#include "ui/StartWindows.h"

#include <string>

#include "personalize/PhotoWizard.h"
#include "platform/Shutdown.h"
#include "ui/DialogAnswers.h"
#include "ui/FileChooser.h"
#include "ui/KivDoctorPrompt.h"
#include "ui/RoleModel.h"
#include "ui/frmDifficultyMenu.h"
#include "ui/frmDone.h"
#include "ui/frmEditDoctorCursor.h"
#include "ui/frmOptionsMenu.h"
#include "ui/frmPartitionPicture.h"
#include "ui/frmProgressBar.h"
#include "ui/frmSafeMode.h"
#include "ui/frmSelectPicture.h"

// frmSelectPicture takes m_actions.chooseFile and not the parameter, because the parameter has
// already been moved into m_actions.
StartWindows::StartWindows(StartActions actions, kiv::DialogAnswers* answers)
    : m_actions(std::move(actions)),
      m_answers(answers),
      m_buttons(),
      m_prompt(std::make_unique<KivDoctorPrompt>(*this)),
      m_options(std::make_unique<frmOptionsMenu>(*this)),
      m_ageGroup(std::make_unique<frmDifficultyMenu>(*this)),
      m_safeMode(std::make_unique<frmSafeMode>(*this)),
      m_loading(std::make_unique<frmProgressBar>()),
      m_character(std::make_unique<RoleModel>(*this)),
      m_wizard(std::make_unique<PhotoWizard>()),
      m_selectPicture(std::make_unique<frmSelectPicture>(*this, m_actions.chooseFile)),
      m_partitionPicture(std::make_unique<frmPartitionPicture>(*this)),
      m_editDoctorCursor(std::make_unique<frmEditDoctorCursor>(*this)),
      m_done(std::make_unique<frmDone>(*this)) {}

// Defined here because the header only forward-declares the window classes, and unique_ptr needs
// complete types where it deletes them.
StartWindows::~StartWindows() = default;

bool StartWindows::Start() { return m_character->Load(); }

void StartWindows::HandleInput(const kiv::InputEvent& event) {
    if (event.kind == kiv::InputEvent::Kind::Quit) {
        // After the hand-over to the game or an ending, a quit no longer unloads, and so no longer
        // saves, through the prompt.
        if (!m_finished) m_prompt->Unload();
        return;
    }
    // The picture chooser has a window of its own, so it is listed apart from its stage.
    kiv::Form* forms[] = {m_prompt.get(),
                          m_options.get(),
                          m_ageGroup.get(),
                          m_safeMode.get(),
                          m_loading.get(),
                          m_selectPicture.get(),
                          &m_selectPicture->Chooser(),
                          m_partitionPicture.get(),
                          m_editDoctorCursor.get(),
                          m_done.get()};
    for (kiv::Form* form : forms) {
        // The first owner takes the event; the return below ends the search even for a kind the
        // switch ignores.
        if (!form->OwnsWindow(event.windowId)) continue;
        switch (event.kind) {
            case kiv::InputEvent::Kind::MouseMove:
                // A move with the left button held counts as a drag.
                if (event.button == kiv::MouseButton::Left) {
                    form->MouseDrag(event.x, event.y);
                } else {
                    form->MouseMove(event.x, event.y);
                }
                break;
            case kiv::InputEvent::Kind::MouseDown:
                form->MouseDown(event.x, event.y);
                break;
            case kiv::InputEvent::Kind::MouseUp:
                form->MouseUp(event.x, event.y);
                break;
            case kiv::InputEvent::Kind::Wheel:
                form->MouseWheel(event.wheelX, event.wheelY);
                break;
            case kiv::InputEvent::Kind::KeyChar:
                form->KeyChar(event.charCode);
                break;
            case kiv::InputEvent::Kind::Close:
                form->DesktopClose();
                break;
            // Quit is handled before the loop, so this case only completes the switch.
            case kiv::InputEvent::Kind::Quit:
                break;
        }
        return;
    }
    // The character beside the prompt has a window of its own, which the desktop may close
    // (Alt+F4 after a click on the character): that is a close of the window in front of
    // the child, not something to ignore.
    const kiv::Window* character = m_character ? m_character->PlatformWindow() : nullptr;
    // A zero window id never counts as the character's window.
    if (event.kind == kiv::InputEvent::Kind::Close && character != nullptr && event.windowId != 0 &&
        character->Id() == event.windowId) {
        // The list is searched from its end, so the last visible and enabled form in list order
        // gets the close. With no such form, the close is dropped.
        for (auto form = std::rbegin(forms); form != std::rend(forms); ++form) {
            if ((*form)->Visible() && (*form)->Enabled()) {
                (*form)->DesktopClose();
                return;
            }
        }
    }
}

void StartWindows::OpenDialog(kiv::Form& dialog) {
    dialog.Move(m_prompt->Left(), m_prompt->Top());
    dialog.SetEnabled(true);
    dialog.Show();
    // Answers are applied after the dialog is shown, so the dialog may finish and hide within this
    // call.
    if (m_answers != nullptr) dialog.AnswerHeadless(*m_answers);
}

void StartWindows::StartGame() {
    m_finished = true;
    // m_finished is set first, so Finished() is already true inside the callback.
    if (m_actions.startGame) m_actions.startGame();
}

void StartWindows::Personalise() { m_selectPicture->Open(); }

void StartWindows::EndProgram(std::string_view reason) {
    m_finished = true;
    if (m_actions.endProgram) {
        m_actions.endProgram(reason);
    } else {
        // With no endProgram action set, the ending falls back to a shutdown request.
        kiv::RequestShutdown(reason);
    }
}
