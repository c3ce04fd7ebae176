// The bobbler: set-up, clicks on good and bad cells, lives, and the end of a game.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ArcadeFixture.h"

namespace {

// The area's own tick length is used, so each Tick call fires exactly one game update.
constexpr std::uint32_t kTick = PlayAreaObject_Bob::kTickMs;

class BobblerTest : public ArcadeFixture {
protected:
    PlayAreaObject_Bob& Started() {
        PlayAreaObject_Bob& area = Open<PlayAreaObject_Bob>("bobbler");
        Send(area, "startgame");
        // Hiding the button by hand matters because the end-of-game tests check that it is shown
        // again.
        PlayButton().SetVisible(false);  // as the button does when pressed
        return area;
    }
    // Every cell but `keep` goes far off the screen, `keep` to (300, 200): a click at
    // (350, 250) meets it alone.
    static ArcadeCell& Isolate(PlayAreaObject_Bob& area, const std::string& keep) {
        // Cells are 100 × 100, so a cell at (300, 200) covers (350, 250). At -2000, the others
        // cannot overlap it.
        ArcadeCell* kept = nullptr;
        for (const auto& cell : area.Cells()) {
            if (cell->ObjectName() == keep) {
                kept = cell.get();
                Place(*cell, 300, 200);
            } else {
                Place(*cell, -2000, -2000);
            }
        }
        if (kept == nullptr) throw std::runtime_error("no cell " + keep);
        return *kept;
    }
    static std::vector<std::string> Names(PlayAreaObject_Bob& area) {
        std::vector<std::string> names;
        for (const auto& cell : area.Cells()) names.push_back(cell->ObjectName());
        return names;
    }
};

}  // namespace

// Even indices are good, so the odd-numbered cells cell1, cell3 and so on are good. A width of 100
// shows the look file was loaded. The area stays stopped until "startgame": three ticks leave
// cell1 where it was, and one tick after starting moves it.
TEST_F(BobblerTest, TurnOnBuildsThirtyCellsFromTheScreensFolderAndWaitsForStart) {
    PlayAreaObject_Bob& area = Open<PlayAreaObject_Bob>("bobbler");
    ASSERT_EQ(area.Cells().size(), 30u);
    EXPECT_EQ(area.CellsCreated(), 30);
    for (std::size_t i = 0; i < 30; ++i) {
        ArcadeCell& cell = *area.Cells()[i];
        EXPECT_EQ(cell.ObjectName(), "cell" + std::to_string(i + 1));
        EXPECT_EQ(cell.ObjectType(), i % 2 == 0 ? "good" : "bad");
        EXPECT_EQ(cell.width(), 100) << "the cell's look was read";
        EXPECT_TRUE(area.Children().Contains(cell.ObjectName()));
        EXPECT_TRUE(cell.Visible());
        EXPECT_TRUE(cell.ObjectOn());
    }
    EXPECT_TRUE(area.Stopped());
    EXPECT_EQ(area.Lives(), 5);
    EXPECT_TRUE(PlayButton().Visible());
    EXPECT_EQ(g_ptrBobblerArea, &area);
    EXPECT_NE(area.GameUpdateTimerID(), 0u);
    EXPECT_TRUE(area.Problems().empty());

    // Ticks while stopped move nothing.
    const auto place = [&] { return std::pair(area.Cells()[0]->xpos(), area.Cells()[0]->ypos()); };
    const auto start = place();
    Tick(kTick, 3);
    EXPECT_EQ(place(), start);
    Send(area, "startgame");
    EXPECT_FALSE(area.Stopped());
    Tick(kTick);
    EXPECT_NE(place(), start);
}

// A wrong click adds three bad cells named after the running count of cells made. From 39 it adds
// cell40 to cell42, and from 42 it adds none, so 42 is the limit. AddBadCells raises the count
// beforehand. Each case opens a fresh screen.
TEST_F(BobblerTest, AWrongClickCostsALifeAndAddsBadCellsUpToTheLimit) {
    struct Case {
        int madeBefore;
        std::vector<std::string> added;
    };
    const Case cases[] = {
        {30, {"cell31", "cell32", "cell33"}},
        {39, {"cell40", "cell41", "cell42"}},
        {42, {}},
    };
    for (const Case& c : cases) {
        PlayAreaObject_Bob& area = Started();
        if (c.madeBefore > 30) area.AddBadCells(c.madeBefore - 30);
        ArcadeCell& good = Isolate(area, "cell1");
        const std::size_t before = area.Cells().size();
        Click(area, 350, 250);
        const std::string what = std::to_string(c.madeBefore) + " cells made";
        EXPECT_EQ(area.Lives(), 4) << what;
        EXPECT_EQ(Sounding(good), "owww") << what;
        std::vector<std::string> names = Names(area);
        ASSERT_EQ(names.size(), before + c.added.size()) << what;
        // This compares only the names appended after the click.
        EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<long>(before), names.end()),
                  c.added)
            << what;
        for (std::size_t i = before; i < area.Cells().size(); ++i) {
            EXPECT_EQ(area.Cells()[i]->ObjectType(), "bad") << what;
        }
    }
}

