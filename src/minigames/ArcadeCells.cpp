/*
 * The cells' movement rules. Each Update moves a piece by setting its position through MoveTo,
 * which saturates both coordinates to 16 bits. Bobblers and the ball bounce off the 800×600 field
 * with fixed steps, and the ball's ChangeDirection takes its new steps from the angle between it
 * and what it hit. Shooter enemies sway about their goal and fire through the host, while shots
 * climb or fall from their goal until they leave the field or their life runs out. Every random
 * draw here comes from the host's generator, so a cell without a host skips it.
 */
#include "minigames/ArcadeCells.h"

#include <algorithm>
#include <cmath>

#include "util/Numbers.h"

namespace {

// Degrees per radian and pi as the game's arithmetic takes them.
constexpr double kDegrees = 57.295827908797776;
constexpr double kPi = 3.14159;

std::int16_t Nearest(double value) { return kiv::Saturate16(kiv::RoundHalfEven(value)); }

}  // namespace

// ---- Shared ----

void ArcadeCell::SwitchState() {
    if (m_nSwitchedState == 1) {
        m_nSwitchedState = 0;
        ProcessState("default");
    } else {
        m_nSwitchedState = 1;
        ProcessState("bad");
    }
}

void ArcadeCell::TurnOn(std::int16_t xMax, std::int16_t yMax) {
    m_nXMax = xMax;
    m_nYMax = yMax;
    m_nSwitchedState = 0;
    m_nHitRecently = 0;
    m_inner.TurnOn();
}

void ArcadeCell::UpdateValidMoveArea(kiv::Bitmap* /*binarySurface*/, std::int16_t width,
                                     std::int16_t height) {
    m_nXMax = width;
    m_nYMax = height;
}

void ArcadeCell::MoveTo(int x, int y) {
    Setxpos(kiv::Saturate16(x));
    Setypos(kiv::Saturate16(y));
}

void ArcadeCell::RunSound(const std::string& name) {
    bool ignored = false;
    Interpret("runsound " + name, false, ignored);
}

// Corners are (x, y), (x + w, y), (x, y + h) and (x + w, y + h), summed in int and then saturated.
// The test stops at the first corner accepted.
bool ArcadeCell::AcceptsACorner(IGameObject& tester, IGameObject& corners) {
    const int x = corners.xpos();
    const int y = corners.ypos();
    const int right = x + corners.width();
    const int bottom = y + corners.height();
    return tester.AreWeOnTheObject(kiv::Saturate16(x), kiv::Saturate16(y)) ||
           tester.AreWeOnTheObject(kiv::Saturate16(right), kiv::Saturate16(y)) ||
           tester.AreWeOnTheObject(kiv::Saturate16(x), kiv::Saturate16(bottom)) ||
           tester.AreWeOnTheObject(kiv::Saturate16(right), kiv::Saturate16(bottom));
}

// ---- Bobbler ----

CellObject_Bobbler::CellObject_Bobbler(ArcadeCellHost* host) : ArcadeCell(host) {
    if (m_ptrHost == nullptr) {
        m_nHDisposition = 1;
        m_nVDisposition = 1;
        return;
    }
    kiv::RandomGenerator& random = m_ptrHost->CellRandom();
    // A cell with both steps 0 would never move, so it draws again; the odds of drawing
    // that are 1 in 80 each time, so a few draws are always enough.
    for (int draw = 0; draw < 64 && m_nHDisposition == 0 && m_nVDisposition == 0; ++draw) {
        m_nHDisposition = Nearest(random.Next() * 8.0 - 4.0);
        m_nVDisposition = Nearest(random.Next() * 10.0 - 5.0);
    }
    // If 64 draws all give two zero steps, the cell falls back to one pixel right, so it never
    // starts standing still.
    if (m_nHDisposition == 0 && m_nVDisposition == 0) m_nHDisposition = 1;
}

