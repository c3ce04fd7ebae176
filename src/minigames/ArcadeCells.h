#pragma once
// The moving pieces of the arcade play areas: the bobbler's cells, the breaker's ball,
// bricks and paddle, and the shooter's enemies, player and shots. Each is a plain object
// (picture, states "default" and "bad", sounds, hit test) that moves by setting its
// position; the play area calls Update once a tick and the members below from its rules.

#include <cstdint>
#include <string>

#include "engine/GameObjectKind.h"
#include "util/Random.h"

// What a cell asks of the play area it belongs to. Not owned: the area detaches its cells
// when it removes them, so a cell outliving its area never calls into it.
class ArcadeCellHost {
public:
    virtual ~ArcadeCellHost() = default;
    // The area's own generator, seeded when its game starts.
    virtual kiv::RandomGenerator& CellRandom() = 0;
    // An enemy fires from (x, y).
    virtual void EnemyFire(std::int16_t x, std::int16_t y) = 0;
};

// Fields and members every cell kind shares.
class ArcadeCell : public GameObjectKind {
public:
    explicit ArcadeCell(ArcadeCellHost* host) : m_ptrHost(host) {}

    // The playing field.
    static constexpr int kFieldWidth = 800;
    static constexpr int kFieldHeight = 600;

    void Detach() { m_ptrHost = nullptr; }

    virtual void SetGoal(std::int16_t x, std::int16_t y) {
        m_nXGoal = x;
        m_nYGoal = y;
    }
    std::int16_t XGoal() const { return m_nXGoal; }
    std::int16_t YGoal() const { return m_nYGoal; }
    void SetXGoal(std::int16_t x) { m_nXGoal = x; }
    void SetYGoal(std::int16_t y) { m_nYGoal = y; }
    void SetGoodCell(bool good) { m_bGoodCell = good; }
    bool IsGoodCell() const { return m_bGoodCell; }
    std::int16_t HitRecently() const { return m_nHitRecently; }
    void SetHitRecently(std::int16_t ticks) { m_nHitRecently = ticks; }
    // 0 or 1, toggled by SwitchState (not the object's state name, CurrentState()).
    std::int16_t SwitchedState() const { return m_nSwitchedState; }
    // 1 -> 0 and state "default"; otherwise -> 1 and state "bad".
    void SwitchState();
    // Ticks since the cell was hit, counted by the play area; 0 while not hit.
    std::int16_t ExpiredTicks() const { return m_nExpiredTicks; }
    void SetExpiredTicks(std::int16_t ticks) { m_nExpiredTicks = ticks; }
    std::int16_t XMax() const { return m_nXMax; }
    std::int16_t YMax() const { return m_nYMax; }

    using GameObjectKind::TurnOn;
    // Stores the move area, clears the switched state and the recent hit, turns on.
    virtual void TurnOn(std::int16_t xMax, std::int16_t yMax);
    void UpdateValidMoveArea(kiv::Bitmap* binarySurface, std::int16_t width, std::int16_t height);

    // One tick of movement.
    virtual void Update() = 0;

protected:
    void MoveTo(int x, int y);
    void MoveBy(int dx, int dy) { MoveTo(xpos() + dx, ypos() + dy); }
    void RunSound(const std::string& name);
    // Whether `tester`'s hit test accepts one of `corners`' four corners.
    static bool AcceptsACorner(IGameObject& tester, IGameObject& corners);

    ArcadeCellHost* m_ptrHost;  // not owned
    std::int16_t m_nXGoal = 0;
    std::int16_t m_nYGoal = 0;
    bool m_bGoodCell = false;
    std::int16_t m_nXMax = 0;
    std::int16_t m_nYMax = 0;
    std::int16_t m_nSwitchedState = 0;
    std::int16_t m_nHitRecently = 0;
    std::int16_t m_nExpiredTicks = 0;
};

// A bobbler cell: drifts at random steps until it first touches an edge, then bounces at
// 10 and 8 pixels a tick.
class CellObject_Bobbler : public ArcadeCell {
public:
    explicit CellObject_Bobbler(ArcadeCellHost* host);

