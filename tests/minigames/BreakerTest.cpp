// The breaker: the wall of bricks, the ball against bricks, paddle and gutter, and lives.
#include <gtest/gtest.h>

#include <string>

#include "ArcadeFixture.h"

namespace {

// One update step of the area in milliseconds, so each Tick(kTick) below passes one step's length.
constexpr std::uint32_t kTick = PlayAreaObject_Bkr::kTickMs;

class BreakerTest : public ArcadeFixture {
protected:
    // The tests that play start from here: the breaker is opened, sent startgame, and its play
    // button is then hidden.
    PlayAreaObject_Bkr& Started() {
        PlayAreaObject_Bkr& area = Open<PlayAreaObject_Bkr>("breaker");
        Send(area, "startgame");
        PlayButton().SetVisible(false);
        return area;
    }
    // Every brick but brick `keep` (from 1) hidden; that one at (x, y).
    static ArcadeCell& OnlyBrick(PlayAreaObject_Bkr& area, std::size_t keep, int x, int y) {
        // Cells are counted from 1 but stored from index 0, so keep 5 leaves index 4 shown; keep
        // must lie in 1..Cells().size(), since keep 0 wraps the size_t index and at() then throws
        // std::out_of_range.
        for (std::size_t i = 0; i < area.Cells().size(); ++i) {
            area.Cells()[i]->SetVisible(i + 1 == keep);
        }
        ArcadeCell& brick = *area.Cells().at(keep - 1);
        Place(brick, x, y);
        return brick;
    }
};

}  // namespace

TEST_F(BreakerTest, TurnOnBuildsTheWallBallAndPaddleInTheirPlaces) {
    PlayAreaObject_Bkr& area = Open<PlayAreaObject_Bkr>("breaker");
    ASSERT_EQ(area.Cells().size(), 32u);
    // The layout numbers drawn at set-up: a from 3 to 11, b from 1 to 10.
    bool matched = false;
    // Tries the 9 × 10 = 90 (a, b) pairs in turn; matched is set true for each pair and stays true
    // only if all 32 bricks sit where BrickX and BrickY put them, which also ends both loops.
    for (int a = 3; a <= 11 && !matched; ++a) {
        for (int b = 1; b <= 10 && !matched; ++b) {
            matched = true;
            for (int i = 1; i <= 32; ++i) {
                ArcadeCell& brick = *area.Cells()[static_cast<std::size_t>(i - 1)];
                matched = matched && brick.xpos() == PlayAreaObject_Bkr::BrickX(i, a) &&
                          brick.ypos() == PlayAreaObject_Bkr::BrickY(i, b);
            }
        }
    }
    EXPECT_TRUE(matched) << "the bricks stand in one of the layouts";
    for (std::size_t i = 0; i < 32; ++i) {
        // Names run cell1 to cell32, one past the index, while every brick has the same type,
        // cell1.
        EXPECT_EQ(area.Cells()[i]->ObjectName(), "cell" + std::to_string(i + 1));
        EXPECT_EQ(area.Cells()[i]->ObjectType(), "cell1");
    }
    ASSERT_NE(area.Ball(), nullptr);
    ASSERT_NE(area.Paddle(), nullptr);
    EXPECT_EQ(area.Ball()->xpos(), 300);
    EXPECT_EQ(area.Ball()->ypos(), 300);
    EXPECT_TRUE(area.Children().Contains("shot1"));
    EXPECT_TRUE(area.Children().Contains("paddle1"));
    EXPECT_EQ(area.Lives(), 3);
    EXPECT_EQ(area.PlayMode(), 1);
    EXPECT_EQ(g_ptrBreakerArea, &area);

    // The paddle does not jump to the corner at its first update.
    Send(area, "startgame");
    Tick(kTick);
    EXPECT_EQ(area.Paddle()->xpos(), 350);
    EXPECT_EQ(area.Paddle()->ypos(), 550);
    // Only the paddle's x follows the mouse: after a move to (600, 100) it stands at x 600 while y
    // stays 550.
    MouseOver(area, 600, 100);
    Tick(kTick);
    EXPECT_EQ(area.Paddle()->xpos(), 600);
    EXPECT_EQ(area.Paddle()->ypos(), 550);
}

TEST_F(BreakerTest, WithFewRowsTheBricksStandFiveToARow) {
    struct Case {
        int first, last, y;
    };
    // Bricks 1 and 2 sit at y 0; from brick 3 on, rows of five step down by 50, so the listed rows
    // fit y = 50 × ((i − 3) / 5 + 1), e.g. brick 28 gives 50 × (25 / 5 + 1) = 300, for every b
    // from 1 to 4.
    const Case cases[] = {{1, 2, 0}, {3, 7, 50}, {8, 12, 100}, {28, 32, 300}};
    for (int b = 1; b <= 4; ++b) {
        for (const Case& c : cases) {
            for (int i = c.first; i <= c.last; ++i) {
                EXPECT_EQ(PlayAreaObject_Bkr::BrickY(i, b), c.y) << "brick " << i << ", b " << b;
            }
        }
    }
    EXPECT_EQ(PlayAreaObject_Bkr::BrickX(7, 5), 200);
}