void CellObject_Bobbler::Update() {
    // Edges are checked before the move, so a cell that reached an edge last tick turns now. Its
    // random drift is replaced for good by ±10 across and ±8 down.
    if (xpos() <= 0) {
        m_nHDisposition = 10;
    } else if (xpos() + width() >= kFieldWidth) {
        m_nHDisposition = -10;
    }
    if (ypos() <= 0) {
        m_nVDisposition = 8;
    } else if (ypos() + height() >= kFieldHeight) {
        m_nVDisposition = -8;
    }
    MoveBy(m_nHDisposition, m_nVDisposition);
}

void CellObject_Bobbler::ChangeDirection() {
    const int h = m_nHDisposition;
    const int v = m_nVDisposition;
    // Worked cases: (10, 8) → (−10, −8); (10, −8) → (10, 8); (−10, −8) → (−10, 8); (−10, 8) → (10,
    // −8). A step pair with h 0 and v below 0 matches no branch and is kept.
    if (h >= 0 && v >= 0) {
        m_nHDisposition = -10;
        m_nVDisposition = -8;
    } else if (v < 0 && h > 0) {
        m_nHDisposition = 10;
        m_nVDisposition = 8;
    } else if (v < 0 && h < 0) {
        m_nHDisposition = -10;
        m_nVDisposition = 8;
    } else if (h <= 0 && v >= 0) {
        m_nHDisposition = 10;
        m_nVDisposition = -8;
    }
}

bool CellObject_Bobbler::DidWeHitCell(IGameObject& co) { return AcceptsACorner(co, *this); }

// ---- Ball ----

void CellObject_BBall::Update() {
    // Only the top and side edges count as a bounce with sound. The bottom edge sets m_bInGutter,
    // which stays set until ResetBall.
    bool bounced = false;
    if (xpos() <= 0) {
        m_nHDisposition = 10;
        bounced = true;
    } else if (xpos() + width() >= kFieldWidth) {
        m_nHDisposition = -10;
        bounced = true;
    }
    if (ypos() <= 0) {
        m_nVDisposition = 10;
        bounced = true;
    } else if (ypos() + height() >= kFieldHeight) {
        m_bInGutter = true;
        m_nVDisposition = -10;
    }
    MoveBy(m_nHDisposition, m_nVDisposition);
    if (bounced) RunSound("bounce");
}

bool CellObject_BBall::DidWeHitCell(IGameObject& co) {
    return AcceptsACorner(co, *this) || AcceptsACorner(*this, co);
}

void CellObject_BBall::ResetBall() {
    m_bInGutter = false;
    m_nHDisposition = 10;
    m_nVDisposition = 10;
    MoveTo(kStartX, kStartY);
}

void CellObject_BBall::ChangeDirection(IGameObject& co, std::int16_t velocityX) {
    // dy is taken as co minus ball, so the angle runs with y upwards. For example, a ball straight
    // right of co gives 0 and a ball straight above gives 90. A ball straight below gives 270,
    // unless co lies lower than 400, when it gives 90.
    const int dx = xpos() - co.xpos();
    const int dy = co.ypos() - ypos();
    double a = 0;
    if (dx != 0) {
        const double t = std::atan(static_cast<double>(dy) / dx) * kDegrees;
        if (t < 0) {
            a = dx >= 0 ? t + 360 : t + 180;
        } else {
            a = dx >= 0 ? t : t + 180;
        }
    } else {
        a = dy < 0 && co.ypos() <= 400 ? 270 : 90;
    }
    // side means the ball is not to the right of co within 45°. Angles from 135 to 225 mean it is
    // to the left.
    const bool side = a > 45 && a < 315;
    const bool paddle = co.ypos() >= 400;
    if (velocityX != 0) {
        // For example, a = 30 gives tan ≈ 0.577, so the vertical step is 6. Clamping holds it
        // within −20 … 20, and a rounded 0 becomes ±1 so the ball never moves flat. On the paddle,
        // 30 then turns into a step of −6 upwards.
        const double s = std::clamp(std::tan(a / 180 * kPi), -2.0, 2.0);
        m_nVDisposition = Nearest(s * 10);
        if (m_nVDisposition == 0) m_nVDisposition = s <= 0 ? -1 : 1;
        m_nHDisposition = 10;
        if (paddle) {
            if (a <= 90) m_nVDisposition = kiv::Saturate16(-m_nVDisposition);
            if (a >= 90) m_nHDisposition = kiv::Saturate16(-m_nHDisposition);
        } else if (!side || (a >= 135 && a < 225)) {
            m_nHDisposition = kiv::Saturate16(-m_nHDisposition);
        }
    } else if (side && a >= 135 && a < 225) {
        m_nHDisposition = kiv::Saturate16(-m_nHDisposition);
    } else {
        m_nVDisposition = kiv::Saturate16(-m_nVDisposition);
    }
    RunSound("bounce");
}

