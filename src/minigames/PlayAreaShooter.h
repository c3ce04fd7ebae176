#pragma once
// The shooter ("playareashooter"): a formation of enemies sways and fires down; the child
// moves a shooter along the bottom and fires up. Every enemy hit wins the game; the second
// hit on the player loses it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/SplineState.h"
#include "minigames/PlayArea.h"

// The callback of every shooter's update timer: ticks the current shooter when the id is
// its own, and does nothing otherwise.
void ShooterTimerProc(std::uint32_t timerId);

class PlayAreaObject_Shtr : public PlayArea {
public:
    ~PlayAreaObject_Shtr() override;

    static constexpr std::int16_t kStartLives = 2;
    static constexpr int kShots = 10;
    static constexpr std::int16_t kFireCooldown = 5;
    static constexpr std::int16_t kPlayerY = 535;
    static constexpr int kExpiryTicks = 45;
    // The formations, under the program folder.
    static constexpr const char* kFormationFile = "\\info\\shooterdata.txt";

    // The first hidden shot comes down from (x, y); with all ten in flight, none.
    void EnemyFire(std::int16_t x, std::int16_t y) override;

    const std::vector<std::shared_ptr<CellObject_Shooter>>& Enemies() const { return m_ptrEnemies; }
    const std::vector<std::shared_ptr<CellObject_Shot>>& Shots() const { return m_ptrShots; }
    CellObject_Shooter* Player() const { return m_ptrPlayer.get(); }
    const std::vector<std::shared_ptr<ArcadeCell>>& AcceptedCells() const {
        return m_ptrAcceptedCells;
    }
    const std::vector<std::vector<CoordObject>>& Formations() const { return m_ptrFormations; }
    // The formation of this game, from 1; 0 when none.
    std::int16_t Formation() const { return m_nFormation; }
    std::int16_t FireCooldown() const { return m_nFireCooldown; }

protected:
    std::uint32_t TickMs() const override;
    TimerProcFn TimerProc() const override { return ShooterTimerProc; }
    void MakeCurrent() override;
    void DropCurrent() override;
    void ResetLives() override { m_nLives = kStartLives; }
    void SetUpCells() override;
    void Tick() override;
    void Mouse(std::int16_t x, std::int16_t y, const std::string& action) override;
    bool StopsFirstAtEnd() const override { return true; }
    // The shots stay hidden until fired.
    std::vector<std::shared_ptr<ArcadeCell>> ShownCells() override;
    void ClearCells() override;
    bool AcceptCell(const std::shared_ptr<ArcadeCell>& cell) override;
    void CheckData() override;

private:
    // The data files of the cell list, as program-folder paths; empty with a problem when
    // the list is missing or too short.
    std::vector<std::string> ReadCellList();
    void ReadFormations();
    // Counts a hit enemy's or the player's ticks since the hit; hides it after 45.
    static void Expire(ArcadeCell& cell);
    // One shot's tick; false when it ended the game.
    bool ShotTick(CellObject_Shot& shot);

    std::vector<std::shared_ptr<CellObject_Shooter>> m_ptrEnemies;
    std::vector<std::shared_ptr<CellObject_Shot>> m_ptrShots;
    std::shared_ptr<CellObject_Shooter> m_ptrPlayer;
    std::vector<std::shared_ptr<ArcadeCell>> m_ptrAcceptedCells;
    std::vector<std::vector<CoordObject>> m_ptrFormations;
    std::int16_t m_nFormation = 0;
    std::int16_t m_nFireCooldown = kFireCooldown;
};
