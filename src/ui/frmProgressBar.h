#pragma once
// The loading window shown while the game starts: a bar and a percentage that move on at
// each progress tick, following the percentages listed in "Info\TimeToLoad.txt" (one per
// tick). The global registries tick it through SetRegisterTick while it is on.

#include <functional>
#include <string>
#include <vector>

#include "ui/Form.h"
#include "ui/LoadingBar.h"

class frmProgressBar : public kiv::Form {
public:
    frmProgressBar();
    ~frmProgressBar() override;

    // Called by TurnOffProgressBar: gives the input back to the game window.
    void SetOnTurnedOff(std::function<void()> enableGameWindow) {
        m_onTurnedOff = std::move(enableGameWindow);
    }

    // The load: the tick list from "Info\TimeToLoad.txt" (one entry per line, none when the
    // file is missing), the counter at 0.
    void Load();
    // Loads the window the first time, shows it in the middle of the desktop and takes the
    // registries' ticks.
    void TurnOnProgressBar();
    // The counter moves on by one, never past the last entry, and the bar shows that
    // entry's percentage. Without entries nothing changes.
    void RegisterTick();
    // The bar 500 × percentage / 100 pixels wide, the label percentage + "% loaded".
    void UpdateProgressbar(const std::string& percentage);
    // Disables and hides the window, stops taking ticks, enables the game window.
    void TurnOffProgressBar();

    const std::vector<std::string>& Ticks() const { return m_ticks; }
    int Counter() const { return m_counter; }
    const kiv::LoadingBar& Bar() const { return m_bar; }

protected:
    void DrawShapes(kiv::Bitmap& canvas) const override;

private:
    std::vector<std::string> m_ticks;
    int m_counter = 0;
    bool m_loaded = false;
    bool m_takingTicks = false;
    kiv::LoadingBar m_bar;
    std::function<void()> m_onTurnedOff;
};
