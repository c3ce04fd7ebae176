// The cells' own movement: bounces, the ball's angles, shots and the enemies' sway.
#include <gtest/gtest.h>

#include <string>

#include "minigames/ArcadeCells.h"
#include "util/Numbers.h"

namespace {

// A play area stand-in: its generator, and the shots enemies fire.
class Host : public ArcadeCellHost {
public:
    // The generator is seeded so each test sees the same draws every run; the default seed is 1.
    explicit Host(std::uint32_t seed = 1) : random(seed) {}
    kiv::RandomGenerator& CellRandom() override { return random; }
    // The target position is ignored; only the number of calls is kept, which the firing-rate test
    // reads from `fired`.
    void EnemyFire(std::int16_t, std::int16_t) override { ++fired; }
    kiv::RandomGenerator random;
    int fired = 0;
};

// Width and height are set through the 16-bit setters, so the values must fit in std::int16_t.
template <class Cell>
void Size(Cell& cell, int width, int height) {
    cell.Setwidth(static_cast<std::int16_t>(width));
    cell.Setheight(static_cast<std::int16_t>(height));
}

}  // namespace

// Each case uses a 100 × 100 cell and one Update. At an edge, the step on that axis is replaced by
// a fixed speed pointing away: 10 across, 8 up or down. The move with that speed happens in the
// same Update, while the other axis keeps its own step. For example, (0, 300) with steps (-3, 2)
// ends at (10, 302). The right edge counts as met when x + width reaches 800.
TEST(ArcadeCellsTest, ABobblerCellAtAnEdgeTurnsAndMovesInTheSameUpdate) {
    struct Case {
        int x, y, h, v;
        int newX, newY;
    };
    const Case cases[] = {
        {0, 300, -3, 2, 10, 302},     // left edge: right at 10
        {700, 300, 3, -2, 690, 298},  // right edge (700 + 100 = 800): left at 10
        {300, 0, -3, -4, 297, 8},     // top: down at 8
        {300, 500, 1, 4, 301, 492},   // bottom: up at 8
        {300, 300, -3, 2, 297, 302},  // in the middle: on at its own steps
    };
    Host host;
    for (const Case& c : cases) {
        CellObject_Bobbler cell(&host);
        Size(cell, 100, 100);
        cell.Setxpos(static_cast<std::int16_t>(c.x));
        cell.Setypos(static_cast<std::int16_t>(c.y));
        cell.SetHDisposition(static_cast<std::int16_t>(c.h));
        cell.SetVDisposition(static_cast<std::int16_t>(c.v));
        cell.Update();
        EXPECT_EQ(cell.xpos(), c.newX) << c.x << "," << c.y;
        EXPECT_EQ(cell.ypos(), c.newY) << c.x << "," << c.y;
    }
}

// The loop repeats the two draws the cell's constructor is expected to make: h = RoundHalfEven(r *
// 8 - 4) and v = RoundHalfEven(r * 10 - 5). It stops at the first seed where both round to 0. The
// ASSERT_LT ends the test instead of looping on if no seed below 100000 gives that.
TEST(ArcadeCellsTest, ABobblerCellNeverStartsStill) {
    // A seed whose first two draws would give both steps 0.
    std::uint32_t seed = 0;
    for (;; ++seed) {
        kiv::RandomGenerator probe(seed);
        const auto h = kiv::RoundHalfEven(probe.Next() * 8.0 - 4.0);
        const auto v = kiv::RoundHalfEven(probe.Next() * 10.0 - 5.0);
        if (h == 0 && v == 0) break;
        ASSERT_LT(seed, 100000u);
    }
    // Seeding the host with the found seed gives the cell's constructor the same draws the probe
    // saw, so the zero-zero case is really exercised.
    Host host(seed);
    CellObject_Bobbler cell(&host);
    EXPECT_FALSE(cell.GetHDisposition() == 0 && cell.GetVDisposition() == 0);
}

// Each case sets only the two positions and calls ChangeDirection once. The same offset of (50, 0)
// gives (-10, -1) for the collider at y 100 but (10, 1) at y 500, so the result depends on more
// than the offset. No host is passed, so these calls must not need one.
TEST(ArcadeCellsTest, TheBallBouncesOffABrickAndThePaddleByTheirAngle) {
    struct Case {
        const char* what;
        int ballX, ballY, coX, coY;
        int h, v;
    };
    const Case cases[] = {
        {"level with a brick's top, right of it", 150, 100, 100, 100, -10, -1},
        {"level with the paddle's top, right of it", 150, 500, 100, 500, 10, 1},
        {"straight above the paddle", 300, 480, 300, 550, -10, -20},
        {"left of the paddle, a little above", 250, 530, 300, 550, -10, -4},
        {"left of a brick, a little above", 50, 90, 100, 100, -10, -2},
        {"straight below a brick", 100, 150, 100, 100, 10, 20},
    };
    for (const Case& c : cases) {
        CellObject_BBall ball(nullptr);
        CellObject_Blinker co(nullptr);
        ball.Setxpos(static_cast<std::int16_t>(c.ballX));
        ball.Setypos(static_cast<std::int16_t>(c.ballY));
        co.Setxpos(static_cast<std::int16_t>(c.coX));
        co.Setypos(static_cast<std::int16_t>(c.coY));
        ball.ChangeDirection(co, 1);
        EXPECT_EQ(ball.GetHDisposition(), c.h) << c.what;
        EXPECT_EQ(ball.GetVDisposition(), c.v) << c.what;
    }
}

