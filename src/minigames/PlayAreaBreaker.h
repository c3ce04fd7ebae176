#pragma once
// The breaker ("playareablinker"): a ball bounces off a paddle the mouse moves and knocks
// out a wall of 32 bricks. A hit brick shows its hit look for 45 ticks, then goes; three
// balls lost in the gutter lose the game, and after each of the first two the game waits
// for "restartgame".

#include <cstdint>
#include <memory>
#include <string>

#include "minigames/PlayArea.h"

// The callback of every breaker's update timer: ticks the current breaker when the id is
// its own, and does nothing otherwise.
void BreakerTimerProc(std::uint32_t timerId);

class PlayAreaObject_Bkr : public PlayArea {
public:
    ~PlayAreaObject_Bkr() override;

    static constexpr std::uint32_t kTickMs = 50;
    static constexpr std::int16_t kStartLives = 3;
    static constexpr int kBricks = 32;
    // A hit brick stays this many ticks.
    static constexpr int kExpiryTicks = 45;
    static constexpr std::int16_t kPaddleY = 550;

    // 1 while playing, 2 while waiting for a replay.
    std::int16_t PlayMode() const { return m_nPlayMode; }
    CellObject_BBall* Ball() const { return m_ptrBall.get(); }
    CellObject_Blinker* Paddle() const { return m_ptrPaddle.get(); }
    // Where brick i (from 1) stands for the layout numbers a and b.
    static std::int16_t BrickX(int i, int a);
    static std::int16_t BrickY(int i, int b);

protected:
    std::uint32_t TickMs() const override { return kTickMs; }
    TimerProcFn TimerProc() const override { return BreakerTimerProc; }
    void MakeCurrent() override;
    void DropCurrent() override;
    void ResetLives() override;
    void SetUpCells() override;
    void Tick() override;
    void Mouse(std::int16_t x, std::int16_t y, const std::string& action) override;
    bool HandleGameMessage(const std::string& message, bool verifyMode) override;
    bool StopsFirstAtEnd() const override { return true; }
    std::vector<std::shared_ptr<ArcadeCell>> AllCells() override;
    // The ball and the paddle come and go with the bricks.
    std::vector<std::shared_ptr<ArcadeCell>> ShownCells() override { return AllCells(); }
    void ClearCells() override;
    void CheckData() override;

private:
    std::int16_t m_nPlayMode = 1;
    std::shared_ptr<CellObject_BBall> m_ptrBall;
    std::shared_ptr<CellObject_Blinker> m_ptrPaddle;
};