// The first click on a bad cell is a hit: its state becomes "bad", it plays "hit", it gets one
// effect, and no life is lost. A second click on the same cell counts as wrong: it costs a life,
// plays "owww" and adds three cells.
TEST_F(BobblerTest, ABadCellIsHitOnceAndASecondClickOnItIsWrong) {
    PlayAreaObject_Bob& area = Started();
    ArcadeCell& bad = Isolate(area, "cell2");
    Click(area, 350, 250);
    EXPECT_EQ(bad.CurrentState(), "bad");
    EXPECT_EQ(area.Lives(), 5);
    EXPECT_EQ(Sounding(bad), "hit");
    EXPECT_EQ(dynamic_cast<GameObjectKind&>(bad).Inner().Effects().size(), 1u);
    EXPECT_EQ(area.Cells().size(), 30u);

    Click(area, 350, 250);
    EXPECT_EQ(area.Lives(), 4);
    EXPECT_EQ(Sounding(bad), "owww");
    EXPECT_EQ(area.Cells().size(), 33u);
}

// Two good cells under one click each count as wrong: 5 - 2 = 3 lives and 30 + 2 × 3 = 36 cells.
TEST_F(BobblerTest, OverlappingCellsEachCount) {
    PlayAreaObject_Bob& area = Started();
    Isolate(area, "cell1");
    Place(*area.Cells()[2], 320, 220);  // cell3, good, under the same click
    Click(area, 350, 250);
    EXPECT_EQ(area.Lives(), 3);
    EXPECT_EQ(area.Cells().size(), 36u);
}

TEST_F(BobblerTest, TheFifthWrongClickLosesAndEndsTheGameCleanly) {
    PlayAreaObject_Bob& area = Started();
    ArcadeCell& good = Isolate(area, "cell1");
    // Each wrong click adds cells; they are kept out of the way of the next.
    auto clickGood = [&] {
        for (const auto& cell : area.Cells()) {
            if (cell.get() != &good) Place(*cell, -2000, -2000);
        }
        Click(area, 350, 250);
    };
    for (int i = 0; i < 4; ++i) clickGood();
    EXPECT_EQ(area.Lives(), 1);
    EXPECT_EQ(Count("subgame_lost"), 0u);
    // Copying the shared pointers keeps the removed cells alive, so the checks below can still
    // read them.
    const std::vector<std::shared_ptr<ArcadeCell>> cells = area.Cells();
    clickGood();
    EXPECT_EQ(area.Lives(), 0);
    EXPECT_EQ(Count("subgame_lost"), 1u);
    EXPECT_TRUE(area.Cells().empty());
    EXPECT_EQ(area.Children().Count(), 0u);
    EXPECT_TRUE(area.Stopped());
    EXPECT_EQ(area.CurrentState(), "default");
    EXPECT_TRUE(PlayButton().Visible());
    // Every removed cell was turned off, so no animation of it runs on.
    for (const auto& cell : cells) EXPECT_FALSE(cell->ObjectOn()) << cell->ObjectName();
    // Any entry left for a removed cell would mean an animation of it still runs.
    for (auto& entry : *AnimatingObjects) {
        for (const auto& cell : cells) EXPECT_NE(entry.item, cell.get()) << cell->ObjectName();
    }

    // A new game starts with five lives again.
    Screen().TurnOn();
    EXPECT_EQ(area.Lives(), 5);
    EXPECT_EQ(area.Cells().size(), 30u);
}

// With one life and two good cells under the click, the first cell loses the game and empties the
// list. Only one "subgame_lost" is sent and the lives do not go below 0.
TEST_F(BobblerTest, TheClickThatLosesStopsItsWalk) {
    PlayAreaObject_Bob& area = Started();
    Isolate(area, "cell1");
    Place(*area.Cells()[2], 320, 220);
    area.SetLives(1);
    Click(area, 350, 250);
    EXPECT_EQ(Count("subgame_lost"), 1u);
    EXPECT_EQ(area.Lives(), 0);
    EXPECT_TRUE(area.Cells().empty());
    EXPECT_EQ(area.Children().Count(), 0u);
}

// Win and loss are decided on the tick, not at the moment the states change. All bad cells in
// state "bad" gives a win, and no visible good cell gives a loss.
TEST_F(BobblerTest, TheTickWinsWhenEveryBadCellIsHitAndLosesWhenNoGoodCellIsLeft) {
    {
        PlayAreaObject_Bob& area = Started();
        for (const auto& cell : area.Cells()) {
            if (cell->ObjectType() == "bad") cell->ProcessState("bad");
        }
        Tick(kTick);
        EXPECT_EQ(Count("subgame_won"), 1u);
        EXPECT_TRUE(area.Cells().empty());
    }
    {
        PlayAreaObject_Bob& area = Started();
        for (const auto& cell : area.Cells()) {
            if (cell->ObjectType() == "good") cell->SetVisible(false);
        }
        Tick(kTick);
        EXPECT_EQ(Count("subgame_lost"), 1u);
    }
}