    void Update() override;
    // Turns the steps round (a cell that met another).
    void ChangeDirection();
    // Whether `co`'s hit test accepts one of this cell's corners.
    bool DidWeHitCell(IGameObject& co);
    std::int16_t GetHDisposition() const { return m_nHDisposition; }
    std::int16_t GetVDisposition() const { return m_nVDisposition; }
    void SetHDisposition(std::int16_t h) { m_nHDisposition = h; }
    void SetVDisposition(std::int16_t v) { m_nVDisposition = v; }
    void ResetBall() {}

private:
    std::int16_t m_nHDisposition = 0;
    std::int16_t m_nVDisposition = 0;
};

// The breaker's ball.
class CellObject_BBall : public ArcadeCell {
public:
    explicit CellObject_BBall(ArcadeCellHost* host) : ArcadeCell(host) {}

    static constexpr std::int16_t kStartX = 300;
    static constexpr std::int16_t kStartY = 300;

    void Update() override;
    // Bounces off `co` by the angle between the two.
    void ChangeDirection(IGameObject& co, std::int16_t velocityX);
    // Either hit test accepts one of the other's corners.
    bool DidWeHitCell(IGameObject& co);
    bool DidWeHitTheGutter() const { return m_bInGutter; }
    // Back to the start place and steps, out of the gutter.
    void ResetBall();
    std::int16_t GetHDisposition() const { return m_nHDisposition; }
    std::int16_t GetVDisposition() const { return m_nVDisposition; }
    void SetHDisposition(std::int16_t h) { m_nHDisposition = h; }
    void SetVDisposition(std::int16_t v) { m_nVDisposition = v; }

private:
    std::int16_t m_nHDisposition = 10;
    std::int16_t m_nVDisposition = 10;
    bool m_bInGutter = false;
};

// A breaker brick, or the paddle (a good cell, which jumps to its goal).
class CellObject_Blinker : public ArcadeCell {
public:
    explicit CellObject_Blinker(ArcadeCellHost* host) : ArcadeCell(host) {}
    void Update() override;
};

// A shooter enemy, which sways about its goal and now and then fires, or the player's
// shooter (a good cell, which jumps to its goal).
class CellObject_Shooter : public ArcadeCell {
public:
    explicit CellObject_Shooter(ArcadeCellHost* host);

    static constexpr std::int16_t kSwayWidth = 150;

    using ArcadeCell::TurnOn;
    void TurnOn(std::int16_t xMax, std::int16_t yMax) override;
    void Update() override;
    std::int16_t SwayOffset() const { return m_nSwayOffset; }
    std::int16_t SwayStep() const { return m_nSwayStep; }
    void SetSwayStep(std::int16_t step) { m_nSwayStep = step; }
    std::int16_t FireChance() const { return m_nFireChance; }
    // 0 stops the enemy firing.
    void SetFireChance(std::int16_t chance) { m_nFireChance = chance; }

private:
    std::int16_t m_nSwayOffset = 0;
    std::int16_t m_nSwayStep = 3;
    bool m_bSwayRight = true;
    std::int16_t m_nFireChance = 150;
};

// One of the shooter's shots: the player's going up, or an enemy's coming down.
class CellObject_Shot : public ArcadeCell {
public:
    explicit CellObject_Shot(ArcadeCellHost* host) : ArcadeCell(host) { Reset(); }

    // The shot's column and start height.
    void SetGoal(std::int16_t x, std::int16_t y) override { ArcadeCell::SetGoal(x, y); }
    // Ready to fly from its start again.
    void Reset();
    bool GettingDestroyed() const { return m_bGettingDestroyed; }
    // A shot that hit something turns "bad" and lives two more updates.
    void SetGettingDestroyed(bool destroyed);
    void Update() override;
    std::int16_t Travelled() const { return m_nTravelled; }
    std::int16_t Life() const { return m_nLife; }

private:
    std::int16_t m_nTravelled = 0;
    std::int16_t m_nSpeed = 12;
    std::int16_t m_nLife = 100;
    std::int16_t m_nBottom = ArcadeCell::kFieldHeight;
    bool m_bGettingDestroyed = false;
};
