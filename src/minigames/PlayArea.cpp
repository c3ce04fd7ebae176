/*
 * Runs the shared life of an arcade play area. Loading reads the cell-list path from the data
 * files. TurnOn builds a stopped game and starts its timer, and messages start, stop, select and
 * accept. While the game runs, mouse actions and ticks reach the game's overrides, and EndGame
 * tears the game down and reports how it ended. Game-specific behaviour comes through the
 * protected virtuals, the pure ones supplied by each game area. Every file problem goes through
 * Problem, which logs it once and keeps it for Verify.
 */
#include "minigames/PlayArea.h"

#include <algorithm>
#include <cstdlib>

#include "core/Globals.h"
#include "platform/Timers.h"
#include "util/DataFiles.h"
#include "util/Numbers.h"
#include "util/StringFunctions.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

namespace {

using kiv::ContainsNoCase;
using kiv::EqualsNoCase;

void Log(const std::string& text) { LogEvent(text, 10, "General"); }

}  // namespace

PlayArea::~PlayArea() {
    // The destructor kills the timer itself rather than calling StopTick. StopTick calls
    // DropCurrent, which is pure here, so a call made during base destruction cannot reach a
    // derived version.
    if (m_nGameUpdateTimerID != 0) kiv::CurrentTimers().KillTimer(m_nGameUpdateTimerID);
    m_nGameUpdateTimerID = 0;
    // The derived part is gone: only what the base holds is let go here.
    for (const auto& cell : m_ptrCellObjects) {
        cell->TurnOff();
        cell->Detach();
    }
}

// ---- Loading ----

void PlayArea::LoadObject(const std::string& objType, const std::string& objName,
                          const std::string& dataFileName, std::int16_t depth,
                          IMessageTarget* parent, std::int16_t& width, std::int16_t& height,
                          const std::string& childrenFile, IGameObject* derivedObject,
                          const std::string& /*preferences*/, kiv::Bitmap* drawingSurface) {
    // Preferences are replaced by "unused", whatever the caller passes.
    m_inner.LoadObject(objType, objName, dataFileName, depth, parent, width, height, childrenFile,
                       derivedObject, "unused", drawingSurface);
    ReadCellFile(dataFileName);
}

void PlayArea::ReadCellFile(const std::string& dataFileName) {
    // The inner object has already said so when the data file is missing.
    if (!FileExists(dataFileName)) return;
    // shownData is the data path without the program folder, used only to name the file in
    // problems.
    const std::string shownData = SF_remove(dataFileName, g_strAppPath);
    TextStream data = OpenTextStream(dataFileName, ForReading, false);
    std::string line;
    // After this loop, `line` holds the sixth line. A shorter file is a problem and leaves the
    // cell-list path empty.
    for (int i = 0; i < 6; ++i) {
        if (data.AtEndOfStream()) {
            Problem(shownData, "the data file has no sixth line naming the cell file");
            return;
        }
        line = data.ReadLine();
    }
    // "nothing", in any case, means the area has no cell file.
    if (EqualsNoCase(line, "nothing")) return;
    const std::string cellFile = LoadCurrentDirectory(line);
    if (!FileExists(g_strAppPath + cellFile)) {
        Problem(cellFile, "the cell file is missing");
        return;
    }
    TextStream cells = OpenTextStream(g_strAppPath + cellFile, ForReading, false);
    // The fourth line names the cell list. For example, a cell file of two lines fails at i = 3
    // and reports "has 2 lines".
    for (int i = 1; i <= 4; ++i) {
        if (cells.AtEndOfStream()) {
            Problem(cellFile, "the cell file has " + std::to_string(i - 1) +
                                  " lines; the fourth names the cell list");
            return;
        }
        line = cells.ReadLine();
    }
    // Stored with the program folder in front, unlike the relative cell file above.
    m_strCellListFile = g_strAppPath + LoadCurrentDirectory(line);
}

std::string PlayArea::CellDataPath(const std::string& fileName) {
    // The screen's own folder; an area without a screen above it uses its own.
    IGameObject* screen = Parent() != nullptr ? Parent()->AsGameObject() : nullptr;
    // The cast picks this area's IGameObject base so that both branches bind the same reference
    // type.
    IGameObject& owner = screen != nullptr ? *screen : static_cast<IGameObject&>(*this);
    return owner.LoadCurrentDirectory("<CurrentDirectory>\\" + fileName);
}

bool PlayArea::LoadCell(const std::shared_ptr<ArcadeCell>& cell, const std::string& type,
                        const std::string& name, const std::string& dataPath) {
    if (!FileExists(g_strAppPath + dataPath)) {
        Problem(dataPath, "the cell data file is missing; its cells are left out");
        return false;
    }
    // The name is checked against all children, not only cells, so a cell cannot share a name with
    // any child.
    if (m_inner.Children().Contains(name)) {
        Problem(dataPath, "a second cell named " + name + " is refused");
        return false;
    }
    // 300 × 300 is only a starting size passed by reference to LoadObject; whatever it writes back
    // is not kept.
    std::int16_t width = 300;
    std::int16_t height = 300;
    // Loads the cell at depth 1 under this area, with no children file, the cell as its own
    // derived object, and the area's drawing surface.
    cell->LoadObject(type, name, g_strAppPath + dataPath, 1, this, width, height, "nothing",
                     cell.get(), "unused", DrawingSurface());
    m_inner.AddChildObject(cell);
    return true;
}