// The vertical step before the first Update is 10, as 579 → 589 shows. The gutter flag is set only
// on the Update that carries the 20-pixel ball below the bottom. That Update also turns the
// vertical step to -10. ResetBall clears the flag and restores both the position and the steps.
TEST(ArcadeCellsTest, TheBallReachingTheBottomIsInTheGutterUntilReset) {
    CellObject_BBall ball(nullptr);
    Size(ball, 20, 20);
    ball.Setxpos(400);
    ball.Setypos(579);
    ball.Update();  // bottom edge at 599
    EXPECT_FALSE(ball.DidWeHitTheGutter());
    EXPECT_EQ(ball.ypos(), 589);
    ball.Update();  // bottom edge at 609
    EXPECT_TRUE(ball.DidWeHitTheGutter());
    EXPECT_EQ(ball.GetVDisposition(), -10);
    ball.ResetBall();
    EXPECT_FALSE(ball.DidWeHitTheGutter());
    EXPECT_EQ(ball.xpos(), 300);
    EXPECT_EQ(ball.ypos(), 300);
    EXPECT_EQ(ball.GetHDisposition(), 10);
    EXPECT_EQ(ball.GetVDisposition(), 10);
}

// SetGoal gives the starting point. The first Update leaves the shot there, and each later one
// moves it up 12. The 45th Update is at 535 - 12 × 44 = 7, and the 46th hides it.
TEST(ArcadeCellsTest, APlayersShotIsHiddenOnItsFortySixthUpdate) {
    CellObject_Shot shot(nullptr);
    shot.SetGoodCell(true);
    shot.SetVisible(true);
    shot.SetGoal(200, 535);
    for (int update = 1; update <= 45; ++update) {
        shot.Update();
        ASSERT_TRUE(shot.Visible()) << "update " << update;
        EXPECT_EQ(shot.ypos(), 535 - 12 * (update - 1));
        EXPECT_EQ(shot.xpos(), 200);
    }
    shot.Update();
    EXPECT_FALSE(shot.Visible());
    // Hidden, it stays where it is and its distance stops growing.
    const auto travelled = shot.Travelled();
    for (int i = 0; i < 5000; ++i) shot.Update();
    EXPECT_EQ(shot.Travelled(), travelled);
}

// This shot is not a good cell, so it moves down 12 a step: 100, 112, 124. Once it is marked
// destroyed, it keeps moving for two Updates and is hidden on the third. Reset clears both the
// flag and the distance.
TEST(ArcadeCellsTest, ADestroyedShotMovesTwoMoreUpdatesAndVanishes) {
    CellObject_Shot shot(nullptr);
    shot.SetVisible(true);
    shot.SetGoal(200, 100);  // an enemy's, going down
    shot.Update();
    shot.SetGettingDestroyed(true);
    shot.Update();
    shot.Update();
    EXPECT_TRUE(shot.Visible());
    EXPECT_EQ(shot.ypos(), 124);
    shot.Update();
    EXPECT_FALSE(shot.Visible());
    EXPECT_EQ(shot.Life(), 100);
    shot.Reset();
    EXPECT_FALSE(shot.GettingDestroyed());
    EXPECT_EQ(shot.Travelled(), 0);
}

// With a sway step of 5, tick n puts x at 100 + 5 × (n - 1), so tick 30 is at 245 with an offset
// of 150. Tick 31 moves to 250 while the offset falls to 145, which marks the turn back. A good
// cell holds its goal and does not sway.
TEST(ArcadeCellsTest, AnEnemySwaysAcrossAHundredAndFiftyPixelsAndBack) {
    Host host;
    CellObject_Shooter enemy(&host);
    enemy.SetFireChance(0);
    enemy.SetSwayStep(5);
    enemy.SetGoal(100, 80);
    for (int tick = 1; tick <= 30; ++tick) {
        enemy.Update();
        EXPECT_EQ(enemy.xpos(), 100 + 5 * (tick - 1));
        EXPECT_EQ(enemy.ypos(), 80);
    }
    EXPECT_EQ(enemy.SwayOffset(), 150);
    enemy.Update();
    EXPECT_EQ(enemy.xpos(), 250);
    EXPECT_EQ(enemy.SwayOffset(), 145);

    CellObject_Shooter player(&host);
    player.SetGoodCell(true);
    player.SetGoal(400, 535);
    player.Update();
    EXPECT_EQ(player.xpos(), 400);
    EXPECT_EQ(player.ypos(), 535);
}

// TurnOn keeps the shooter's default fire chance. At about 1 in 150 per tick, 15000 ticks should
// give about 100 shots, and the bounds allow for random spread with seed 7.
TEST(ArcadeCellsTest, EnemiesFireAboutOnceInAHundredAndFiftyTicks) {
    Host host(7);
    CellObject_Shooter enemy(&host);
    enemy.TurnOn(800, 600);
    for (int i = 0; i < 15000; ++i) enemy.Update();
    EXPECT_GT(host.fired, 50);
    EXPECT_LT(host.fired, 200);
}