TEST_F(BreakerTest, AHitBrickStaysFortyFiveTicksAndTheLastOneGoneWins) {
    PlayAreaObject_Bkr& area = Started();
    // Brick 5 is the only one shown, at (400, 100), and the ball is put at (410, 110) on it so the
    // first tick hits it.
    ArcadeCell& brick = OnlyBrick(area, 5, 400, 100);
    Place(*area.Ball(), 410, 110);
    Tick(kTick);
    EXPECT_EQ(brick.CurrentState(), "bad");
    EXPECT_EQ(Sounding(brick), "bounce");
    EXPECT_EQ(dynamic_cast<GameObjectKind&>(*area.Ball()).Inner().Effects().size(), 1u);
    // Below the brick's corner at 45 degrees the game's own degree factor puts the angle
    // just under 315, so the ball keeps going right and turns up.
    EXPECT_EQ(area.Ball()->GetHDisposition(), 10);
    EXPECT_EQ(area.Ball()->GetVDisposition(), -10);

    // The hit brick stays visible through 45 more ticks and is hidden on the 46th; the win is sent
    // only on the tick after that, which also clears cells, children and ball and stops the area.
    Tick(kTick, 45);
    EXPECT_TRUE(brick.Visible());
    EXPECT_EQ(Count("subgame_won"), 0u);
    Tick(kTick);
    EXPECT_FALSE(brick.Visible());
    EXPECT_EQ(Count("subgame_won"), 0u);
    Tick(kTick);
    EXPECT_EQ(Count("subgame_won"), 1u);
    EXPECT_TRUE(area.Cells().empty());
    EXPECT_EQ(area.Children().Count(), 0u);
    EXPECT_EQ(area.Ball(), nullptr);
    EXPECT_TRUE(area.Stopped());
}

TEST_F(BreakerTest, TheBallBouncesUpOffThePaddle) {
    PlayAreaObject_Bkr& area = Started();
    // The paddle waits at (350, 550); one tick turns the ball to (10, −15) and moves it by that
    // same amount, 360 + 10 = 370 and 535 − 15 = 520.
    Place(*area.Ball(), 360, 535);
    Tick(kTick);
    EXPECT_EQ(area.Ball()->GetHDisposition(), 10);
    EXPECT_EQ(area.Ball()->GetVDisposition(), -15);
    EXPECT_EQ(area.Ball()->xpos(), 370);
    EXPECT_EQ(area.Ball()->ypos(), 520);
}

TEST_F(BreakerTest, TheFirstTwoLostBallsWaitForARestartAndTheThirdLoses) {
    PlayAreaObject_Bkr& area = Started();
    IGameObject& replay = Child(Screen(), "replay");
    // Each ball is put at (100, 590), low in the area, and lost in one tick; the loop breaks on
    // the third before the per-ball checks, since that loss ends the game instead of waiting.
    for (int ball = 1; ball <= 3; ++ball) {
        const std::string what = "ball " + std::to_string(ball);
        Place(*area.Ball(), 100, 590);
        Tick(kTick);
        if (ball == 3) break;
        EXPECT_EQ(area.Lives(), 3 - ball) << what;
        EXPECT_EQ(area.PlayMode(), 2) << what;
        EXPECT_TRUE(replay.Visible()) << what;
        EXPECT_EQ(Sounding(*area.Ball()), "hit") << what;
        EXPECT_EQ(area.Ball()->xpos(), 300) << what;
        EXPECT_EQ(area.Ball()->ypos(), 300) << what;
        // Waiting: the ball stays.
        Tick(kTick, 3);
        EXPECT_EQ(area.Ball()->ypos(), 300) << what;
        // Hiding the replay button and sending restartgame return play mode from 2 to 1 for the
        // next ball.
        replay.SetVisible(false);
        Send(area, "restartgame");
        EXPECT_EQ(area.PlayMode(), 1) << what;
    }
    EXPECT_EQ(area.Lives(), 0);
    EXPECT_EQ(Count("subgame_lost"), 1u);
    EXPECT_FALSE(replay.Visible());
    EXPECT_TRUE(area.Cells().empty());
}

TEST_F(BreakerTest, WithoutItsBallTheGameEndsLostWhenStarted) {
    // The game's data lists the brick and paddle but no ball, so loading marks the area
    // unplayable, logs the ball data path it looked for and leaves the play button shown.
    WriteGame("broken", "playareablinker", {"breaker", "1", "1", "<CurrentDirectory>\\x.txt"},
              {{"cell5data.txt", "brick"}, {"paddledata.txt", "paddle"}});
    PlayAreaObject_Bkr& area = Open<PlayAreaObject_Bkr>("broken");
    EXPECT_TRUE(area.Unplayable());
    EXPECT_NE(Log().find("\\Info\\broken\\balldata.txt"), std::string::npos);
    EXPECT_TRUE(PlayButton().Visible());
    Send(area, "startgame");
    EXPECT_EQ(Count("subgame_lost"), 1u);
}
