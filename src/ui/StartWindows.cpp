#include "ui/StartWindows.h"

#include <cstdio>
#include <string>

#include "platform/Shutdown.h"
#include "ui/DialogAnswers.h"
#include "ui/KivDoctorPrompt.h"
#include "ui/RoleModel.h"
#include "ui/frmDifficultyMenu.h"
#include "ui/frmOptionsMenu.h"
#include "ui/frmProgressBar.h"
#include "ui/frmSafeMode.h"

StartWindows::StartWindows(StartActions actions, kiv::DialogAnswers* answers)
    : m_actions(std::move(actions)),
      m_answers(answers),
      m_buttons(),
      m_prompt(std::make_unique<KivDoctorPrompt>(*this)),
      m_options(std::make_unique<frmOptionsMenu>(*this)),
      m_ageGroup(std::make_unique<frmDifficultyMenu>(*this)),
      m_safeMode(std::make_unique<frmSafeMode>(*this)),
      m_loading(std::make_unique<frmProgressBar>()),
      m_character(std::make_unique<RoleModel>(*this)) {}

StartWindows::~StartWindows() = default;

bool StartWindows::Start() { return m_character->Load(); }

void StartWindows::HandleInput(const kiv::InputEvent& event) {
    if (event.kind == kiv::InputEvent::Kind::Quit) {
        if (!m_finished) m_prompt->Unload();
        return;
    }
    kiv::Form* forms[] = {m_prompt.get(), m_options.get(), m_ageGroup.get(), m_safeMode.get(),
                          m_loading.get()};
    for (kiv::Form* form : forms) {
        if (!form->OwnsWindow(event.windowId)) continue;
        if (event.kind == kiv::InputEvent::Kind::MouseMove) {
            form->MouseMove(event.x, event.y);
        } else if (event.kind == kiv::InputEvent::Kind::MouseDown) {
            form->MouseDown(event.x, event.y);
        }
        return;
    }
}

void StartWindows::OpenDialog(kiv::Form& dialog) {
    dialog.Move(m_prompt->Left(), m_prompt->Top());
    dialog.SetEnabled(true);
    dialog.Show();
    if (m_answers != nullptr) dialog.AnswerHeadless(*m_answers);
}

void StartWindows::StartGame() {
    m_finished = true;
    if (m_actions.startGame) m_actions.startGame();
}

void StartWindows::Personalise() {
    if (m_actions.personalise) {
        m_actions.personalise();
    } else {
        // Until the wizard is there, the prompt comes back rather than leave no window.
        std::fprintf(stderr, "kivdoctor: the photo wizard is not part of this build yet\n");
        m_prompt->Show();
    }
}

void StartWindows::EndProgram(std::string_view reason) {
    m_finished = true;
    if (m_actions.endProgram) {
        m_actions.endProgram(reason);
    } else {
        kiv::RequestShutdown(reason);
    }
}
