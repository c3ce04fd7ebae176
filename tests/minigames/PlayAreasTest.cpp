// What the three play areas share: starting and stopping, the verification walk, their
// timers and global pointers, and bad cell files.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "ArcadeFixture.h"

namespace {

// Traits for one game: the play area type, its game folder name, the object type written into a
// generated game file, the tick step, the timer callback and the global pointer. Each TYPED_TEST
// reads these through TypeParam, so one test body runs against every game.
struct Bobbler {
    using Area = PlayAreaObject_Bob;
    // The name Open and Opened load the game by.
    static constexpr const char* kGame = "bobbler";
    // WriteGame puts this type into the generated game file in the short-cell-file test.
    static constexpr const char* kType = "playareabobbler";
    // The amount each test passes to Tick to let this game's update run.
    static constexpr std::uint32_t kTick = 75;
    // Forwards an id straight to the game's free timer callback, so tests can hand it stale or
    // zero ids directly.
    static void Proc(std::uint32_t id) { BobblerTimerProc(id); }
    // Reads the game's global pointer; the tests expect it to follow the area opened or turned on
    // last and to be null once that area is gone.
    static Area* Current() { return g_ptrBobblerArea; }
};
struct Breaker {
    using Area = PlayAreaObject_Bkr;
    static constexpr const char* kGame = "breaker";
    static constexpr const char* kType = "playareablinker";
    static constexpr std::uint32_t kTick = 50;
    static void Proc(std::uint32_t id) { BreakerTimerProc(id); }
    static Area* Current() { return g_ptrBreakerArea; }
};
struct Shooter {
    using Area = PlayAreaObject_Shtr;
    static constexpr const char* kGame = "shooter";
    static constexpr const char* kType = "playareashooter";
    static constexpr std::uint32_t kTick = 60;
    static void Proc(std::uint32_t id) { ShooterTimerProc(id); }
    static Area* Current() { return g_ptrShooterArea; }
};

// Fixture template: one instantiation per traits struct in Games, with Opened and Snapshot shared
// by every game.
template <class Game>
class PlayAreasTest : public ArcadeFixture {
protected:
    using Area = typename Game::Area;
    // Opens the game through the fixture and, for the shooter only, sets each enemy's fire chance
    // to 0 so that two snapshots can be compared.
    Area& Opened() {
        Area& area = Open<Area>(Game::kGame);
        // Enemies that fire at random would make two runs differ.
        if constexpr (std::is_same_v<Area, PlayAreaObject_Shtr>) {
            for (const auto& enemy : area.Enemies()) enemy->SetFireChance(0);
        }
        return area;
    }
    // Everything a message could change.
    using Cell = std::tuple<std::string, bool, int, int, std::string>;
    // The defaulted == compares every field. messages counts the fixture layer's messages, so any
    // message an action posts shows up as a difference.
    struct State {
        std::vector<Cell> cells;
        bool stopped;
        int lives;
        std::string selection;
        bool play;
        std::size_t children;
        std::size_t messages;
        bool operator==(const State&) const = default;
    };
    // Takes the area's flags, the Play button and the child count, then one Cell per child in
    // child order. Two snapshots are equal only if the children also come in the same order.
    State Snapshot(Area& area) {
        State state{{},
                    area.Stopped(),
                    area.Lives(),
                    area.Selection(),
                    PlayButton().Visible(),
                    area.Children().Count(),
                    m_layer.messages.size()};
        for (auto& entry : area.Children()) {
            IGameObject& cell = *entry.item;
            state.cells.emplace_back(cell.ObjectName(), cell.Visible(), cell.xpos(), cell.ypos(),
                                     cell.CurrentState());
        }
        return state;
    }
};

using Games = ::testing::Types<Bobbler, Breaker, Shooter>;
// Instantiates every TYPED_TEST below once for each of Bobbler, Breaker and Shooter.
TYPED_TEST_SUITE(PlayAreasTest, Games);

}  // namespace

TYPED_TEST(PlayAreasTest, StartWhileRunningAndStopWhileStoppedChangeNothing) {
    auto& area = this->Opened();
    // Hidden first, so that a stop that showed the button again would make the snapshots differ.
    this->PlayButton().SetVisible(false);
    auto before = this->Snapshot(area);
    Send(area, "stopgame");
    EXPECT_TRUE(this->Snapshot(area) == before) << "stopgame while stopped";

    Send(area, "startgame");
    ASSERT_FALSE(area.Stopped());
    this->Tick(TypeParam::kTick);
    // A hidden cell makes a restart that reset the cells show up in the next comparison.
    area.Cells()[0]->SetVisible(false);
    before = this->Snapshot(area);
    Send(area, "STARTGAME");
    EXPECT_TRUE(this->Snapshot(area) == before) << "startgame while running";
    // Only the whole word starts a game.
    Send(area, "stopgame");
    // A message with text after the word must leave the area stopped.
    Send(area, "startgame now");
    EXPECT_TRUE(area.Stopped());

    // A stop shows the Play button again and hides the cells.
    Send(area, "startgame");
    Send(area, "stopgame");
    EXPECT_TRUE(area.Stopped());
    EXPECT_TRUE(this->PlayButton().Visible());
    for (const auto& cell : area.Cells()) EXPECT_FALSE(cell->Visible()) << cell->ObjectName();
}