void PlayArea::Problem(const std::string& file, const std::string& what) {
    // Problems are deduplicated on the pair of file and text. A fault met on every TurnOn, or by
    // both set-up and CheckData, is logged and kept once.
    for (const PlayAreaProblem& known : m_cProblems) {
        if (known.file == file && known.what == what) return;
    }
    m_cProblems.push_back({file, what});
    // An empty file leaves out the "file: " prefix, as for whole-game problems.
    Log(ObjectName() + ": " + (file.empty() ? "" : file + ": ") + what);
}

void PlayArea::SeedRandom() {
    m_random.Seed(static_cast<std::uint32_t>(kiv::CurrentClock().NowMs()));
}

std::int16_t PlayArea::RandomNearest(double scale, double offset) {
    // The draw is scaled, shifted, rounded by RoundHalfEven and passed through Saturate16. For
    // example, a draw of 0.25 with scale 640 and offset 10 gives 170.
    return kiv::Saturate16(kiv::RoundHalfEven(m_random.Next() * scale + offset));
}

// ---- On and off ----

void PlayArea::TurnOn() {
    // A game that was never ended still holds its cells and its timer.
    RemoveCells(false);
    StopTick();
    // Cleared before SetUpCells, which may set it again for this game.
    m_bUnplayable = false;
    ResetLives();
    // The game waits stopped until "startgame", so neither mouse actions nor ticks reach the
    // game's overrides during set-up.
    m_bStopped = true;
    m_strSelection.clear();
    // The inner object is turned on before SetUpCells adds the cells among its children.
    m_inner.TurnOn();
    SeedRandom();
    SetUpCells();
    if (Parent() != nullptr) {
        bool ignored = false;
        // Asks the parent to show the Play object for the new game.
        Parent()->HandleMessage("showobj_Play1", this, false, ignored);
    }
    // Checking content never sets a game running.
    if (g_bVerifying) return;
    // The timer procedure finds the area through the pointer MakeCurrent sets and compares this
    // ID. Both are set together here and both are cleared by StopTick.
    m_nGameUpdateTimerID = kiv::CurrentTimers().SetTimer(TickMs(), TimerProc());
    MakeCurrent();
}

void PlayArea::TurnOff() {
    // Cells are turned off but kept; the next TurnOn or Release removes them.
    for (const auto& cell : AllCells()) cell->TurnOff();
    m_inner.TurnOff();
    StopTick();
}

void PlayArea::Release(bool finalRelease) {
    StopTick();
    RemoveCells(false);
    m_inner.Release(finalRelease);
}

void PlayArea::StopTick() {
    if (m_nGameUpdateTimerID != 0) kiv::CurrentTimers().KillTimer(m_nGameUpdateTimerID);
    m_nGameUpdateTimerID = 0;
    // Dropping the current pointer after the kill means a late timer call finds no current area.
    DropCurrent();
}

void PlayArea::RemoveAllCells() { RemoveCells(true); }

void PlayArea::RemoveCells(bool everyChild) {
    // Names are gathered before ClearCells empties the lists, because removal from the children
    // goes by name.
    std::vector<std::string> names;
    for (const auto& cell : AllCells()) {
        cell->TurnOff();
        cell->Detach();
        names.push_back(cell->ObjectName());
    }
    ClearCells();
    if (everyChild) {
        // At the end of a game, the names become every child of the inner object, so non-cell
        // children are removed too.
        names.clear();
        for (auto& entry : m_inner.Children()) names.push_back(entry.item->ObjectName());
    }
    // Through RemoveChild, which turns each off and lets go of its parent pointer in time.
    for (const std::string& name : names) m_inner.RemoveChild(name);
}

// ---- Messages ----

void PlayArea::HandleMessage(const std::string& message, IGameObject* sender, bool verifyMode,
                             bool& isValid) {
    // At most one flag is true. "startgame" must match whole, and the rest are substring tests
    // tried in this order. HandleGameMessage runs only when neither start nor stop matched, and it
    // acts itself unless verifying.
    const bool start = EqualsNoCase(message, "startgame");
    const bool stop = !start && ContainsNoCase(message, "stopgame");
    const bool own = !start && !stop && HandleGameMessage(message, verifyMode);
    const bool select = !start && !stop && !own && ContainsNoCase(message, "select");
    const bool accepted =
        !start && !stop && !own && !select && ContainsNoCase(message, "acceptedcell");
    if (!start && !stop && !own && !select && !accepted) {
        m_inner.HandleMessage(message, sender, verifyMode, isValid);
        return;
    }
    // Checking content never changes a game.
    if (verifyMode) {
        isValid = true;
        return;
    }
    if (start) StartGame();
    if (stop) StopGame();
    if (select) Select(message);
    if (accepted) Accept();
}