TEST_F(BobblerTest, TheTickStopsWithTheAreaAndAStaleIdDoesNothing) {
    PlayAreaObject_Bob& area = Started();
    const std::uint32_t first = area.GameUpdateTimerID();
    Screen().TurnOn();  // a new game, a new timer
    Send(area, "startgame");
    ASSERT_NE(area.GameUpdateTimerID(), first);
    // Turning the screen on again replaced the timer, and the old id is no longer armed.
    EXPECT_FALSE(m_timers.Queue().IsArmed(first));
    const auto place = [&] { return std::pair(area.Cells()[0]->xpos(), area.Cells()[0]->ypos()); };
    const auto start = place();
    // A call with the old id must not move anything; only the current id ticks the game.
    BobblerTimerProc(first);
    EXPECT_EQ(place(), start);
    BobblerTimerProc(area.GameUpdateTimerID());
    EXPECT_NE(place(), start);

    const std::uint32_t id = area.GameUpdateTimerID();
    // TurnOff clears the id, disarms its timer and clears the global area pointer. A later call
    // with the old id finds no area.
    area.TurnOff();
    EXPECT_EQ(area.GameUpdateTimerID(), 0u);
    EXPECT_FALSE(m_timers.Queue().IsArmed(id));
    EXPECT_EQ(g_ptrBobblerArea, nullptr);
    BobblerTimerProc(id);  // nothing to tick, nothing happens

    area.TurnOn();
    ASSERT_EQ(g_ptrBobblerArea, &area);
    // Releasing the screen also clears the global pointer, so the timer procedure cannot reach a
    // freed area.
    m_screens.back()->Release(true);
    m_screens.clear();
    EXPECT_EQ(g_ptrBobblerArea, nullptr);
}

TEST_F(BobblerTest, MissingCellFilesAreReportedAndTheGameEndsLostWhenStarted) {
    // Only cell6data.txt is written, so gooddata.txt is missing. That is logged and the area is
    // marked unplayable. Starting such a game loses at once and the area stays stopped.
    WriteGame("broken", "playareabobbler", {"bobbler", "1", "1", "<CurrentDirectory>\\x.txt"},
              {{"cell6data.txt", "big"}});
    PlayAreaObject_Bob& area = Open<PlayAreaObject_Bob>("broken");
    EXPECT_TRUE(area.Unplayable());
    EXPECT_NE(Log().find("\\Info\\broken\\gooddata.txt"), std::string::npos);
    EXPECT_TRUE(PlayButton().Visible());
    Send(area, "startgame");
    EXPECT_EQ(Count("subgame_lost"), 1u);
    EXPECT_TRUE(area.Stopped());
}

TEST_F(BobblerTest, AcceptedCellsAreHiddenAndNoLongerCount) {
    PlayAreaObject_Bob& area = Started();
    std::vector<std::string> bad;
    for (const auto& cell : area.Cells()) {
        if (cell->ObjectType() == "bad") bad.push_back(cell->ObjectName());
    }
    for (const std::string& name : bad) {
        // Accepting removes the cell from the children but keeps it in Cells(). The count stays at
        // 30, and the next tick reports a win because every bad cell is gone.
        Send(area, "select" + name + "-x");
        Send(area, "acceptedcell");
        EXPECT_FALSE(area.Children().Contains(name)) << name;
    }
    // They stay listed, so the screen is not told the game is done.
    EXPECT_EQ(area.Cells().size(), 30u);
    EXPECT_EQ(Count("subgamedone"), 0u);
    Tick(kTick);
    EXPECT_EQ(Count("subgame_won"), 1u);
}

// A child added by hand survives a new game, giving 30 cells plus the badge = 31. EndGame removes
// every child, including that one, and turns it off.
TEST_F(BobblerTest, ANewGameKeepsTheAreasOwnChildrenAndItsEndRemovesThem) {
    PlayAreaObject_Bob& area = Open<PlayAreaObject_Bob>("bobbler");
    auto badge = std::make_shared<GameObject>();
    badge->SetObjectName("badge");
    area.AddChildObject(badge);
    Screen().TurnOn();
    EXPECT_TRUE(area.Children().Contains("badge"));
    EXPECT_EQ(area.Children().Count(), 31u);
    Send(area, "startgame");
    area.EndGame(true);
    EXPECT_EQ(area.Children().Count(), 0u);
    EXPECT_FALSE(badge->ObjectOn());
}
