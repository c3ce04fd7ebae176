#pragma once
// The bobbler ("playareabobbler"): 30 cells drift and bounce about the screen; the child
// clicks the bad ones and spares the good ones. A wrong click costs a life and brings three
// more bad cells, up to 42 cells in all.

#include <cstdint>
#include <string>

#include "minigames/PlayArea.h"

// The callback of every bobbler's update timer: ticks the current bobbler when the id is its
// own, and does nothing otherwise.
void BobblerTimerProc(std::uint32_t timerId);

class PlayAreaObject_Bob : public PlayArea {
public:
    ~PlayAreaObject_Bob() override;

    static constexpr std::uint32_t kTickMs = 75;
    static constexpr std::int16_t kStartLives = 5;
    static constexpr int kStartCells = 30;
    // No more bad cells are added once this many cells were made.
    static constexpr int kCellLimit = 40;

    // Adds n bad cells, numbered on from the cells made so far.
    void AddBadCells(int n);
    std::int16_t CellsCreated() const { return m_nCellsCreated; }

protected:
    std::uint32_t TickMs() const override { return kTickMs; }
    TimerProcFn TimerProc() const override { return BobblerTimerProc; }
    void MakeCurrent() override;
    void DropCurrent() override;
    void ResetLives() override { m_nLives = kStartLives; }
    void SetUpCells() override;
    void Tick() override;
    void Mouse(std::int16_t x, std::int16_t y, const std::string& action) override;
    void CheckData() override;

private:
    void AddCell(int number, bool good);

    std::int16_t m_nCellsCreated = 0;
};
