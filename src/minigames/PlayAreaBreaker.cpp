/*
 * Runs the breaker game on top of PlayArea: SetUpCells lays out 32 bricks, a ball and a paddle,
 * and each timer tick goes through BreakerTimerProc and UpdateGameData to Tick, which bounces the
 * ball, marks hit bricks and counts down their expiry. The global g_ptrBreakerArea names the one
 * area the timer may tick; MakeCurrent sets it and DropCurrent clears it only while it still
 * points here. m_nPlayMode gates Tick: "replaygame" sets mode 2, and only "restartgame" sets mode
 * 1 again.
 */
#include "minigames/PlayAreaBreaker.h"

#include <algorithm>
#include <vector>

#include "core/Globals.h"
#include "util/DataFiles.h"
#include "util/Numbers.h"
#include "util/TextCompare.h"

namespace {

constexpr const char* kBallData = "balldata.txt";
constexpr const char* kPaddleData = "paddledata.txt";

// Picks a brick's data file by the first divisor that fits, tested from 6 down: 12 gives cell1
// (not cell3), 10 gives cell2, 8 gives cell3, 9 gives cell4, and 7 or 1 gives cell5.
const char* BrickData(int number) {
    if (number % 6 == 0) return "cell1data.txt";
    if (number % 5 == 0) return "cell2data.txt";
    if (number % 4 == 0) return "cell3data.txt";
    if (number % 3 == 0) return "cell4data.txt";
    return "cell5data.txt";
}

}  // namespace

void BreakerTimerProc(std::uint32_t timerId) {
    PlayAreaObject_Bkr* area = g_ptrBreakerArea;
    // Both a zero id and the id of any other area's timer are ignored.
    if (area == nullptr || timerId == 0 || timerId != area->GameUpdateTimerID()) return;
    area->UpdateGameData();
}

PlayAreaObject_Bkr::~PlayAreaObject_Bkr() {
    // Clears the global first, so a later timer call finds no area rather than this one, then
    // detaches the ball and the paddle.
    DropCurrent();
    for (ArcadeCell* cell :
         {static_cast<ArcadeCell*>(m_ptrBall.get()), static_cast<ArcadeCell*>(m_ptrPaddle.get())}) {
        if (cell != nullptr) cell->Detach();
    }
}

void PlayAreaObject_Bkr::MakeCurrent() { g_ptrBreakerArea = this; }

void PlayAreaObject_Bkr::DropCurrent() {
    if (g_ptrBreakerArea == this) g_ptrBreakerArea = nullptr;
}

void PlayAreaObject_Bkr::ResetLives() {
    m_nLives = kStartLives;
    m_nPlayMode = 1;
}

std::int16_t PlayAreaObject_Bkr::BrickX(int i, int a) {
    // The column comes from i modulo a, 50 apart from x 100: with a = 5, brick 7 sits at 2 * 50 +
    // 100 = 200. An a below 1 counts as 1.
    return kiv::Saturate16(static_cast<std::int64_t>(i % std::max(a, 1)) * 50 + 100);
}

std::int16_t PlayAreaObject_Bkr::BrickY(int i, int b) {
    // The row comes from i divided by b (at least 5), rounded half to even, 50 apart: with b = 3,
    // brick 7 gives 7 / 5 = 1.4, row 1, y 50; with b = 6, brick 10 gives about 1.67, row 2, y 100.
    return kiv::Saturate16(kiv::RoundHalfEven(static_cast<double>(i) / std::max(b, 5)) * 50);
}

void PlayAreaObject_Bkr::SetUpCells() {
    int a = RandomNearest(10, 1);
    // Fewer than three columns are replaced by five.
    if (a < 3) a = 5;
    const int b = RandomNearest(9, 1);
    for (int i = 1; i <= kBricks; ++i) {
        auto brick =
            MakeCell<CellObject_Blinker>("cell1", "cell" + std::to_string(i), BrickData(i));
        // A brick that fails to build leaves a gap, since later bricks still take their place from
        // i.
        if (!brick) continue;
        m_ptrCellObjects.push_back(brick);
        brick->Setxpos(BrickX(i, a));
        brick->Setypos(BrickY(i, b));
        brick->SetVisible(true);
        brick->TurnOn(ArcadeCell::kFieldWidth, ArcadeCell::kFieldHeight);
    }
    m_ptrBall = MakeCell<CellObject_BBall>("shot", "shot1", kBallData);
    if (m_ptrBall) {
        m_ptrBall->ResetBall();
        m_ptrBall->TurnOn(ArcadeCell::kFieldWidth, ArcadeCell::kFieldHeight);
    }
    m_ptrPaddle = MakeCell<CellObject_Blinker>("paddle", "paddle1", kPaddleData);
    if (m_ptrPaddle) {
        m_ptrPaddle->SetGoodCell(true);
        // The paddle stands at its goal from the start, so its first update keeps it there.
        m_ptrPaddle->SetGoal(350, kPaddleY);
        m_ptrPaddle->Setxpos(350);
        m_ptrPaddle->Setypos(kPaddleY);
        m_ptrPaddle->TurnOn(ArcadeCell::kFieldWidth, ArcadeCell::kFieldHeight);
    }
    // One brick is enough to play; without the ball, the paddle or any brick the area is flagged
    // unplayable.
    if (!m_ptrBall || !m_ptrPaddle || m_ptrCellObjects.empty()) {
        m_bUnplayable = true;
        Problem("",
                "the ball, the paddle or every brick is missing; the game ends as lost "
                "when started");
    }
}