// ---- Bricks and paddle ----

void CellObject_Blinker::Update() {
    if (m_bGoodCell) MoveTo(m_nXGoal, m_nYGoal);
}

// ---- Shooter ----

CellObject_Shooter::CellObject_Shooter(ArcadeCellHost* host) : ArcadeCell(host) {
    if (m_ptrHost != nullptr) m_nSwayStep = Nearest(m_ptrHost->CellRandom().Next() * 2.0 + 3.0);
}

void CellObject_Shooter::TurnOn(std::int16_t xMax, std::int16_t yMax) {
    ArcadeCell::TurnOn(xMax, yMax);
    m_nFireChance = 150;
}

void CellObject_Shooter::Update() {
    // The recent-hit counter runs down here on every tick, including for the player's shooter.
    if (m_nHitRecently > 0) --m_nHitRecently;
    if (m_bGoodCell) {
        MoveTo(m_nXGoal, m_nYGoal);
        return;
    }
    MoveTo(m_nXGoal + m_nSwayOffset, m_nYGoal);
    m_nSwayOffset =
        kiv::Saturate16(m_bSwayRight ? m_nSwayOffset + m_nSwayStep : m_nSwayOffset - m_nSwayStep);
    // With a step of 3 the offset runs 0, 3 … 150 and then back. A step that does not divide 150
    // overshoots before turning, for example 148 → 152.
    if (m_nSwayOffset >= kSwayWidth || m_nSwayOffset <= 0) m_bSwayRight = !m_bSwayRight;
    if (m_ptrHost == nullptr || m_nFireChance <= 0) return;
    // The enemy fires only when the rounded draw is exactly 1, and a FireChance of 0 or less never
    // fires.
    if (Nearest(m_ptrHost->CellRandom().Next() * m_nFireChance) == 1) {
        m_ptrHost->EnemyFire(xpos(), ypos());
    }
}

// ---- Shots ----

void CellObject_Shot::Reset() {
    m_nTravelled = 0;
    m_bGettingDestroyed = false;
    m_nSpeed = 12;
    m_nLife = 100;
    ProcessState("default");
    m_nBottom = kFieldHeight;
}

void CellObject_Shot::SetGettingDestroyed(bool destroyed) {
    m_bGettingDestroyed = destroyed;
    if (destroyed) ProcessState("bad");
    // Life becomes 2 whatever the flag is. Update counts it down only while getting destroyed: 2 →
    // 1 → 0, and the update after that hides the shot and restores 100.
    m_nLife = 2;
}

void CellObject_Shot::Update() {
    if (m_nLife == 0) {
        SetVisible(false);
        m_nLife = 100;
        return;
    }
    if (m_bGettingDestroyed) --m_nLife;
    bool hidden = false;
    if (m_bGoodCell) {
        MoveTo(m_nXGoal, m_nYGoal - m_nTravelled);
        // A player's shot hides once it has climbed past its start height, that is, above y = 0.
        // An enemy's shot hides once it is below m_nBottom. A hidden shot stops advancing.
        hidden = m_nYGoal < m_nTravelled;
    } else {
        MoveTo(m_nXGoal, m_nYGoal + m_nTravelled);
        hidden = m_nBottom < ypos();
    }
    if (hidden) {
        SetVisible(false);
    } else {
        m_nTravelled = kiv::Saturate16(m_nTravelled + m_nSpeed);
    }
}