// Verify must return true for the area's own messages and leave the snapshot unchanged, both when
// stopped and when running with a cell selected.
TYPED_TEST(PlayAreasTest, VerificationAnswersTheAreasMessagesAndChangesNothing) {
    auto& area = this->Opened();
    this->PlayButton().SetVisible(false);
    const std::string name = area.Cells()[0]->ObjectName();
    auto before = this->Snapshot(area);
    for (const std::string message : {"startgame", "selectcell1-x", "acceptedcell", "replaygame"}) {
        // Only the breaker is checked for replaygame; the other games skip it.
        if (message == "replaygame" && std::string(TypeParam::kGame) != "breaker") continue;
        EXPECT_TRUE(Verify(area, message)) << message;
        EXPECT_TRUE(this->Snapshot(area) == before) << message;
    }
    Send(area, "startgame");
    // Selects the first cell, so the running-state checks below start from a selection.
    Send(area, "select" + name + "-x");
    before = this->Snapshot(area);
    for (const std::string& message :
         std::vector<std::string>{"stopgame", "acceptedcell", "select" + name + "-y"}) {
        EXPECT_TRUE(Verify(area, message)) << message;
        EXPECT_TRUE(this->Snapshot(area) == before) << message;
    }
    // Any other message is the inner object's to answer.
    EXPECT_FALSE(Verify(area, "runstate_nosuchstate"));
}

TYPED_TEST(PlayAreasTest, TheTickStopsAndTheGlobalPointerClearsWhenTheAreaGoes) {
    using Area = typename TypeParam::Area;
    auto& area = this->Opened();
    EXPECT_EQ(TypeParam::Current(), &area);
    // Opening arms the update timer, so the id must be nonzero.
    const std::uint32_t id = area.GameUpdateTimerID();
    ASSERT_NE(id, 0u);

    // A second area of the kind takes over; the first one's ticks do nothing any more.
    auto& second = this->Opened();
    EXPECT_EQ(TypeParam::Current(), &second);
    area.TurnOff();
    EXPECT_EQ(area.GameUpdateTimerID(), 0u);
    EXPECT_FALSE(this->m_timers.Queue().IsArmed(id));
    EXPECT_EQ(TypeParam::Current(), &second) << "turning another area off leaves this one";
    // The first area's id now belongs to no armed timer; the callback must return without touching
    // the second area.
    TypeParam::Proc(id);

    Send(second, "startgame");
    const auto before = this->Snapshot(second);
    TypeParam::Proc(id);  // a stale id
    TypeParam::Proc(0);
    EXPECT_TRUE(this->Snapshot(second) == before);

    // Released, or destroyed while on, the area lets go of its timer and of the pointer.
    const std::uint32_t secondId = second.GameUpdateTimerID();
    // Release(false) must both disarm the timer and clear the global pointer.
    second.Release(false);
    EXPECT_EQ(TypeParam::Current(), nullptr);
    EXPECT_FALSE(this->m_timers.Queue().IsArmed(secondId));
    std::uint32_t aloneId = 0;
    {
        // Made directly rather than through Open, so leaving the block destroys it while it is on;
        // the destructor must disarm and clear.
        auto alone = std::make_shared<Area>();
        alone->TurnOn();
        ASSERT_EQ(TypeParam::Current(), alone.get());
        aloneId = alone->GameUpdateTimerID();
        ASSERT_TRUE(this->m_timers.Queue().IsArmed(aloneId));
    }
    EXPECT_EQ(TypeParam::Current(), nullptr);
    EXPECT_FALSE(this->m_timers.Queue().IsArmed(aloneId));
}

TYPED_TEST(PlayAreasTest, AShortCellFileIsReportedAndTheGameNeverHangs) {
    // A cell file of only three lines.
    this->WriteGame("short", TypeParam::kType, {"x", "1", "1"}, {});
    auto& area = this->template Open<typename TypeParam::Area>("short");
    EXPECT_NE(this->Log().find("\\Info\\short\\cells.txt: the cell file has 3 lines"),
              std::string::npos);
    EXPECT_TRUE(this->PlayButton().Visible());
    EXPECT_TRUE(area.Unplayable());
    area.Verify();
    // Verify's warning is prefixed with the area's name and the path of the game's folder.
    EXPECT_NE(this->Log().find("shortarea Warning: \\Info\\short\\"), std::string::npos);
    Send(area, "startgame");
    // An unplayable game is lost at once, with exactly one subgame_lost; three more ticks must not
    // post another.
    EXPECT_EQ(this->Count("subgame_lost"), 1u);
    this->Tick(TypeParam::kTick, 3);
    EXPECT_EQ(this->Count("subgame_lost"), 1u);
}

TYPED_TEST(PlayAreasTest, AGameDrawnFromTheSameClockTimeIsTheSameGame) {
    auto& first = this->Opened();
    auto& second = this->Opened();
    auto a = this->Snapshot(first);
    auto b = this->Snapshot(second);
    // Both snapshots read the fixture's shared message list, so the counts differ by what the
    // second Open posted; only that field is zeroed.
    a.messages = b.messages = 0;
    EXPECT_TRUE(a == b);
    if constexpr (std::is_same_v<typename TypeParam::Area, PlayAreaObject_Bob>) {
        // One step of the clock must give the bobbler a different layout.
        this->m_timers.Advance(1);
        auto c = this->Snapshot(this->Opened());
        c.messages = 0;
        EXPECT_FALSE(a == c) << "another time, another layout";
    }
}