std::vector<std::shared_ptr<ArcadeCell>> PlayAreaObject_Bkr::AllCells() {
    std::vector<std::shared_ptr<ArcadeCell>> cells = m_ptrCellObjects;
    if (m_ptrBall) cells.push_back(m_ptrBall);
    if (m_ptrPaddle) cells.push_back(m_ptrPaddle);
    return cells;
}

void PlayAreaObject_Bkr::ClearCells() {
    m_ptrCellObjects.clear();
    m_ptrBall.reset();
    m_ptrPaddle.reset();
}

bool PlayAreaObject_Bkr::HandleGameMessage(const std::string& message, bool verifyMode) {
    // replaygame wins when the message holds both words. In verify mode a recognised message only
    // returns true and changes nothing; any other message returns false.
    const bool replay = kiv::ContainsNoCase(message, "replaygame");
    const bool restart = !replay && kiv::ContainsNoCase(message, "restartgame");
    if (!replay && !restart) return false;
    if (verifyMode) return true;
    if (replay) {
        m_nPlayMode = 2;
        Notify("showobj_replay");
    } else {
        m_nPlayMode = 1;
    }
    return true;
}

void PlayAreaObject_Bkr::Tick() {
    // Mode 2 freezes the game until restartgame, and a missing ball or paddle stops every tick.
    if (m_nPlayMode != 1 || !m_ptrBall || !m_ptrPaddle) return;
    // Ending the game drops the ball and paddle; these keep them for the rest of the tick.
    const std::shared_ptr<CellObject_BBall> ball = m_ptrBall;
    const std::shared_ptr<CellObject_Blinker> paddle = m_ptrPaddle;
    bool anyVisible = false;
    // Walks a copy, so a change to m_ptrCellObjects during the calls below cannot disturb the
    // loop.
    for (const auto& brick : std::vector(m_ptrCellObjects)) {
        if (!brick->Visible()) continue;
        anyVisible = true;
        // A brick in state "bad" was hit: it no longer bounces the ball, and it counts ticks until
        // it is hidden once the count passes kExpiryTicks.
        if (brick->CurrentState() == "bad") {
            brick->SetExpiredTicks(kiv::Saturate16(brick->ExpiredTicks() + 1));
            if (brick->ExpiredTicks() > kExpiryTicks) brick->SetVisible(false);
        } else if (ball->DidWeHitCell(*brick)) {
            brick->ProcessState("bad");
            RunSound(*brick, "bounce");
            ball->ChangeDirection(*brick, 1);
            Celebrate(*ball);
        }
    }
    // Hit bricks count as visible until they expire, so the win comes only after the last hit
    // brick is hidden.
    if (!anyVisible) {
        EndGame(true);
        return;
    }
    if (ball->DidWeHitCell(*paddle)) ball->ChangeDirection(*paddle, 1);
    ball->Update();
    paddle->Update();
    if (!ball->DidWeHitTheGutter()) return;
    RunSound(*ball, "hit");
    ball->ResetBall();
    DecrementLife(1);
    if (m_nLives <= 0) {
        EndGame(false);
        return;
    }
    bool ignored = false;
    // With lives left after a lost ball, the area sends itself replaygame so that the game waits
    // for restartgame; the result flag is not read.
    HandleMessage("replaygame", this, false, ignored);
}

void PlayAreaObject_Bkr::Mouse(std::int16_t x, std::int16_t /*y*/, const std::string& action) {
    // Only mouseover moves the paddle, and only sideways: its goal keeps y at kPaddleY whatever
    // the pointer's y.
    if (!kiv::ContainsNoCase(action, "mouseover") || !m_ptrPaddle) return;
    m_ptrPaddle->SetGoal(x, kPaddleY);
}

void PlayAreaObject_Bkr::CheckData() {
    // BrickData of 6, 5, 4, 3 and 1 gives the five brick files, each checked once, along with the
    // ball and paddle files.
    for (const char* file : {BrickData(6), BrickData(5), BrickData(4), BrickData(3), BrickData(1),
                             kBallData, kPaddleData}) {
        const std::string path = CellDataPath(file);
        if (!FileExists(g_strAppPath + path)) {
            Problem(path, "the cell data file is missing; its cells are left out");
        } else {
            VerifyCell<CellObject_Blinker>(path);
        }
    }
}
