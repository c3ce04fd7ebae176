#pragma once
// The character window the program starts with: the doctor character, drawn every 100 ms
// onto a window shaped by the key colour, so only the character shows. Its load begins
// everything: it builds the character, loads the prompt beside it and shows the prompt, or
// the safe-mode question after a game that did not end cleanly.

#include <cstdint>
#include <memory>

#include "platform/Bitmap.h"
#include "platform/Timers.h"
#include "platform/Windowing.h"

class IGameObject;
class StartWindows;

class RoleModel {
public:
    // The character's header file in the program folder.
    static constexpr const char* kCharacterHeader = "\\Info\\rolemodel\\patientobj.txt";
    static constexpr std::uint32_t kRedrawIntervalMs = 100;

    explicit RoleModel(StartWindows& windows);
    ~RoleModel();
    RoleModel(const RoleModel&) = delete;
    RoleModel& operator=(const RoleModel&) = delete;

    // The program's start, building the character from kCharacterHeader unless one was
    // set. False when the program is to end.
    bool Load();
    // Puts the character in the window, sized to it, and turns it on (a character there
    // before is turned off and released). Nullptr leaves the window empty.
    void SetCharacter(std::shared_ptr<IGameObject> character);
    // One redraw: the key colour, then the character drawn through its bitmap path, shown.
    void Redraw();
    // Disables and hides the window, stops the redraw, and turns the character off and
    // releases it for good. Safe to call again.
    void TurnOff();

    IGameObject* Character() const { return m_character.get(); }
    kiv::Window* PlatformWindow() const { return m_window.get(); }
    // What the character draws on.
    const kiv::Bitmap& Surface() const { return m_surface; }
    // The redraw timer's id, 0 when it does not run.
    kiv::TimerId RedrawTimer() const { return m_timer; }
    bool Enabled() const { return m_enabled; }

private:
    void StartRedraw();

    StartWindows& m_windows;
    std::shared_ptr<IGameObject> m_character;
    kiv::Bitmap m_surface;
    std::unique_ptr<kiv::Window> m_window;
    // The timers the redraw runs on (those current when it started).
    kiv::Timers* m_timers = nullptr;
    kiv::TimerId m_timer = 0;
    bool m_enabled = true;
};
