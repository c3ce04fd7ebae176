/*
 * The loading window. Load reads one percentage per line into m_ticks. TurnOnProgressBar loads the
 * list once, centres and shows the window, and registers RegisterTick as the registries' tick
 * callback. Each tick moves the counter on and shows the percentage for that line.
 * TurnOffProgressBar hides the window, unregisters the callback, and then calls the game window's
 * callback.
 */
#include "ui/frmProgressBar.h"

#include <algorithm>

#include "core/Globals.h"
#include "registry/GlobalRegistries.h"
#include "ui/Look.h"
#include "ui/Maker.h"
#include "util/DataFiles.h"

using kiv::Arial;

frmProgressBar::frmProgressBar() : Form("frmProgressBar", 563, 209, kiv::kPromptColor) {
    AddLabel(kiv::Label("Label1", "Loading Game...", Arial(36), 128, 8));
    AddLabel(kiv::Label("lblPercentLoaded", "0% Loaded", Arial(36), 168, 120));
    AddLabel(kiv::MakerLabel("Label2", 440, 176));
}

frmProgressBar::~frmProgressBar() {
    // A window still taking ticks unregisters on destruction, so the registries are not left
    // calling into a destroyed window.
    if (m_takingTicks) SetRegisterTick(nullptr);
}

void frmProgressBar::Load() {
    // The list is cleared first, so loading again replaces the entries rather than adding to them.
    m_ticks.clear();
    m_counter = 0;
    m_loaded = true;
    // Without the file the window shows no percentage; a loading window has no reason to
    // complain about it.
    const std::string path = g_strAppPath + "\\Info\\TimeToLoad.txt";
    if (!FileExists(path)) return;
    TextStream file = OpenTextStream(path, ForReading, false);
    while (!file.AtEndOfStream()) m_ticks.push_back(file.ReadLine());
}

void frmProgressBar::TurnOnProgressBar() {
    if (!m_loaded) Load();
    kiv::WindowSystem& system = kiv::Windows();
    Move(std::max(0, (system.DesktopWidth() - Width()) / 2),
         std::max(0, (system.DesktopHeight() - Height()) / 2));
    SetEnabled(true);
    Show();
    SetRegisterTick([this] { RegisterTick(); });
    m_takingTicks = true;
}

void frmProgressBar::RegisterTick() {
    // With 3 entries, ticks 4 and 5 keep showing entry 3; with no entries the counter stays 0 and
    // the next line returns.
    m_counter = std::min(m_counter + 1, static_cast<int>(m_ticks.size()));
    if (m_counter == 0) return;
    UpdateProgressbar(m_ticks[static_cast<std::size_t>(m_counter - 1)]);
}

void frmProgressBar::UpdateProgressbar(const std::string& percentage) {
    m_bar.SetWidth(kiv::LoadingBar::WidthFor(percentage));
    LabelNamed("lblPercentLoaded").SetText(percentage + "% loaded");
    Repaint();
}

void frmProgressBar::TurnOffProgressBar() {
    SetEnabled(false);
    Hide();
    if (m_takingTicks) SetRegisterTick(nullptr);
    m_takingTicks = false;
    // The callback runs only when one has been set.
    if (m_onTurnedOff) m_onTurnedOff();
}

void frmProgressBar::DrawShapes(kiv::Bitmap& canvas) const { m_bar.Draw(canvas); }
