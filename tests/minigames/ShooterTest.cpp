// The shooter: the formation, firing, hits on enemies and on the player, accepted cells and
// bad data. The fixture's formation is three enemies at (100, 100), (300, 100), (500, 100).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ArcadeFixture.h"

namespace {

// The interval handed to Tick for one game tick at any difficulty but "Hard".
// TheTickIsFasterOnHard advances only 50 and still sees the fire cooldown drop.
constexpr std::uint32_t kTick = 60;  // at a difficulty other than "Hard"

// Each test opens the fixture's "shooter" game, or a game written by WriteShooter, through
// ArcadeFixture's Open. It then drives the game by messages, clicks, mouse moves and ticks, and
// reads the area's lists of enemies, shots, cells and accepted cells.
class ShooterTest : public ArcadeFixture {
protected:
    // Started, with enemies that never fire unless a test makes them.
    PlayAreaObject_Shtr& Started() {
        PlayAreaObject_Shtr& area = Open<PlayAreaObject_Shtr>("shooter");
        // Fire chances are zeroed before "startgame", so no random enemy shot changes shot counts
        // or lives. Only EnemyFire calls in a test put enemy shots in the air.
        for (const auto& enemy : area.Enemies()) enemy->SetFireChance(0);
        Send(area, "startgame");
        // The Play button is hidden here so that a later check of its visibility, as at the end of
        // a lost game, sees only what the game itself does.
        PlayButton().SetVisible(false);
        return area;
    }
    static int VisibleShots(PlayAreaObject_Shtr& area) {
        int n = 0;
        // The area holds a fixed pool of shot cells. Firing shows a hidden one, so the number
        // visible is the number in flight.
        for (const auto& shot : area.Shots()) n += shot->Visible() ? 1 : 0;
        return n;
    }
    // A player's shot flying up from (x, y).
    static void Flying(CellObject_Shot& shot, int x, int y) {
        shot.SetVisible(true);
        shot.SetGoal(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
        Place(shot, x, y);
        // Reset runs after the goal and the position are set, so the shot starts its flight from
        // (x, y).
        shot.Reset();
        // Marking the shot good makes it a player's shot. Player shots report IsGoodCell true and
        // enemy shots false, and only good shots are used here to hit enemies.
        shot.SetGoodCell(true);
    }
    // A shooter game of its own: a cell list of these lines and these formations. The
    // player, the shot and every "enemy…" file the list names exist.
    void WriteShooter(const std::vector<std::string>& list, const std::string& formations) {
        // Player and shot data files are always written. A list line that is neither these nor an
        // "enemy…" name gets no file, which is how the missing-file case in the bad-data test is
        // made.
        std::vector<std::pair<std::string, std::string>> data = {{"player.txt", "player"},
                                                                 {"shot.txt", "shot"}};
        std::string listText;
        for (const std::string& line : list) {
            // Each list line becomes a "<CurrentDirectory>\" path ending in CRLF. Two lines give a
            // two-line list, which the bad-data test expects to be refused.
            listText += "<CurrentDirectory>\\" + line + "\r\n";
            // rfind with position 0 only matches at the start, so this is a prefix test.
            // "enemy11.txt" matches, "missing.txt" does not.
            if (line.rfind("enemy", 0) == 0) data.push_back({line, "enemy"});
        }
        WriteGame("shooterx", "playareashooter",
                  {"shooter", "1", "1", "<CurrentDirectory>\\list.txt"}, data);
        WriteProgramFile("\\Info\\shooterx\\list.txt", listText);
        // Formations are x y pairs closed by "*", as the cases below show. "100 100 200 100" with
        // no "*" holds no complete formation.
        WriteProgramFile("\\Info\\shooterdata.txt", formations);
    }
};

}  // namespace

TEST_F(ShooterTest, TurnOnPlacesEveryCellAndStartShowsEnemiesAndPlayerOnly) {
    PlayAreaObject_Shtr& area = Open<PlayAreaObject_Shtr>("shooter");
    ASSERT_EQ(area.Formations().size(), 1u);
    ASSERT_EQ(area.Enemies().size(), 3u);
    const int xs[] = {100, 300, 500};
    for (std::size_t i = 0; i < 3; ++i) {
        CellObject_Shooter& enemy = *area.Enemies()[i];
        EXPECT_EQ(enemy.xpos(), xs[i]);
        EXPECT_EQ(enemy.ypos(), 100);
        EXPECT_FALSE(enemy.Visible());
        const std::string type = enemy.ObjectType();
        EXPECT_TRUE(type == "cell2" || type == "cell3") << type;
        EXPECT_EQ(enemy.ObjectName(), type + std::to_string(i + 1));
    }
    ASSERT_EQ(area.Shots().size(), 10u);
    EXPECT_EQ(area.Shots()[9]->ObjectName(), "shot10");
    ASSERT_NE(area.Player(), nullptr);
    EXPECT_EQ(area.Player()->ObjectName(), "cell111");
    EXPECT_EQ(area.Player()->xpos(), 400);
    EXPECT_EQ(area.Player()->ypos(), 535);
    // 3 enemies, the pool of 10 shots and the player make the 14 cells.
    EXPECT_EQ(area.Cells().size(), 14u);
    EXPECT_EQ(area.Lives(), 2);
    EXPECT_EQ(area.FireCooldown(), 5);
    EXPECT_TRUE(PlayButton().Visible());
    EXPECT_EQ(g_ptrShooterArea, &area);

    // The chance is zeroed between TurnOn and "startgame", just as Started does.
    for (const auto& enemy : area.Enemies()) enemy->SetFireChance(0);
    Send(area, "startgame");
    for (const auto& enemy : area.Enemies()) EXPECT_TRUE(enemy->Visible());
    EXPECT_TRUE(area.Player()->Visible());
    EXPECT_EQ(VisibleShots(area), 0);
    Tick(kTick, 2);
    EXPECT_EQ(VisibleShots(area), 0);
    EXPECT_EQ(area.Player()->xpos(), 400);
    // The player follows only the mouse's x, and only at the next tick. Its y stays at 535.
    MouseOver(area, 620, 10);
    Tick(kTick);
    EXPECT_EQ(area.Player()->xpos(), 620);
    EXPECT_EQ(area.Player()->ypos(), 535);
}

TEST_F(ShooterTest, TheTickIsFasterOnHard) {
    g_strDifficulty = "Hard";
    PlayAreaObject_Shtr& area = Started();
    EXPECT_EQ(area.FireCooldown(), 5);
    // One tick at 50 is enough on Hard, so the cooldown goes from 5 to 4.
    Tick(50);
    EXPECT_EQ(area.FireCooldown(), 4);
}

TEST_F(ShooterTest, AShotIsFiredOnlyFiveTicksAfterTheLastAndNeverAnEleventh) {
    PlayAreaObject_Shtr& area = Started();
    // The cooldown starts at 5 and drops by one per tick. After four ticks it is 1, so the click
    // is ignored; after the fifth it is 0 and a shot leaves.
    Tick(kTick, 4);
    Click(area, 700, 300);
    EXPECT_EQ(VisibleShots(area), 0) << "four ticks after the start";
    Tick(kTick);
    Click(area, 700, 300);
    ASSERT_EQ(VisibleShots(area), 1);
    CellObject_Shot& first = *area.Shots()[0];
    EXPECT_TRUE(first.IsGoodCell());
    EXPECT_EQ(Sounding(*area.Player()), "fire");
    for (int ticks = 1; ticks <= 4; ++ticks) {
        Tick(kTick);
        Click(area, 700, 300);
        EXPECT_EQ(VisibleShots(area), 1) << ticks << " ticks after the last shot";
    }
    Tick(kTick);
    Click(area, 700, 300);
    EXPECT_EQ(VisibleShots(area), 2);

    // The first shot left at 535 and is hidden at its 46th update.
    Tick(kTick, 40);
    EXPECT_TRUE(first.Visible());
    EXPECT_EQ(first.ypos(), 535 - 12 * 44);
    Tick(kTick);
    EXPECT_FALSE(first.Visible());

    // With all ten in flight nothing is fired, by the child or by an enemy.
    for (int i = 0; i < 10; ++i) area.EnemyFire(700, 10);
    ASSERT_EQ(VisibleShots(area), 10);
    ASSERT_EQ(area.FireCooldown(), 0);
    // With no free shot in the pool, neither the enemy's nor the child's fire shows anything. The
    // failed click leaves the cooldown at 0 rather than restarting it.
    area.EnemyFire(650, 10);
    Click(area, 300, 300);
    EXPECT_EQ(VisibleShots(area), 10);
    for (const auto& shot : area.Shots()) {
        EXPECT_NE(shot->xpos(), 650);
        EXPECT_NE(shot->xpos(), 300);
    }
    EXPECT_EQ(area.FireCooldown(), 0);
}

TEST_F(ShooterTest, AnEnemyIsCountedOnceAndTheLastOneGoneWins) {
    PlayAreaObject_Shtr& area = Started();
    // Hiding the other two enemies makes this one the last, so its removal decides the game.
    area.Enemies()[1]->SetVisible(false);
    area.Enemies()[2]->SetVisible(false);
    CellObject_Shooter& enemy = *area.Enemies()[0];
    // Two shots both overlap the enemy in the same tick. The enemy turns "bad" once with one
    // effect, and both shots are destroyed.
    Flying(*area.Shots()[0], 110, 110);
    Flying(*area.Shots()[1], 120, 112);
    Tick(kTick);
    EXPECT_EQ(enemy.CurrentState(), "bad");
    EXPECT_EQ(enemy.ExpiredTicks(), 1);
    EXPECT_EQ(Sounding(enemy), "hit");
    EXPECT_EQ(dynamic_cast<GameObjectKind&>(enemy).Inner().Effects().size(), 1u);
    EXPECT_TRUE(area.Shots()[0]->GettingDestroyed());
    EXPECT_TRUE(area.Shots()[1]->GettingDestroyed());

    // A third shot on an enemy that is already hit is still destroyed, but adds no second effect.
    // ExpiredTicks keeps counting ticks since the hit.
    Flying(*area.Shots()[2], 115, 120);
    Tick(kTick);
    EXPECT_EQ(dynamic_cast<GameObjectKind&>(enemy).Inner().Effects().size(), 1u);
    EXPECT_EQ(enemy.ExpiredTicks(), 2);
    EXPECT_TRUE(area.Shots()[2]->GettingDestroyed());

    // 2 + 43 = 45 ticks after the hit the enemy is still shown. The 46th tick removes it, posts
    // "subgame_won" and empties the cells and children.
    Tick(kTick, 43);
    EXPECT_TRUE(enemy.Visible());
    EXPECT_EQ(Count("subgame_won"), 0u);
    Tick(kTick);
    EXPECT_EQ(Count("subgame_won"), 1u);
    EXPECT_TRUE(area.Cells().empty());
    EXPECT_EQ(area.Children().Count(), 0u);
}

TEST_F(ShooterTest, TheFirstHitOnThePlayerCostsALifeAndTheSecondLoses) {
    PlayAreaObject_Shtr& area = Started();
    // An enemy shot at (410, 520) overlaps the player at (400, 535). The next tick costs one of
    // the 2 lives and starts destroying the shot.
    area.EnemyFire(410, 520);
    CellObject_Shot& shot = *area.Shots()[0];
    EXPECT_FALSE(shot.IsGoodCell());
    EXPECT_EQ(shot.CurrentState(), "bad");
    Tick(kTick);
    EXPECT_EQ(area.Lives(), 1);
    EXPECT_EQ(Sounding(*area.Player()), "hit");
    EXPECT_TRUE(shot.GettingDestroyed());
    // The same shot, on its way out, does not hit again.
    Tick(kTick, 2);
    EXPECT_EQ(area.Lives(), 1);
    EXPECT_FALSE(shot.Visible());
    EXPECT_EQ(Count("subgame_lost"), 0u);

    // A shot that misses the player flies on.
    area.EnemyFire(200, 300);
    // Shot 0 is free again once the first shot is hidden, so the pool hands it out anew.
    CellObject_Shot& miss = *area.Shots()[0];
    Tick(kTick);
    EXPECT_FALSE(miss.GettingDestroyed());
    EXPECT_TRUE(miss.Visible());
    EXPECT_EQ(area.Lives(), 1);

    area.EnemyFire(410, 520);
    // The second hit takes lives from 1 to 0. That posts "subgame_lost" and empties the cells.
    Tick(kTick);
    EXPECT_EQ(area.Lives(), 0);
    EXPECT_EQ(Count("subgame_lost"), 1u);
    EXPECT_TRUE(area.Cells().empty());
    EXPECT_FALSE(PlayButton().Visible()) << "the shooter shows no Play button at its end";
}

TEST_F(ShooterTest, AcceptedCellsLeaveTheGameWithoutShiftingRoles) {
    PlayAreaObject_Shtr& area = Started();
    const std::string enemyName = area.Enemies()[0]->ObjectName();
    std::shared_ptr<ArcadeCell> accepted = area.Enemies()[0];
    // "select" plus a cell name and a suffix stores the name with the suffix as the selection.
    // "acceptedcell" then takes that cell out and clears the selection.
    Send(area, "select" + enemyName + "-picked");
    EXPECT_EQ(area.Selection(), enemyName + "-picked");
    Send(area, "acceptedcell");
    EXPECT_EQ(area.Selection(), "");
    EXPECT_EQ(area.Enemies().size(), 2u);
    EXPECT_EQ(area.Shots().size(), 10u);
    ASSERT_NE(area.Player(), nullptr);
    EXPECT_EQ(area.Player()->ObjectName(), "cell111");
    ASSERT_EQ(area.AcceptedCells().size(), 1u);
    // The accepted cell keeps its shared object: it is hidden, turned off and dropped from the
    // children, but held in AcceptedCells. The player and the shots keep their roles.
    EXPECT_EQ(area.AcceptedCells()[0], accepted);
    EXPECT_FALSE(accepted->Visible());
    EXPECT_FALSE(accepted->ObjectOn());
    EXPECT_FALSE(area.Children().Contains(enemyName));
    // The game goes on with the rest.
    Tick(kTick);
    area.EnemyFire(410, 520);
    Tick(kTick);
    // A hit still costs a life after a cell is accepted, so the game runs on with the remaining
    // cells.
    EXPECT_EQ(area.Lives(), 1);

    // Taking every cell out tells the screen the game is done.
    std::vector<std::string> names;
    // Names are copied first, because each accept changes Cells while the loop would be walking
    // it.
    for (const auto& cell : area.Cells()) names.push_back(cell->ObjectName());
    for (const std::string& name : names) {
        Send(area, "select" + name + "-x");
        Send(area, "acceptedcell");
    }
    EXPECT_TRUE(area.Cells().empty());
    // Accepting the last cell posts "subgamedone" exactly once.
    EXPECT_EQ(Count("subgamedone"), 1u);
}

TEST_F(ShooterTest, TenOrMoreEnemyFilesNeverGiveTwoCellsOneName) {
    std::vector<std::string> list = {"player.txt"};
    // Enemy files run enemy2 to enemy11, and the formation has 12 points from x 20 to 570. Enemy
    // names are the type plus a one-based index, so a "cell11" type on the first enemy would be
    // named cell111, the player's name.
    for (int k = 2; k <= 11; ++k) list.push_back("enemy" + std::to_string(k) + ".txt");
    list.push_back("shot.txt");
    std::string formation;
    for (int i = 0; i < 12; ++i) formation += std::to_string(20 + i * 50) + " 100 ";
    WriteShooter(list, formation + "*");
    bool refused = false;
    // Each attempt advances the timers by 1 for a new seed. This repeats until a layout makes that
    // clash, and the refusal is logged, or 400 attempts pass.
    for (int attempt = 0; attempt < 400 && !refused; ++attempt) {
        m_timers.Advance(1);  // another seed
        PlayAreaObject_Shtr& area = Open<PlayAreaObject_Shtr>("shooterx");
        ASSERT_NE(area.Player(), nullptr);
        EXPECT_EQ(area.Player()->ObjectName(), "cell111");
        std::set<std::string> names;
        for (const auto& cell : area.Cells()) {
            // set::insert returns false in .second for a name already seen, so any duplicate fails
            // here.
            EXPECT_TRUE(names.insert(cell->ObjectName()).second) << cell->ObjectName();
        }
        refused = Log().find("a second cell named cell111 is refused") != std::string::npos;
    }
    EXPECT_TRUE(refused) << "no layout drew enemy file 11 for the first enemy";
}

TEST_F(ShooterTest, BadDataIsLoggedAndTheChildIsNeverStuck) {
    // Each case pairs bad data with its log line, whether the game can still be played, and how
    // many enemies are left.
    struct Case {
        const char* what;
        std::vector<std::string> list;
        const char* formations;
        const char* logged;
        bool playable;
        std::size_t enemies;
    };
    const Case cases[] = {
        {"a list of two lines",
         {"player.txt", "shot.txt"},
         "100 100 *",
         "list.txt: the cell list has 2 lines",
         false,
         0},
        {"no complete formation",
         {"player.txt", "enemy.txt", "shot.txt"},
         "100 100 200 100",
         "shooterdata.txt: the file holds no complete formation",
         false,
         0},
        {"a point off the screen",
         {"player.txt", "enemy.txt", "shot.txt"},
         "100 100 900 100 300 100 *",
         "the point 900 100 is off the screen",
         true,
         2},
        {"a missing enemy file",
         {"player.txt", "missing.txt", "shot.txt"},
         "100 100 *",
         "missing.txt: the cell data file is missing",
         false,
         0},
    };
    // Each case writes over the same "shooterx" game before it is opened again.
    for (const Case& c : cases) {
        WriteShooter(c.list, c.formations);
        // Messages are cleared so that the "subgame_lost" count below belongs to this case alone.
        m_layer.messages.clear();
        PlayAreaObject_Shtr& area = Open<PlayAreaObject_Shtr>("shooterx");
        EXPECT_NE(Log().find(c.logged), std::string::npos) << c.what;
        EXPECT_TRUE(PlayButton().Visible()) << c.what;
        // The off-screen point 900 is dropped and the other two remain, so that case is playable
        // with 2 enemies. The other cases are unplayable with none.
        EXPECT_EQ(area.Unplayable(), !c.playable) << c.what;
        EXPECT_EQ(area.Enemies().size(), c.enemies) << c.what;
        Send(area, "startgame");
        // An unplayable game answers "startgame" with "subgame_lost" at once, so the child is
        // never left waiting.
        EXPECT_EQ(Count("subgame_lost"), c.playable ? 0u : 1u) << c.what;
        // A playable case is ticked once, so it runs with its partial data.
        if (c.playable) Tick(kTick);
    }
}
