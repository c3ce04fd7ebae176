/*
 * Builds the start-up character, gives it a key-coloured bitmap and a window the same size as the
 * character, and redraws it on a timer. Load creates AnimatingObjects if it is missing and builds
 * the character from the data root. It then places the character and the prompt side by side,
 * loads the prompt, and shows either the prompt or the safe-mode dialog. SetCharacter handles
 * every swap of character, rebuilding m_surface and opening or resizing m_window. TurnOff undoes
 * all of this and also runs from the destructor.
 */
#include "ui/RoleModel.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/Settings.h"
#include "engine/IGameObject.h"
#include "platform/ProgramFolder.h"
#include "registry/ObjectFactory.h"
#include "ui/KivDoctorPrompt.h"
#include "ui/StartWindows.h"
#include "ui/frmSafeMode.h"

RoleModel::RoleModel(StartWindows& windows) : m_windows(windows) {}

RoleModel::~RoleModel() { TurnOff(); }

bool RoleModel::Load() {
    if (!AnimatingObjects) AnimatingObjects = std::make_unique<kiv::KeyedList<IGameObject*>>();
    // Set before CreateGameObject, whose header path is built from it.
    g_strAppPath = kiv::Folder().DataRoot();
    if (!m_character) {
        SetCharacter(CreateGameObject(g_strAppPath + kCharacterHeader, &m_surface, nullptr));
    }

    // The character and the prompt side by side, in the middle of the desktop.
    KivDoctorPrompt& prompt = m_windows.Prompt();
    kiv::WindowSystem& system = kiv::Windows();
    const int width = m_surface.Width();
    // Example: desktop 1024 wide, character 200, prompt 400 gives left (1024-200-400)/2 = 212, and
    // the prompt goes at 412. The max keeps the pair on screen when it is wider than the desktop.
    const int left = std::max(0, (system.DesktopWidth() - width - prompt.Width()) / 2);
    const int top =
        std::max(0, (system.DesktopHeight() - std::max(m_surface.Height(), prompt.Height())) / 2);
    if (m_window) m_window->Move(left, top);
    prompt.Move(left + width, top);

    // A failed prompt load returns before anything is shown or the redraw timer starts.
    if (!prompt.Load()) return false;

    // A crash marker brings up the safe-mode dialog in place of the prompt, unless safe mode is
    // already on.
    if (!g_bSafeMode && CrashMarkerIsOn()) {
        m_windows.OpenDialog(m_windows.SafeMode());
    } else {
        prompt.Show();
    }
    // m_enabled is false after TurnOff, so the window stays hidden then.
    if (m_window && m_enabled) m_window->Show();
    StartRedraw();
    return true;
}

void RoleModel::SetCharacter(std::shared_ptr<IGameObject> character) {
    // Setting the same character again skips the turn-off and release, which would otherwise hit
    // the character about to be kept.
    if (m_character && m_character != character) {
        m_character->TurnOff();
        m_character->Release(true);
    }
    m_character = std::move(character);
    // A negative size counts as 0, and a zero width or height opens no window.
    const int width = m_character ? std::max<int>(0, m_character->width()) : 0;
    const int height = m_character ? std::max<int>(0, m_character->height()) : 0;
    m_surface = kiv::Bitmap(width, height, kiv::kKeyColor);
    // The surface was just replaced, so the character must be pointed at the new bitmap.
    if (m_character) m_character->SetDrawingSurface(&m_surface);
    if (width > 0 && height > 0) {
        if (!m_window) {
            m_window =
                kiv::Windows().Open(kiv::WindowOptions{"RoleModel", width, height, kiv::kKeyColor});
        }
        if (m_window) {
            if (m_window->Width() != width || m_window->Height() != height) {
                m_window->Resize(width, height);
            }
            m_window->SetOpacity(255);
        }
    }
    if (m_character) m_character->TurnOn();
}

void RoleModel::StartRedraw() {
    // m_timer 0 means no timer runs; this guard keeps a second Load from starting a second timer.
    if (m_timer != 0 || !m_window || !m_character) return;
    // Kept so that TurnOff kills the timer on the same timer set that started it.
    m_timers = &kiv::CurrentTimers();
    // The lambda captures this; TurnOff, which the destructor calls, kills the timer first.
    m_timer = m_timers->SetTimer(kRedrawIntervalMs, [this](kiv::TimerId) { Redraw(); });
}

void RoleModel::Redraw() {
    if (!m_character || !m_window) return;
    // Clears the previous frame, so pixels the character does not draw stay the key colour.
    m_surface.Fill(kiv::kKeyColor);
    m_character->Refresh(&m_surface, 0, 0);
    m_window->Present(m_surface);
}

void RoleModel::TurnOff() {
    m_enabled = false;
    if (m_window) m_window->Hide();
    if (m_timer != 0) {
        m_timers->KillTimer(m_timer);
        m_timer = 0;
    }
    if (m_character) {
        m_character->TurnOff();
        m_character->Release(true);
        m_character.reset();
    }
}
