#pragma once
// The light-and-matter puzzle board ("puzzle"): a 12 × 8 grid of 48-pixel cells on which a
// puzzle file lays out sources of light and matter, goals, obstacles, blockers, filters and
// factories, and the child adds pipes and mirrors handed out as tool cursors. A 100 ms tick
// moves the light and matter; at a goal whose layers match, the patient and the screen's
// invention are told the puzzle is solved.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObjectKind.h"
#include "engine/PuzzlePieceMemento.h"
#include "engine/Region.h"
#include "gfx/SpriteVertex.h"
#include "minigames/PuzzleFile.h"

class ParticleEffect;

// The callback of every board's update timer: ticks the current puzzle when the id is its
// own, and does nothing otherwise.
void PuzzleTimerProc(std::uint32_t timerId);

class PuzzleObject : public GameObjectKind {
public:
    PuzzleObject();
    ~PuzzleObject() override;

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
    void RefreshDirectX(kiv::GraphicsDevice* device, std::int16_t offsetX,
                        std::int16_t offsetY) override;
    void Release(bool finalRelease) override;
    // The board's own memento, plus one child block per piece the child placed or moved
    // (name, type keyword as state, position, visibility). Readers that do not know these
    // blocks skip them.
    void CreateMemento(GameObjectMemento& memento) override;
    void LoadMemento(GameObjectMemento& memento) override;
    // The inner object's walk, then every problem found in the puzzle and piece files and
    // every piece picture that is not one cell's piece wide.
    void Verify() override;

    // One tick: light and matter move, then meet the pieces they overlap.
    void UpdateGameData();
    // The running update timer, 0 when the tick is stopped.
    std::uint32_t PuzzleUpdateTimerID() const { return m_nPuzzleUpdateTimerID; }

    // Screen position of a column and a row.
    std::int16_t GridToScreenX(std::int16_t column) const;
    std::int16_t GridToScreenY(std::int16_t row) const;
    // The cell under (x, y) becomes the current cell; a point outside every cell leaves it.
    void FindCell(std::int16_t x, std::int16_t y);
    // Loads a piece of that type, named puzzlepiece<n>, with the board as its parent.
    std::shared_ptr<IGameObject> CreatePiece(const std::string& type);
    // Whether the piece data gives that type keyword a look.
    bool IsPieceType(const std::string& type);

    // What the board holds, for its callers and tests.
    const std::vector<std::shared_ptr<IGameObject>>& Pieces() const { return m_ptrPieces; }
    const std::vector<PuzzlePieceMemento>& StartStates() const { return m_ptrStartStates; }
    const std::vector<Region>& Cells() const { return m_ptrCells; }
    const Region* CurrentCell() const { return m_ptrCurrentCell; }
    bool Dragging() const { return m_bDragging; }
    bool Placing() const { return m_bPlacing; }
    IGameObject* HeldPiece() const { return m_ptrHeldPiece.get(); }
    std::size_t RunningEffects() const { return m_ptrEffects.size(); }
    std::int16_t RowsInUse() const { return m_nRows; }
    std::int16_t ColumnsInUse() const { return m_nColumns; }
    // The text after "Puzzle" in the board's name: the invention it shows when solved.
    const std::string& InventionNumber() const { return m_strInventionNumber; }
    const std::vector<PuzzleProblem>& Problems() const { return m_cProblems; }

    static constexpr std::int16_t kCellSize = 48;
    static constexpr std::uint32_t kTickMs = 100;
    // Pictures of pieces are this wide, leaving a margin in their cell.
    static constexpr std::int16_t kPieceSize = 38;
    // How often one piece may be sent on to another cell within one tick; more means pipes
    // pass it round in a circle, and it stops.
    static constexpr int kMaxMovesPerTick = 24;

private:
    enum class Meeting { Continue, EndTick };

    void ReadPuzzle(const std::string& dataFileName);
    void BuildCells();
    void BuildVertices();
    void Problem(const std::string& file, int line, const std::string& what);

    void StartTick();
    void StopTick();
    void ResetPuzzle();
    Meeting Meet(IGameObject& a, IGameObject& b);
    // Light or matter `a` at `goal`: solved when the layers match.
    void ReachGoal(IGameObject& a, IGameObject& goal);
    void PlayPieceEffect(IGameObject& piece);
    // The sound of a piece that cannot go on.
    void PlayBlocked();

    // Index of the cell holding (x, y), or -1.
    int CellAt(int x, int y) const;
    bool CellInUse(const Region& cell) const;
    // Another piece than `except` stands in the cell.
    bool CellTaken(const Region& cell, const IGameObject* except) const;
    // Puts the held piece into the current cell, or back where it came from when the cell
    // is missing, unused or taken.
    void DropHeldPiece();
    void AddStartState(IGameObject& piece);
    void AskQuestion(IGameObject& goal);
    void Notify(const std::string& message);
    IGameObject* FindPiece(const std::string& name) const;
    std::int16_t PieceWidth(IGameObject& piece);

    std::int16_t m_nCellWidth = kCellSize;
    std::int16_t m_nCellHeight = kCellSize;
    std::int16_t m_nOriginX = 0;
    std::int16_t m_nOriginY = 0;
    std::string m_strRows;
    std::string m_strColumns;
    std::int16_t m_nRows = 0;
    std::int16_t m_nColumns = 0;
    std::vector<std::string> m_cHeader;
    std::vector<std::shared_ptr<IGameObject>> m_ptrPieces;
    std::size_t m_nFilePieces = 0;  // the first pieces, from the puzzle file
    std::vector<PuzzlePieceMemento> m_ptrStartStates;
    std::vector<Region> m_ptrCells;
    const Region* m_ptrCurrentCell = nullptr;
    bool m_bDragging = false;
    bool m_bPlacing = false;
    std::shared_ptr<IGameObject> m_ptrHeldPiece;
    std::int16_t m_nHeldFromX = 0;  // where the held piece was taken from
    std::int16_t m_nHeldFromY = 0;
    std::vector<std::unique_ptr<ParticleEffect>> m_ptrEffects;
    bool m_bEffectsActive = false;
    std::uint32_t m_nPuzzleUpdateTimerID = 0;
    bool m_bSolvedReported = false;
    std::int16_t m_nPieceCount = 0;
    std::string m_strInventionNumber;
    std::string m_strPieceDataFile;
    // The Easy puzzle when the board reads the normal one, checked by Verify.
    std::string m_strOtherLevelPuzzle;
    bool m_bPieceDataExists = false;
    // A piece never shown, whose states answer which type keywords have a look.
    std::shared_ptr<IGameObject> m_ptrPieceLook;
    std::vector<PuzzleProblem> m_cProblems;

    std::array<SpriteVertex, 44> m_cGridVertices{};
    std::array<SpriteVertex, 4> m_cAreaVertices{};
};
