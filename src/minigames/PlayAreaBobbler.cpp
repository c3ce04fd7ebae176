/*
 * Runs the bobbler game: bad cells must be clicked while in their "default" state, and good cells
 * must not be clicked. The game is won once no visible bad cell is still in "default", and lost
 * when no visible good cell is left or the lives run out. Set-up places the starting cells at
 * random spots, odd numbers good and even numbers bad. Each wrong click costs a life and, below
 * the cell limit, adds three more bad cells. The timer procedure reaches the area through
 * g_ptrBobblerArea, which MakeCurrent sets and DropCurrent clears.
 */
#include "minigames/PlayAreaBobbler.h"

#include <memory>
#include <vector>

#include "core/Globals.h"
#include "util/DataFiles.h"
#include "util/Numbers.h"
#include "util/TextCompare.h"

namespace {

constexpr const char* kGoodData = "gooddata.txt";

// The data file of a bad cell, by its number.
const char* BadData(int number) {
    // The tests run in this order, so the first divisor wins. 24 gives cell1data.txt even though
    // 8, 6 and 4 also divide it, 20 gives cell2data.txt, and any odd number gives cell6data.txt.
    if (number % 12 == 0) return "cell1data.txt";
    if (number % 10 == 0) return "cell2data.txt";
    if (number % 8 == 0) return "cell3data.txt";
    if (number % 6 == 0) return "cell4data.txt";
    if (number % 4 == 0) return "cell5data.txt";
    return "cell6data.txt";
}

}  // namespace

void BobblerTimerProc(std::uint32_t timerId) {
    PlayAreaObject_Bob* area = g_ptrBobblerArea;
    // A call is ignored when no bobbler area is current, or when the ID is 0 or is not the current
    // area's timer.
    if (area == nullptr || timerId == 0 || timerId != area->GameUpdateTimerID()) return;
    area->UpdateGameData();
}

// Clears the global pointer here, since the base destructor cannot reach this override.
PlayAreaObject_Bob::~PlayAreaObject_Bob() { DropCurrent(); }

void PlayAreaObject_Bob::MakeCurrent() { g_ptrBobblerArea = this; }

void PlayAreaObject_Bob::DropCurrent() {
    if (g_ptrBobblerArea == this) g_ptrBobblerArea = nullptr;
}

void PlayAreaObject_Bob::AddCell(int number, bool good) {
    auto cell = MakeCell<CellObject_Bobbler>(good ? "good" : "bad", "cell" + std::to_string(number),
                                             good ? kGoodData : BadData(number));
    // A failed load has already recorded a problem, and the game goes on with fewer cells.
    if (!cell) return;
    m_ptrCellObjects.push_back(cell);
    const std::int16_t x = RandomNearest(ArcadeCell::kFieldWidth, 0);
    const std::int16_t y = RandomNearest(ArcadeCell::kFieldHeight, 0);
    cell->Setxpos(x);
    cell->Setypos(y);
    cell->SetVisible(true);
    cell->TurnOn(ArcadeCell::kFieldWidth, ArcadeCell::kFieldHeight);
}

void PlayAreaObject_Bob::SetUpCells() {
    m_nCellsCreated = 0;
    for (int i = 1; i <= kStartCells; ++i) AddCell(i, i % 2 == 1);
    // Set to kStartCells even when some cells failed, so later cells keep unused numbers.
    m_nCellsCreated = kStartCells;
    bool good = false;
    bool bad = false;
    for (const auto& cell : m_ptrCellObjects) {
        (cell->ObjectType() == "good" ? good : bad) = true;
    }
    // Without a cell to spare or one to catch the game cannot be played to its end.
    if (!good || !bad) {
        m_bUnplayable = true;
        Problem("", "no good or no bad cell could be made; the game ends as lost when started");
    }
}

void PlayAreaObject_Bob::AddBadCells(int n) {
    // Numbers continue from the count so far; for example, after 10 cells it adds cell11 to
    // cell13.
    for (int i = 1; i <= n; ++i) AddCell(m_nCellsCreated + i, false);
    m_nCellsCreated = kiv::Saturate16(m_nCellsCreated + n);
}

void PlayAreaObject_Bob::Tick() {
    // The tick walks a copy, so changes to the list during the tick do not disturb the walk.
    const std::vector<std::shared_ptr<ArcadeCell>> cells = m_ptrCellObjects;
    for (const auto& cell : cells) cell->Update();
    bool live = false;
    bool spared = false;
    for (const auto& cell : cells) {
        if (!cell->Visible()) continue;
        const std::string type = cell->ObjectType();
        if (type == "bad" && cell->CurrentState() == "default") live = true;
        if (type == "good") spared = true;
    }
    // Winning is tested first, so a field with neither a live bad cell nor a good one counts as
    // won.
    if (!live) {
        EndGame(true);
    } else if (!spared) {
        EndGame(false);
    }
}

void PlayAreaObject_Bob::Mouse(std::int16_t x, std::int16_t y, const std::string& action) {
    if (!kiv::ContainsNoCase(action, "mouseclick")) return;
    // Wrong clicks add cells: the walk goes over the cells there were at the click.
    const std::vector<std::shared_ptr<ArcadeCell>> cells = m_ptrCellObjects;
    for (const auto& cell : cells) {
        if (!cell->Visible() || !cell->AreWeOnTheObject(x, y)) continue;
        if (cell->ObjectType() == "bad" && cell->CurrentState() == "default") {
            cell->ProcessState("bad");
            Celebrate(*cell);
            RunSound(*cell, "hit");
            continue;
        }
        // Any other hit, on a good cell or an already caught bad one, costs a life. Each
        // overlapping cell under one click counts.
        DecrementLife(1);
        RunSound(*cell, "owww");
        if (m_nLives <= 0) {
            EndGame(false);
            return;
        }
        // Growth stops at kCellLimit, but the count can pass it by up to 2, because three cells
        // are added at once.
        if (m_nCellsCreated < kCellLimit) AddBadCells(3);
    }
}

void PlayAreaObject_Bob::CheckData() {
    for (const char* file :
         {kGoodData, BadData(12), BadData(10), BadData(8), BadData(6), BadData(4), BadData(2)}) {
        const std::string path = CellDataPath(file);
        if (!FileExists(g_strAppPath + path)) {
            // Uses the same text as LoadCell, so Problem keeps one entry when set-up later meets
            // the same missing file.
            Problem(path, "the cell data file is missing; its cells are left out");
        } else {
            VerifyCell<CellObject_Bobbler>(path);
        }
    }
}
