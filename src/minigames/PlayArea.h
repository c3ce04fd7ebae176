#pragma once
// What the three arcade play areas share. An area builds its cells when it is turned on,
// keeps them in its own lists and among its children (so they are drawn and hit-tested as
// children), waits stopped until "startgame", runs a tick on its own timer, counts lives,
// and at the end removes its cells and tells its parent "subgame_won" or "subgame_lost".
//
// Bad data never leaves the child stuck: every problem is logged and kept for Verify, and
// an area that cannot build a game that can be played to its end still shows its Play
// button, then ends the game as lost as soon as it is started.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObjectKind.h"
#include "minigames/ArcadeCells.h"
#include "util/Random.h"

// One problem found in the area's files.
struct PlayAreaProblem {
    std::string file;
    std::string what;
};

class PlayArea : public GameObjectKind, public ArcadeCellHost {
public:
    PlayArea() = default;
    ~PlayArea() override;

    void LoadObject(const std::string& objType, const std::string& objName,
                    const std::string& dataFileName, std::int16_t depth, IMessageTarget* parent,
                    std::int16_t& width, std::int16_t& height, const std::string& childrenFile,
                    IGameObject* derivedObject, const std::string& preferences,
                    kiv::Bitmap* drawingSurface) override;
    void TurnOn() override;
    void TurnOff() override;
    void HandleMessage(const std::string& message, IGameObject* sender, bool verifyMode,
                       bool& isValid) override;
    void UpdateGameObject(std::int16_t x, std::int16_t y, const std::string& action) override;
    void Release(bool finalRelease) override;
    // The inner object's walk, then every problem found in the area's files.
    void Verify() override;

    // One tick; nothing while stopped.
    void UpdateGameData();
    // Removes the cells and tells the parent how the game ended.
    virtual void EndGame(bool won);
    void DecrementLife(int amount);

    kiv::RandomGenerator& CellRandom() override { return m_random; }
    void EnemyFire(std::int16_t /*x*/, std::int16_t /*y*/) override {}

    // The running update timer, 0 when none.
    std::uint32_t GameUpdateTimerID() const { return m_nGameUpdateTimerID; }
    bool Stopped() const { return m_bStopped; }
    std::int16_t Lives() const { return m_nLives; }
    void SetLives(std::int16_t lives) { m_nLives = lives; }
    const std::string& Selection() const { return m_strSelection; }
    const std::string& CellListFile() const { return m_strCellListFile; }
    // The cells the game works on, in order.
    const std::vector<std::shared_ptr<ArcadeCell>>& Cells() const { return m_ptrCellObjects; }
    const std::vector<PlayAreaProblem>& Problems() const { return m_cProblems; }
    // Set-up could not build a game that can be played to its end.
    bool Unplayable() const { return m_bUnplayable; }

protected:
    // Per game.
    virtual std::uint32_t TickMs() const = 0;
    using TimerProcFn = void (*)(std::uint32_t);
    virtual TimerProcFn TimerProc() const = 0;
    // Makes this area the current one of its kind; DropCurrent clears the global pointer
    // when it points at this area.
    virtual void MakeCurrent() = 0;
    virtual void DropCurrent() = 0;
    virtual void ResetLives() = 0;
    virtual void SetUpCells() = 0;
    virtual void Tick() = 0;
    // A mouse action while a game runs, at the absolute (x, y).
    virtual void Mouse(std::int16_t x, std::int16_t y, const std::string& action) = 0;
    // Messages of one game only: true when the message is one, acted on unless verifying.
    virtual bool HandleGameMessage(const std::string& /*message*/, bool /*verifyMode*/) {
        return false;
    }
    // Looks for problems in the files set-up reads, without building a game.
    virtual void CheckData() {}
    // The cells "startgame" shows and "stopgame" hides.
    virtual std::vector<std::shared_ptr<ArcadeCell>> ShownCells() { return m_ptrCellObjects; }
    // The breaker and the shooter stop before they remove their cells.
    virtual bool StopsFirstAtEnd() const { return false; }
    // Every cell the area holds, in every list, for the end and release.
    virtual std::vector<std::shared_ptr<ArcadeCell>> AllCells() { return m_ptrCellObjects; }
    virtual void ClearCells() { m_ptrCellObjects.clear(); }
    // "acceptedcell" took `cell` out; true when no cell is left to play with.
    virtual bool AcceptCell(const std::shared_ptr<ArcadeCell>& cell);
    virtual std::shared_ptr<ArcadeCell> FindCell(const std::string& name);

    // Loads a cell from a data file of the parent screen's folder and adds it to the
    // children (which turns it on when the area is on); nullptr, with a problem, when the
    // file is missing or the name taken.
    template <class Cell>
    std::shared_ptr<Cell> MakeCell(const std::string& type, const std::string& name,
                                   const std::string& dataFile) {
        auto cell = std::make_shared<Cell>(this);
        if (!LoadCell(cell, type, name, CellDataPath(dataFile))) return nullptr;
        return cell;
    }
    // As MakeCell, from a program-folder path.
    template <class Cell>
    std::shared_ptr<Cell> MakeCellFrom(const std::string& type, const std::string& name,
                                       const std::string& dataPath) {
        auto cell = std::make_shared<Cell>(this);
        if (!LoadCell(cell, type, name, dataPath)) return nullptr;
        return cell;
    }
    // Verification: a cell loaded from `dataPath` as a game loads one, its states walked,
    // then let go. Cells are made only once a game runs, so without this a fault in their
    // files is first logged in the middle of play. The cell is named by its data file, so
    // that its warnings say which file to look at.
    template <class Cell>
    void VerifyCell(const std::string& dataPath) {
        const std::string& name = dataPath;
        if (auto cell = MakeCellFrom<Cell>("cell", name, dataPath)) {
            cell->Verify();
            cell->Detach();
            m_inner.RemoveChild(name);
        }
    }
    // The program-folder path of a cell data file: in the parent screen's own folder.
    std::string CellDataPath(const std::string& fileName);
    void Problem(const std::string& file, const std::string& what);
    void SeedRandom();
    // nearest(random × scale + offset).
    std::int16_t RandomNearest(double scale, double offset);
    void StopTick();
    void StartGame();
    void StopGame();
    void Notify(const std::string& message);
    static void RunSound(IGameObject& cell, const std::string& name);
    static void Celebrate(IGameObject& cell);
    // Turns each cell off, detaches it and takes it out of the lists and the children; the
    // end of a game takes every other child out too.
    void RemoveAllCells();
    void RemoveCells(bool everyChild);

    std::vector<std::shared_ptr<ArcadeCell>> m_ptrCellObjects;
    std::uint32_t m_nGameUpdateTimerID = 0;
    bool m_bStopped = true;
    std::int16_t m_nLives = 0;
    std::string m_strSelection;
    std::string m_strCellListFile;
    bool m_bUnplayable = false;
    kiv::RandomGenerator m_random;
    std::vector<PlayAreaProblem> m_cProblems;

private:
    bool LoadCell(const std::shared_ptr<ArcadeCell>& cell, const std::string& type,
                  const std::string& name, const std::string& dataPath);
    void ReadCellFile(const std::string& dataFileName);
    void Select(const std::string& message);
    void Accept();
};