void PlayArea::StartGame() {
    if (!m_bStopped) return;
    m_bStopped = false;
    for (const auto& cell : ShownCells()) cell->SetVisible(true);
    // The child pressed Play: a game that cannot be finished ends at once.
    if (m_bUnplayable) EndGame(false);
}

void PlayArea::StopGame() {
    if (m_bStopped) return;
    ProcessState("default");
    if (Parent() != nullptr) {
        bool ignored = false;
        Parent()->HandleMessage("showobj_Play1", this, false, ignored);
    }
    m_bStopped = true;
    for (const auto& cell : AllCells()) cell->SetVisible(false);
}

void PlayArea::Select(const std::string& message) {
    // The part of the previous selection before '-' names a cell, and that cell is told "reset"
    // before the new selection replaces it. With no '-', nothing is reset.
    const std::size_t dash = m_strSelection.find('-');
    if (dash != std::string::npos) {
        const std::string name = m_strSelection.substr(0, dash);
        for (const auto& cell : AllCells()) {
            if (!EqualsNoCase(cell->ObjectName(), name)) continue;
            bool ignored = false;
            cell->HandleMessage("reset", this, false, ignored);
        }
    }
    const std::size_t at = kiv::FindNoCase(message, "select");
    m_strSelection = message;
    // The first "select", in any case, is cut out; for example, "SelectCell4-2" leaves "Cell4-2".
    if (at != std::string::npos) m_strSelection.erase(at, 6);
}

void PlayArea::Accept() {
    // With no '-', the whole selection is the name. The selection is cleared whether or not a cell
    // matches.
    const std::string name = m_strSelection.substr(0, m_strSelection.find('-'));
    std::shared_ptr<ArcadeCell> cell = FindCell(name);
    m_strSelection.clear();
    if (!cell) return;
    cell->TurnOff();
    // Hidden, so it no longer counts among the cells in play.
    cell->SetVisible(false);
    // The cell leaves the children here but stays in the area's lists; AcceptCell decides whether
    // the game is done.
    m_inner.RemoveChild(cell->ObjectName());
    if (AcceptCell(cell)) Notify("subgamedone");
}

std::shared_ptr<ArcadeCell> PlayArea::FindCell(const std::string& name) {
    for (const auto& cell : m_ptrCellObjects) {
        if (EqualsNoCase(cell->ObjectName(), name)) return cell;
    }
    return nullptr;
}

bool PlayArea::AcceptCell(const std::shared_ptr<ArcadeCell>& /*cell*/) {
    // By default, the game is done only when the cell list is empty.
    return m_ptrCellObjects.empty();
}

void PlayArea::Notify(const std::string& message) {
    bool ignored = false;
    m_inner.NotifyParent(message, false, ignored);
}

void PlayArea::RunSound(IGameObject& cell, const std::string& name) {
    bool ignored = false;
    cell.Interpret("runsound " + name, false, ignored);
}

void PlayArea::Celebrate(IGameObject& cell) {
    bool ignored = false;
    cell.HandleMessage("specialeffect_flowerfireworks", nullptr, false, ignored);
}

// ---- Playing ----

void PlayArea::UpdateGameObject(std::int16_t x, std::int16_t y, const std::string& action) {
    if (m_bStopped) return;
    std::string act = action;
    if (ContainsNoCase(action, "mouseclick") || ContainsNoCase(action, "mouseover")) {
        // Clicks and hovers carry the selection in front. For example, "cell2-a" and "mouseclick"
        // give "cell2-amouseclick", so the inner object's scripts see what is selected.
        act = m_strSelection + action;
    }
    // The inner object gets coordinates relative to the area's position, passed through
    // Saturate16, while Mouse below gets the absolute ones.
    m_inner.UpdateGameObject(kiv::Saturate16(x - xpos()), kiv::Saturate16(y - ypos()), act);
    // The area's own scripts may have stopped the game.
    if (m_bStopped) return;
    Mouse(x, y, act);
}

void PlayArea::UpdateGameData() {
    if (m_bStopped) return;
    Tick();
}

void PlayArea::EndGame(bool won) {
    // With m_bStopped already true, StopGame below returns at once. Such areas therefore skip the
    // reset to "default", the Play message and the hiding of cells.
    if (StopsFirstAtEnd()) m_bStopped = true;
    RemoveAllCells();
    StopGame();
    Notify(won ? "subgame_won" : "subgame_lost");
}

void PlayArea::DecrementLife(int amount) {
    // The magnitude of amount is subtracted, so a negative amount also costs lives. The difference
    // is computed in int64 and then passed through Saturate16.
    m_nLives = kiv::Saturate16(static_cast<std::int64_t>(m_nLives) - std::abs(amount));
}

// ---- Verification ----

void PlayArea::Verify() {
    // CheckData runs after the inner walk and may add problems, so the list logged below includes
    // those along with the ones from loading and set-up.
    m_inner.Verify();
    CheckData();
    for (const PlayAreaProblem& problem : m_cProblems) {
        LogEvent(ObjectName() + " Warning: " + (problem.file.empty() ? "" : problem.file + ": ") +
                     problem.what,
                 10, "General");
    }
}
