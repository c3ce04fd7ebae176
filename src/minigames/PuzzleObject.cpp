/*
 * Runs a grid puzzle board on top of an inner game object (m_inner), which gets loading, drawing,
 * messages, mouse input and saving before or after the board's own work. LoadObject reads the
 * puzzle file named on the data file's sixth line through ReadPuzzleFile, creates one piece per
 * block with CreatePiece and keeps each block's record in m_ptrStartStates for ResetPuzzle.
 * UpdateGameObject moves the board between idle, placing a tool's piece and dragging a held piece,
 * using m_bPlacing, m_bDragging, m_ptrHeldPiece and the cell under the pointer. A "startpuzzle"
 * message starts a timer whose callback reaches the board through g_ptrCurrentPuzzle, so only one
 * board ticks at a time. Each tick moves the light and matter pieces and resolves what they meet
 * until a goal, an obstacle or the edge of the grid in use stops them.
 */
#include "minigames/PuzzleObject.h"

#include <algorithm>

#include "core/Globals.h"
#include "engine/AnimationFrame.h"
#include "engine/AnimationState.h"
#include "engine/GameObjectMemento.h"
#include "engine/ObjState.h"
#include "gfx/Graphics.h"
#include "gfx/ParticleEffects.h"
#include "minigames/MasterPuzzlePiece.h"
#include "platform/AudioServices.h"
#include "platform/Timers.h"
#include "util/DataFiles.h"
#include "util/Numbers.h"
#include "util/StringFunctions.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

namespace {

using kiv::ContainsNoCase;
using kiv::EqualsNoCase;

constexpr const char* kPieceDataFile = "\\Info\\GlobalReferences\\puzzlepieces\\piecedata.txt";
constexpr const char* kPiecePrefix = "puzzlepiece";
constexpr std::uint32_t kGridColor = 0xFF000000;
constexpr std::uint32_t kAreaColor = 0x6F0000FF;
constexpr std::uint32_t kHighlightColor = 0xAFFF0000;

// Every log line from this board goes to the "General" channel at level 10, the same channel
// Verify writes its warnings to.
void Log(const std::string& text) { LogEvent(text, 10, "General"); }

// Light and matter are what moves on the board.
bool IsMover(const std::string& type) {
    // A case-insensitive substring test, so any type keyword that contains either word counts as a
    // mover, whatever else it contains.
    return ContainsNoCase(type, "light") || ContainsNoCase(type, "matter");
}

SpriteVertex Vertex(float x, float y, std::uint32_t color) {
    return SpriteVertex{x, y, 0.0f, 1.0f, color, 0.0f, 0.0f};
}

// The type keyword a tool cursor's action names: "lpipecursormouseclick" -> "lpipe".
std::string ToolType(const std::string& action, const char* mouseWord) {
    // Removes the mouse word first and then "cursor", so "lpipecursormouseover" with "mouseover"
    // also gives "lpipe". An action without either word keeps that part, and IsPieceType then
    // rejects it.
    return SF_remove(SF_remove(action, mouseWord), "cursor");
}

std::vector<std::string> LayerNames(const PuzzlePieceMemento& record) {
    // Names are lowercased so that both layer comparisons ignore case.
    std::vector<std::string> names;
    for (const variable& layer : record.m_ptrLayers)
        names.push_back(kiv::ToLowerAscii(layer.m_strName));
    return names;
}

bool LayersMatchInOrder(const PuzzlePieceMemento& a, const PuzzlePieceMemento& b) {
    // Order and count both matter: the layers ["red","blue"] do not match ["blue","red"], and they
    // do not match ["red"].
    return LayerNames(a) == LayerNames(b);
}

// As multisets: each layer the goal asks for is matched by one the piece carries.
bool LayersMatchAnyOrder(const PuzzlePieceMemento& a, const PuzzlePieceMemento& b) {
    std::vector<std::string> carried = LayerNames(a);
    std::vector<std::string> asked = LayerNames(b);
    // Sorting both copies turns the comparison into a multiset test, so duplicates count.
    // ["a","b","a"] matches ["a","a","b"] but does not match ["a","b"].
    std::sort(carried.begin(), carried.end());
    std::sort(asked.begin(), asked.end());
    return carried == asked;
}

}  // namespace

void PuzzleTimerProc(std::uint32_t timerId) {
    PuzzleObject* puzzle = g_ptrCurrentPuzzle;
    // The timer callback carries no board, so it uses the global. An id of 0, or the id of a timer
    // that belongs to a board that is no longer current, is ignored. That includes a timer
    // StartTick replaced and the still-running timer of another board after this one started.
    if (puzzle == nullptr || timerId == 0 || timerId != puzzle->PuzzleUpdateTimerID()) return;
    puzzle->UpdateGameData();
}

// Cells are built here from the members' starting origin. LoadObject builds them again after
// ReadPuzzle sets the origin.
PuzzleObject::PuzzleObject() { BuildCells(); }

PuzzleObject::~PuzzleObject() {
    // The timer is stopped and the global is cleared, so a late callback cannot reach a destroyed
    // board.
    StopTick();
    if (g_ptrCurrentPuzzle == this) g_ptrCurrentPuzzle = nullptr;
}

// ---- Loading ----

void PuzzleObject::LoadObject(const std::string& objType, const std::string& objName,
                              const std::string& dataFileName, std::int16_t depth,
                              IMessageTarget* parent, std::int16_t& width, std::int16_t& height,
                              const std::string& childrenFile, IGameObject* derivedObject,
                              const std::string& preferences, kiv::Bitmap* drawingSurface) {
    // The inner object loads first. The board's own reading below works from the object name and
    // the data file after that.
    m_inner.LoadObject(objType, objName, dataFileName, depth, parent, width, height, childrenFile,
                       derivedObject, preferences, drawingSurface);

    const std::string name = ObjectName();
    // The number after the first "puzzle" in the name becomes the invention number that
    // ReachGoal's notifications name. "Puzzle3" gives "3", and "Puzzle2.5" gives "2", because
    // RoundHalfEven rounds to the even neighbour.
    const std::size_t at = kiv::FindNoCase(name, "puzzle");
    double number = 0;
    if (at != std::string::npos && kiv::ParseDecimal(name.substr(at + 6), number)) {
        m_strInventionNumber = std::to_string(kiv::RoundHalfEven(number));
    } else {
        Problem("", 0,
                "the board's name " + name +
                    " has no number after \"Puzzle\", so it names no invention to show");
    }

    m_strPieceDataFile = g_strAppPath + kPieceDataFile;
    // ReadPuzzle sets the origin to 75,90, so the cells have to be rebuilt after it returns.
    ReadPuzzle(dataFileName);
    BuildCells();
}

// The sixth line of the object's data file names the puzzle file. "nothing" or "unused" on that
// line means the board has no puzzle, and no problem is recorded.
void PuzzleObject::ReadPuzzle(const std::string& dataFileName) {
    // The inner object has already said so when the data file is missing.
    if (!FileExists(dataFileName)) return;
    TextStream data = OpenTextStream(dataFileName, ForReading, false);
    std::string line;
    // Reads exactly six lines. Only the last one read is kept in line.
    for (int i = 0; i < 6; ++i) {
        if (data.AtEndOfStream()) {
            Problem(SF_remove(dataFileName, g_strAppPath), 0,
                    "the data file has no sixth line naming the puzzle file");
            return;
        }
        line = data.ReadLine();
    }
    if (EqualsNoCase(line, "nothing") || EqualsNoCase(line, "unused")) return;

    // The easy file's path is the normal path with "Info" replaced by "InfoEasy". It is used only
    // when the difficulty is Easy and the file exists; otherwise the normal file is used and the
    // fallback is logged.
    line = SF_replace(line, "<objectname>", ObjectName());
    std::string path = g_strAppPath + LoadCurrentDirectory(line);
    const std::string easy =
        g_strAppPath + LoadCurrentDirectory(SF_replace(line, "Info", "InfoEasy"));
    if (EqualsNoCase(g_strDifficulty, "Easy")) {
        if (FileExists(easy)) {
            path = easy;
        } else {
            Log(ObjectName() + ": there is no easy puzzle " + SF_remove(easy, g_strAppPath) +
                "; the puzzle " + SF_remove(path, g_strAppPath) + " is used");
        }
    }
    const std::string shown = SF_remove(path, g_strAppPath);
    // The other level's file, for the verification walk, which plays one level only.
    m_strOtherLevelPuzzle = path == easy ? std::string() : easy;

    // The same fixed origin is passed again in Verify when it reads the other level's file.
    m_nOriginX = 75;
    m_nOriginY = 90;
    if (!FileExists(path)) {
        Problem(shown, 0, "the puzzle file is missing; the board has no pieces");
        return;
    }
    // When the piece data file is missing, the type check below accepts every keyword. The blocks
    // are still read and checked for problems, but the return after the clamps leaves the board
    // without pieces.
    m_bPieceDataExists = FileExists(m_strPieceDataFile);
    if (!m_bPieceDataExists) {
        Problem(SF_remove(m_strPieceDataFile, g_strAppPath), 0,
                "the piece data file is missing; the board has no pieces");
    }
    TextStream stream = OpenTextStream(path, ForReading, false);
    PuzzleFileContents contents = ReadPuzzleFile(
        stream, shown, m_nOriginX, m_nOriginY,
        [this](const std::string& type) { return !m_bPieceDataExists || IsPieceType(type); });
    // The reader's problems are recorded and logged now. Verify repeats them as warnings.
    for (const PuzzleProblem& problem : contents.problems) {
        Problem(problem.file, problem.line, problem.what);
    }
    m_cHeader = contents.header;
    if (m_cHeader.size() > 3) {
        m_strRows = m_cHeader[2];
        m_strColumns = m_cHeader[3];
    }
    // File counts are clamped to the grid: 10 rows become 8, and a negative count becomes 0.
    // CellInUse, the drawn area and the tick's edge test all use these values.
    m_nRows = std::clamp<std::int16_t>(contents.rows, 0, kPuzzleRows);
    m_nColumns = std::clamp<std::int16_t>(contents.columns, 0, kPuzzleColumns);
    if (!m_bPieceDataExists) return;

    for (PuzzlePieceDefinition& definition : contents.pieces) {
        // The record takes the piece's generated name, so ResetPuzzle can find the piece's start
        // state by name. The record is pushed by value, so later changes the piece makes to its
        // own record leave the start state untouched.
        std::shared_ptr<IGameObject> piece = CreatePiece(definition.record.m_strType);
        definition.record.m_strName = piece->ObjectName();
        piece->Setxpos(GridToScreenX(definition.record.m_nGridPosX));
        piece->Setypos(GridToScreenY(definition.record.m_nGridPosY));
        m_ptrPieces.push_back(piece);
        m_ptrStartStates.push_back(definition.record);
        piece->SetPuzzlePieceInfo(definition.record);
    }
    // Pieces from the file come first in m_ptrPieces. Placed and restored pieces are appended
    // after them, and CreateMemento relies on that split.
    m_nFilePieces = m_ptrPieces.size();
}

// Each problem is both kept for Verify and logged at once, with file and line prefixes only when
// present.
void PuzzleObject::Problem(const std::string& file, int line, const std::string& what) {
    m_cProblems.push_back({file, line, what});
    std::string where = file.empty() ? std::string() : file;
    if (line > 0) where += " line " + std::to_string(line);
    Log(ObjectName() + ": " + (where.empty() ? "" : where + ": ") + what);
}

// An empty type and "nothing" are never piece types. Every other keyword is a type when the one
// shared look object, loaded from the piece data file on first need, has a state of that name.
bool PuzzleObject::IsPieceType(const std::string& type) {
    if (type.empty() || EqualsNoCase(type, "nothing")) return false;
    if (!m_ptrPieceLook) {
        // Nothing is cached when the piece data file is missing, so every call checks for the file
        // again.
        if (!FileExists(m_strPieceDataFile)) return false;
        auto look = std::make_shared<MasterPuzzlePiece>();
        std::int16_t width = 300;
        std::int16_t height = 300;
        look->LoadObject("puzzlepiece", "puzzlepiecelook", m_strPieceDataFile, 1, nullptr, width,
                         height, "nothing", look.get(), "unused", DrawingSurface());
        m_ptrPieceLook = look;
    }
    return m_ptrPieceLook->QueryObjState(type) != nullptr;
}

std::shared_ptr<IGameObject> PuzzleObject::CreatePiece(const std::string& type) {
    // Pieces are numbered from 1 in creation order: puzzlepiece1, puzzlepiece2 and so on.
    // LoadMemento raises the count before rebuilding a saved piece.
    m_nPieceCount = kiv::Saturate16(m_nPieceCount + 1);
    auto piece = std::make_shared<MasterPuzzlePiece>();
    std::int16_t width = 300;
    std::int16_t height = 300;
    piece->LoadObject(type, kPiecePrefix + std::to_string(m_nPieceCount), m_strPieceDataFile, 1,
                      this, width, height, "nothing", piece.get(), "unused", DrawingSurface());
    // A type with no state is reported, but the piece is still made, given its state and returned.
    if (piece->QueryObjState(type) == nullptr) {
        Problem(SF_remove(m_strPieceDataFile, g_strAppPath), 0,
                "no state for the piece type '" + type + "'; the piece has no picture");
    }
    piece->ProcessState(type);
    return piece;
}

// Column c starts one cell right of the origin: with origin x 75 and cell width w, column 0 spans
// 75+w to 75+2w. Rows start at the origin's y. A cell's index is row*12+column.
void PuzzleObject::BuildCells() {
    m_ptrCells.assign(kPuzzleColumns * kPuzzleRows, Region());
    for (int i = 0; i < kPuzzleColumns * kPuzzleRows; ++i) {
        const int c = i % kPuzzleColumns;
        const int r = i / kPuzzleColumns;
        Region& cell = m_ptrCells[i];
        cell.SetX1(kiv::Saturate16(m_nOriginX + m_nCellWidth * (c + 1)));
        cell.SetX2(kiv::Saturate16(cell.X1() + m_nCellWidth));
        cell.SetY1(kiv::Saturate16(m_nOriginY + r * m_nCellHeight));
        cell.SetY2(kiv::Saturate16(cell.Y1() + m_nCellHeight));
    }
    // Reassigning the vector invalidates the old cell pointer, so it is cleared.
    m_ptrCurrentCell = nullptr;
}

std::int16_t PuzzleObject::GridToScreenX(std::int16_t column) const {
    // Gives a cell's X1 for a column, matching BuildCells: column 2 maps to origin x + 3*cell
    // width.
    return kiv::Saturate16(m_nOriginX + (column + 1) * m_nCellWidth);
}

std::int16_t PuzzleObject::GridToScreenY(std::int16_t row) const {
    return kiv::Saturate16(m_nOriginY + row * m_nCellHeight);
}

void PuzzleObject::FindCell(std::int16_t x, std::int16_t y) {
    // The last cell holding the point wins. When no cell holds it, the previous current cell is
    // kept, so a drop still aims at the last cell the pointer crossed.
    for (const Region& cell : m_ptrCells) {
        if (cell.AreWeInRegion(x, y)) m_ptrCurrentCell = &cell;
    }
}

// First cell holding the point, or -1 when the point lies off the grid.
int PuzzleObject::CellAt(int x, int y) const {
    for (std::size_t i = 0; i < m_ptrCells.size(); ++i) {
        if (m_ptrCells[i].AreWeInRegion(x, y)) return static_cast<int>(i);
    }
    return -1;
}

bool PuzzleObject::CellInUse(const Region& cell) const {
    // The cell must be an element of m_ptrCells, because its index is found from its address. For
    // example, index 25 is column 1, row 2, which is in use only when m_nColumns > 1 and m_nRows >
    // 2.
    const int index = static_cast<int>(&cell - m_ptrCells.data());
    return index >= 0 && index % kPuzzleColumns < m_nColumns && index / kPuzzleColumns < m_nRows;
}

// A cell counts as taken when any piece's top-left point lies inside it. except lets a dragged
// piece ignore itself.
bool PuzzleObject::CellTaken(const Region& cell, const IGameObject* except) const {
    for (const auto& piece : m_ptrPieces) {
        if (piece.get() == except) continue;
        if (cell.AreWeInRegion(piece->xpos(), piece->ypos())) return true;
    }
    return false;
}

// ---- On and off ----

void PuzzleObject::BuildVertices() {
    const float ox = m_nOriginX;
    const float oy = m_nOriginY;
    const float cell = kCellSize;
    std::size_t v = 0;
    // Thirteen vertical lines at origin x + k*cell, for k from 1 to 13, bound all 12 columns. With
    // the nine horizontal lines below they make 22 lines (44 vertices), the count RefreshDirectX
    // draws. The full grid is drawn whatever the counts in use.
    for (int k = 1; k <= 13; ++k) {
        m_cGridVertices[v++] = Vertex(ox + k * cell, oy, kGridColor);
        m_cGridVertices[v++] = Vertex(ox + k * cell, oy + kPuzzleRows * cell, kGridColor);
    }
    for (int k = 0; k <= 8; ++k) {
        m_cGridVertices[v++] = Vertex(ox + cell, oy + k * cell, kGridColor);
        m_cGridVertices[v++] = Vertex(ox + cell + kPuzzleColumns * cell, oy + k * cell, kGridColor);
    }
    // The shaded area covers only the rows and columns in use: with 5 columns, right is origin x +
    // 6*cell. A count of 0 gives a zero-width or zero-height strip.
    const float left = ox + cell;
    const float right = ox + (m_nColumns + 1) * cell;
    const float top = oy;
    const float bottom = oy + m_nRows * cell;
    m_cAreaVertices = {Vertex(left, bottom, kAreaColor), Vertex(left, top, kAreaColor),
                       Vertex(right, bottom, kAreaColor), Vertex(right, top, kAreaColor)};
}

// The drag state and the solved flag are reset here. The vertices are rebuilt because the counts
// in use may have changed since the last load.
void PuzzleObject::TurnOn() {
    m_inner.TurnOn();
    for (const auto& piece : m_ptrPieces) piece->TurnOn();
    m_bDragging = false;
    BuildVertices();
    m_bSolvedReported = false;
    // Each goal plays its question only on a visible board outside a content check.
    if (Visible() && !g_bVerifying) {
        for (const auto& piece : m_ptrPieces) {
            if (EqualsNoCase(piece->ObjectType(), "goal")) AskQuestion(*piece);
        }
    }
}

void PuzzleObject::TurnOff() {
    // Pieces go off before the timer stops, and the inner object goes off last.
    for (const auto& piece : m_ptrPieces) piece->TurnOff();
    StopTick();
    m_inner.TurnOff();
}

void PuzzleObject::Release(bool finalRelease) {
    // The timer is stopped before pieces are cleared, so no tick runs over a list being emptied.
    // The shared look object is released too, and IsPieceType reloads it on next need.
    StopTick();
    m_ptrHeldPiece.reset();
    m_bDragging = false;
    for (const auto& piece : m_ptrPieces) piece->Release(false);
    m_ptrPieces.clear();
    m_ptrEffects.clear();
    m_bEffectsActive = false;
    if (m_ptrPieceLook) m_ptrPieceLook->Release(false);
    m_ptrPieceLook.reset();
    m_inner.Release(finalRelease);
}

void PuzzleObject::AskQuestion(IGameObject& goal) {
    bool ignored = false;
    goal.Interpret("runsound <puzzlestate>", false, ignored);
}

// ---- Messages ----

void PuzzleObject::HandleMessage(const std::string& message, IGameObject* sender, bool verifyMode,
                                 bool& isValid) {
    // Keywords are found as substrings, so one message may carry several. They are applied as
    // start, then stop, then reset. A message with both "startpuzzle" and "resetpuzzle" ends with
    // the timer stopped, because ResetPuzzle stops it.
    const bool start = ContainsNoCase(message, "startpuzzle");
    const bool stop = ContainsNoCase(message, "stoppuzzle");
    const bool reset = ContainsNoCase(message, "resetpuzzle");
    if (!start && !stop && !reset) {
        m_inner.HandleMessage(message, sender, verifyMode, isValid);
        return;
    }
    // Checking content must not set a board running.
    if (verifyMode) {
        isValid = true;
        return;
    }
    // A hidden board waits its turn: a room may keep several and show one at a time.
    if (start && Visible() && !g_bVerifying) StartTick();
    if (stop) StopTick();
    if (reset) ResetPuzzle();
}

void PuzzleObject::StartTick() {
    // Only this board's own old timer is killed. Setting the global before SetTimer means the
    // first callback already finds this board.
    if (m_nPuzzleUpdateTimerID != 0) kiv::CurrentTimers().KillTimer(m_nPuzzleUpdateTimerID);
    m_nPuzzleUpdateTimerID = 0;
    g_ptrCurrentPuzzle = this;
    m_nPuzzleUpdateTimerID = kiv::CurrentTimers().SetTimer(kTickMs, PuzzleTimerProc);
}

void PuzzleObject::StopTick() {
    if (m_nPuzzleUpdateTimerID != 0) {
        kiv::CurrentTimers().KillTimer(m_nPuzzleUpdateTimerID);
        m_nPuzzleUpdateTimerID = 0;
    }
    // The global is cleared only when it names this board, so stopping a hidden board leaves
    // another board's tick running.
    if (g_ptrCurrentPuzzle == this) g_ptrCurrentPuzzle = nullptr;
}

void PuzzleObject::ResetPuzzle() {
    StopTick();
    for (const auto& piece : m_ptrPieces) {
        // Only movers return to their start. Fixed pieces stay where the player put them.
        if (!IsMover(piece->ObjectType())) continue;
        PuzzlePieceMemento* record = piece->PuzzlePieceInfo();
        if (record == nullptr) continue;
        for (const PuzzlePieceMemento& start : m_ptrStartStates) {
            if (!EqualsNoCase(start.m_strName, record->m_strName)) continue;
            // start is const, so CopyVal writes the start record into the piece's live record,
            // restoring velocity, state and layers before the piece is put back on its start cell.
            start.CopyVal(*record);
            piece->Setxpos(GridToScreenX(start.m_nGridPosX));
            piece->Setypos(GridToScreenY(start.m_nGridPosY));
            break;
        }
    }
    m_ptrCurrentCell = nullptr;
    m_ptrHeldPiece.reset();
    m_bDragging = false;
    m_bPlacing = false;
}

void PuzzleObject::Notify(const std::string& message) {
    bool ignored = false;
    m_inner.NotifyParent(message, false, ignored);
}

// ---- Mouse ----

void PuzzleObject::UpdateGameObject(std::int16_t x, std::int16_t y, const std::string& action) {
    // The cell under the pointer is tracked on every action, so drops and the highlight follow the
    // pointer even while the inner object handles the action.
    FindCell(x, y);
    const bool over = ContainsNoCase(action, "mouseover");
    const bool click = ContainsNoCase(action, "mouseclick");
    const bool book = ContainsNoCase(action, "medicalbook");
    const bool hand = ContainsNoCase(action, "hand");

    // While dragging, the held piece's top-left follows the pointer, and the inner object sees no
    // mouse-over.
    if (m_bDragging && over) {
        if (m_ptrHeldPiece) {
            m_ptrHeldPiece->Setxpos(x);
            m_ptrHeldPiece->Setypos(y);
        }
        return;
    }
    if (!m_bDragging && !m_bPlacing && click && book) {
        // A copy of the list is walked, so pieces added or removed while the messages are handled
        // cannot disturb the loop. Every piece under the pointer sends its own info message.
        for (const auto& piece : std::vector(m_ptrPieces)) {
            if (!piece->AreWeOnTheObject(x, y)) continue;
            bool ignored = false;
            m_inner.HandleMessage("cursor_hand", nullptr, false, ignored);
            m_inner.HandleMessage("toobj_doctor_runstate_info" + piece->ObjectType(), nullptr,
                                  false, ignored);
        }
        return;
    }
    if (!m_bDragging && over) {
        // Only a piece tool places; the hand, the book and any other tool pass over the
        // board as over any object, and the cell is not lit for them.
        m_bPlacing = !book && !hand && IsPieceType(ToolType(action, "mouseover"));
        if (m_bPlacing) return;
    } else if (!m_bDragging && !m_bPlacing && click) {
        std::shared_ptr<IGameObject> taken;
        for (const auto& piece : m_ptrPieces) {
            if (!piece->AreWeOnTheObject(x, y)) continue;
            if (hand && EqualsNoCase(piece->ObjectType(), "goal")) AskQuestion(*piece);
            const PuzzlePieceMemento* record = piece->PuzzlePieceInfo();
            if (record != nullptr && record->m_bMovable) taken = piece;
        }
        if (taken) {
            m_ptrHeldPiece = taken;
            m_nHeldFromX = taken->xpos();
            m_nHeldFromY = taken->ypos();
            m_bDragging = true;
        }
        return;
    } else if (m_bPlacing && click) {
        const std::string type = ToolType(action, "mouseclick");
        const int cell = CellAt(x, y);
        // CellAt, CellInUse and CellTaken together ensure the new piece lands on a free cell in
        // use. Dropping it at once snaps it to the current cell that FindCell set for this same
        // point.
        if (cell >= 0 && CellInUse(m_ptrCells[cell]) && !CellTaken(m_ptrCells[cell], nullptr) &&
            IsPieceType(type)) {
            std::shared_ptr<IGameObject> piece = CreatePiece(type);
            piece->SetVisible(true);
            piece->TurnOn();
            m_ptrPieces.push_back(piece);
            m_ptrHeldPiece = piece;
            m_nHeldFromX = piece->xpos();
            m_nHeldFromY = piece->ypos();
            DropHeldPiece();
            // The placed piece gets a start state, so it becomes movable and is saved by
            // CreateMemento.
            AddStartState(*piece);
            m_bPlacing = false;
            bool ignored = false;
            m_inner.HandleMessage("removeobj_currenttool", nullptr, false, ignored);
            return;
        }
        // Not a piece, or nowhere to put one: the tool stays in hand and the click goes on.
        m_bPlacing = false;
    } else if (m_bDragging && click) {
        // A second click drops the held piece. The drop itself clears m_bDragging and m_bPlacing.
        DropHeldPiece();
        m_bDragging = false;
        return;
    }
    m_inner.UpdateGameObject(x, y, action);
}

void PuzzleObject::DropHeldPiece() {
    if (!m_ptrHeldPiece) return;
    const Region* cell = m_ptrCurrentCell;
    // The piece snaps to the current cell's top-left when that cell is in use and free of other
    // pieces. Otherwise it goes back to where it was picked up or placed.
    if (cell != nullptr && CellInUse(*cell) && !CellTaken(*cell, m_ptrHeldPiece.get())) {
        m_ptrHeldPiece->Setxpos(cell->X1());
        m_ptrHeldPiece->Setypos(cell->Y1());
    } else {
        m_ptrHeldPiece->Setxpos(m_nHeldFromX);
        m_ptrHeldPiece->Setypos(m_nHeldFromY);
    }
    m_bDragging = false;
    m_bPlacing = false;
    m_ptrHeldPiece.reset();
}

// Gives a placed or rebuilt piece a movable record at its current position. The record's screen
// and grid fields both take the piece's screen position, and every other field keeps its default.
void PuzzleObject::AddStartState(IGameObject& piece) {
    PuzzlePieceMemento record;
    record.m_strName = piece.ObjectName();
    record.m_strType = piece.ObjectType();
    record.m_bMovable = true;
    record.m_nXPos = piece.xpos();
    record.m_nGridPosX = piece.xpos();
    record.m_nYPos = piece.ypos();
    record.m_nGridPosY = piece.ypos();
    record.m_bVisible = true;
    m_ptrStartStates.push_back(record);
    piece.SetPuzzlePieceInfo(record);
}

// ---- The tick ----

void PuzzleObject::UpdateGameData() {
    // Works on a copy, so changes made to m_ptrPieces during the tick do not disturb these loops.
    // A tick has three steps: all movers advance by their velocity, the first moving piece off the
    // grid stops the tick, and then meetings are resolved.
    const std::vector<std::shared_ptr<IGameObject>> pieces = m_ptrPieces;
    for (const auto& piece : pieces) {
        PuzzlePieceMemento* record = piece->PuzzlePieceInfo();
        if (record == nullptr || !IsMover(piece->ObjectType())) continue;
        piece->Setxpos(kiv::Saturate16(piece->xpos() + record->m_nVelocityX));
        piece->Setypos(kiv::Saturate16(piece->ypos() + record->m_nVelocityY));
    }
    // Nothing stops a piece that has left the grid in use: stop it there.
    const int left = m_nOriginX + kCellSize;
    const int right = m_nOriginX + (m_nColumns + 1) * kCellSize;
    const int top = m_nOriginY;
    const int bottom = m_nOriginY + m_nRows * kCellSize;
    for (const auto& piece : pieces) {
        PuzzlePieceMemento* record = piece->PuzzlePieceInfo();
        if (record == nullptr || !IsMover(piece->ObjectType())) continue;
        // Still pieces are skipped, so a piece resting outside the area does not stop every later
        // tick.
        if (record->m_nVelocityX == 0 && record->m_nVelocityY == 0) continue;
        const int px = piece->xpos() + 5;
        const int py = piece->ypos() + 5;
        if (px >= left && px < right && py >= top && py < bottom) continue;
        record->m_nVelocityX = 0;
        record->m_nVelocityY = 0;
        PlayBlocked();
        StopTick();
        return;
    }

    for (const auto& a : pieces) {
        if (!IsMover(a->ObjectType()) || a->PuzzlePieceInfo() == nullptr) continue;
        // A piece sent on into the next cell meets what stands there in this same tick:
        // by the next tick it has moved past the point that meeting tests, and a pipe or
        // mirror right after a turn would be skipped. Pipes that pass the piece round in a
        // circle would do so for ever, so the walks are counted.
        int walks = 0;
        for (bool again = true; again;) {
            again = false;
            for (const auto& b : pieces) {
                // Names are compared case-insensitively to skip the piece itself. a meets b when a
                // covers the point 5 pixels inside b's top-left corner.
                if (EqualsNoCase(a->ObjectName(), b->ObjectName())) continue;
                if (!a->AreWeOnTheObject(kiv::Saturate16(b->xpos() + 5),
                                         kiv::Saturate16(b->ypos() + 5))) {
                    continue;
                }
                const std::int16_t x = a->xpos();
                const std::int16_t y = a->ypos();
                // EndTick returns at once, so movers later in the list get no meetings in this
                // tick.
                if (Meet(*a, *b) == Meeting::EndTick) return;
                // A meeting that moved a sends the scan back to the first piece. A meeting that
                // only stopped a, or let it pass, goes on with the next piece.
                if (a->xpos() != x || a->ypos() != y) {
                    again = true;
                    break;
                }
            }
            // Counts the rescans for this one mover. More than kMaxMovesPerTick of them stops it
            // and ends the tick as a block would.
            if (again && ++walks > kMaxMovesPerTick) {
                PuzzlePieceMemento& r = *a->PuzzlePieceInfo();
                r.m_nVelocityX = 0;
                r.m_nVelocityY = 0;
                PlayBlocked();
                StopTick();
                return;
            }
        }
    }
}

// The tests run in order and the first one that applies wins. A solid piece at "solidtoliquidpipe"
// passes, while any other state reaches the later halt. Exact keywords ignore case, and "filter"
// and "factory" are substring tests, with filter tested first.
PuzzleObject::Meeting PuzzleObject::Meet(IGameObject& a, IGameObject& b) {
    PuzzlePieceMemento& r = *a.PuzzlePieceInfo();
    const std::string type = b.ObjectType();
    auto is = [&](const char* keyword) { return EqualsNoCase(type, keyword); };
    auto state = [&](const char* name) { return EqualsNoCase(r.m_strState, name); };
    auto moveTo = [&](int x, int y) {
        a.Setxpos(kiv::Saturate16(x));
        a.Setypos(kiv::Saturate16(y));
    };
    auto turn = [&](std::int16_t vx, std::int16_t vy, int x, int y) {
        r.m_nVelocityX = vx;
        r.m_nVelocityY = vy;
        moveTo(x, y);
        PlayPieceEffect(b);
        return Meeting::Continue;
    };
    // Past a state-changing pipe, on in the same direction and at the same spacing as a
    // turn: a piece moving right lands one cell on, as does one moving down (not beside
    // the pipe's right edge, which would leave it between two columns).
    auto pass = [&](const char* newState) {
        r.m_strState = newState;
        // A step is one pipe width or height in each direction of motion, plus one velocity step.
        // Moving right at 10 past a pipe at x 200 of width 50 puts the piece at x 260, on the
        // pipe's row.
        const int stepX = r.m_nVelocityX > 0 ? b.width() : r.m_nVelocityX < 0 ? -b.width() : 0;
        const int stepY = r.m_nVelocityY > 0 ? b.height() : r.m_nVelocityY < 0 ? -b.height() : 0;
        moveTo(b.xpos() + stepX + r.m_nVelocityX, b.ypos() + stepY + r.m_nVelocityY);
        return Meeting::Continue;
    };
    // A piece that cannot go on stops, and so does the tick.
    auto halt = [&] {
        // Returns Continue, so the rest of this tick's scan still runs. With zero velocity and the
        // timer killed, the piece moves no further.
        PlayBlocked();
        StopTick();
        r.m_nVelocityX = 0;
        r.m_nVelocityY = 0;
        return Meeting::Continue;
    };

    // Sends the piece right at speed 10, starting 10 pixels past b's right edge on b's row. For a
    // pipe at (200,150) of width 50, the piece goes to (260,150).
    if (is("lpipe") || is("leftmirror")) return turn(10, 0, b.xpos() + b.width() + 10, b.ypos());
    if (is("reverselpipe") || is("rightmirror")) {
        // Sends the piece down at speed 10, starting 10 pixels below b's bottom edge in b's
        // column.
        return turn(0, 10, b.xpos(), b.ypos() + b.height() + 10);
    }
    // Sends the piece up at speed 10, with its top-left one pipe height plus 10 above b's top.
    if (is("spipe")) return turn(0, -10, b.xpos(), b.ypos() - 10 - b.height());
    if (is("solidtoliquidpipe") && state("solid")) return pass("liquid");
    if (is("solidobstacle") && state("solid")) return halt();
    if (is("solidliquidobstacle") && (state("solid") || state("liquid"))) return halt();
    if (is("allobstacle")) return halt();
    if (is("solidtoliquidpipe")) return halt();
    if (is("liquidtogaspipe")) return state("liquid") ? pass("gas") : halt();
    if (is("gastoliquidpipe")) return state("gas") ? pass("liquid") : halt();
    if (is("liquidtosolidpipe")) return state("liquid") ? pass("solid") : halt();
    // A blocker lets a piece of its own colour pass unchanged and halts any other. Capitals in
    // these keywords do not matter.
    if (is("BlueBlocker")) return state("blue") ? Meeting::Continue : halt();
    if (is("YellowBlocker")) return state("yellow") ? Meeting::Continue : halt();
    if (is("RedBlocker")) return state("red") ? Meeting::Continue : halt();
    if (is("AllBlocker") || is("obstacle") || is("obstaclerock")) return halt();
    if (is("goal")) {
        ReachGoal(a, b);
        return Meeting::EndTick;
    }
    if (ContainsNoCase(type, "filter")) {
        // The layer name is what comes before "filter" in the keyword. The effect plays only when
        // a layer was removed, but the tick ends either way. A factory adds the named layer in the
        // same manner.
        if (r.RemoveLayer(SF_splitLeft(type, "filter"))) PlayPieceEffect(b);
        return Meeting::EndTick;
    }
    if (ContainsNoCase(type, "factory")) {
        if (r.AddLayer(SF_splitLeft(type, "factory"))) PlayPieceEffect(b);
        return Meeting::EndTick;
    }
    // The adders and subtractors, and every other keyword, do nothing.
    return Meeting::Continue;
}

void PuzzleObject::ReachGoal(IGameObject& a, IGameObject& goal) {
    PuzzlePieceMemento& r = *a.PuzzlePieceInfo();
    // The piece stops and takes the goal's position whether or not its layers match.
    StopTick();
    r.m_nVelocityX = 0;
    r.m_nVelocityY = 0;
    a.Setxpos(goal.xpos());
    a.Setypos(goal.ypos());
    const PuzzlePieceMemento* asked = goal.PuzzlePieceInfo();
    static const PuzzlePieceMemento kNothingAsked;
    // A goal without a record asks for an empty record, which only a piece carrying no layers
    // matches.
    if (asked == nullptr) asked = &kNothingAsked;
    // The goal's subtype "ordered" asks for the same layers in the same order. Any other subtype
    // compares them as multisets.
    const bool match = EqualsNoCase(asked->m_strSubType, "ordered")
                           ? LayersMatchInOrder(r, *asked)
                           : LayersMatchAnyOrder(r, *asked);
    if (!match) {
        PlayBlocked();
        return;
    }
    PlayPieceEffect(goal);
    // The patient's state is raised only once between TurnOn calls, while the doctor and invention
    // notifications go out on every match.
    if (!m_bSolvedReported) {
        Notify("totype_patient_incrementstate");
        m_bSolvedReported = true;
    }
    Notify("totype_patient_rundoctorstate");
    Notify("showobj_invention" + m_strInventionNumber);
    // The board hides itself between the two invention notifications, and then the start object is
    // hidden and fireworks run on the invention.
    SetVisible(false);
    Notify("showobj_invention" + m_strInventionNumber);
    Notify("hideobj_start");
    Notify("toobj_invention" + m_strInventionNumber + "_specialeffect_fireworks");
}

void PuzzleObject::PlayPieceEffect(IGameObject& piece) {
    // A 100-particle burst is centred on the piece. RefreshDirectX updates and renders it and
    // drops it when it ends. The highlight sound plays through the inner object.
    auto effect = std::make_unique<colFireworks>();
    effect->ParticleCounts = 100;
    effect->texVal = 0;
    effect->ReLocate(piece.xpos() + piece.width() / 2.0f, piece.ypos() + piece.height() / 2.0f);
    effect->Begin();
    m_ptrEffects.push_back(std::move(effect));
    m_bEffectsActive = true;
    bool ignored = false;
    m_inner.Interpret("runsound highlight2", false, ignored);
}

void PuzzleObject::PlayBlocked() {
    // Uses the inner object's "blocked" sound when it has one, and the platform beep otherwise.
    if (m_inner.QuerySoundState("blocked") != nullptr) {
        bool ignored = false;
        m_inner.Interpret("runsound blocked", false, ignored);
    } else {
        kiv::Audio().Beep();
    }
}

// ---- Drawing ----

void PuzzleObject::RefreshDirectX(kiv::GraphicsDevice* device, std::int16_t offsetX,
                                  std::int16_t offsetY) {
    if (!Visible()) return;
    // The inner object is drawn shifted by the board's origin.
    m_inner.RefreshDirectX(device, kiv::Saturate16(offsetX + m_nOriginX),
                           kiv::Saturate16(offsetY + m_nOriginY));
    // Grid drawing uses the global device, not the device argument. Without a global device, only
    // the inner object, the pieces and the effects are drawn.
    kiv::GraphicsDevice* screen = g_ptrDevice.get();
    if (screen != nullptr) {
        screen->SetBlendFactors(kiv::BlendFactor::SourceAlpha,
                                kiv::BlendFactor::InverseSourceAlpha);
        screen->SetAlphaBlending(true);
        screen->SetPointSprites(false);
        screen->SetTexture(nullptr);
        screen->DrawPrimitiveUP(kiv::PrimitiveType::TriangleStrip, 2, m_cAreaVertices.data());
        screen->DrawPrimitiveUP(kiv::PrimitiveType::LineList, 22, m_cGridVertices.data());
        // The highlight shows only while placing or dragging. It is one cell in size while
        // placing, and the held piece's size while dragging.
        if (m_ptrCurrentCell != nullptr && (m_bDragging || m_bPlacing)) {
            float w = kCellSize;
            float h = kCellSize;
            if (m_bDragging && m_ptrHeldPiece) {
                w = m_ptrHeldPiece->width();
                h = m_ptrHeldPiece->height();
            }
            const float x = m_ptrCurrentCell->X1();
            const float y = m_ptrCurrentCell->Y1();
            // The game's corner order (left-bottom, left-top, right-bottom, right-top): the
            // same pixels as any other order, on the renderer's fast path.
            const std::array<SpriteVertex, 4> highlight = {
                Vertex(x, y + h, kHighlightColor), Vertex(x, y, kHighlightColor),
                Vertex(x + w, y + h, kHighlightColor), Vertex(x + w, y, kHighlightColor)};
            screen->DrawPrimitiveUP(kiv::PrimitiveType::TriangleStrip, 2, highlight.data());
        }
    }
    // Pieces draw themselves with no device and no offset, over a copy of the list.
    for (const auto& piece : std::vector(m_ptrPieces)) piece->RefreshDirectX(nullptr, 0, 0);
    if (m_bEffectsActive) {
        for (auto it = m_ptrEffects.begin(); it != m_ptrEffects.end();) {
            // Update returning true ends an effect, which is erased without a last render. The
            // flag clears once none remain.
            if ((*it)->Update()) {
                it = m_ptrEffects.erase(it);
            } else {
                (*it)->Render();
                ++it;
            }
        }
        if (m_ptrEffects.empty()) m_bEffectsActive = false;
    }
}

// ---- Saving ----

void PuzzleObject::CreateMemento(GameObjectMemento& memento) {
    m_inner.CreateMemento(memento);
    for (std::size_t i = 0; i < m_ptrPieces.size(); ++i) {
        IGameObject& piece = *m_ptrPieces[i];
        // Light and matter start again from the file; fixed pieces never move.
        if (IsMover(piece.ObjectType())) continue;
        if (i < m_nFilePieces) {
            const PuzzlePieceMemento* record = piece.PuzzlePieceInfo();
            if (record == nullptr || !record->m_bMovable) continue;
            if (piece.xpos() == GridToScreenX(record->m_nGridPosX) &&
                piece.ypos() == GridToScreenY(record->m_nGridPosY)) {
                continue;
            }
        }
        auto child = std::make_shared<GameObjectMemento>();
        child->m_strObjectName = piece.ObjectName();
        // The type is stored as the child's current state, so LoadMemento can rebuild a piece that
        // is not in the file.
        child->m_strCurrentState = piece.ObjectType();
        child->m_nCurrentX = piece.xpos();
        child->m_nCurrentY = piece.ypos();
        child->m_bIsVisible = piece.Visible();
        memento.m_ptrMementoChildren.Add(child->m_strObjectName, child);
    }
}

void PuzzleObject::LoadMemento(GameObjectMemento& memento) {
    m_inner.LoadMemento(memento);
    for (auto& entry : memento.m_ptrMementoChildren) {
        const GameObjectMemento& saved = *entry.item;
        // Children whose names do not start with the piece prefix (case-insensitively) belong to
        // something else and are left alone.
        if (!kiv::StartsWithNoCase(saved.m_strObjectName, kPiecePrefix)) continue;
        if (IGameObject* piece = FindPiece(saved.m_strObjectName)) {
            // A known fixed piece moves to its saved spot. Movers keep their start from the file.
            if (IsMover(piece->ObjectType())) continue;
            piece->Setxpos(saved.m_nCurrentX);
            piece->Setypos(saved.m_nCurrentY);
            continue;
        }
        const std::string& type = saved.m_strCurrentState;
        // Only fixed types that the piece data knows are rebuilt. Anything else is logged and left
        // out.
        if (IsMover(type) || !IsPieceType(type)) {
            Log(ObjectName() + ": the saved piece " + saved.m_strObjectName + " of type '" + type +
                "' is not restored");
            continue;
        }
        // The new piece takes the saved name, and later pieces are numbered after it.
        double number = 0;
        // Raising the count to the saved number minus one lets CreatePiece number the new piece
        // with the saved number. Saving "puzzlepiece14" with the count at 9 sets it to 13, the
        // rebuilt piece is 14 and the next new piece is 15. A name without a number leaves the
        // count unchanged.
        if (kiv::ParseDecimal(saved.m_strObjectName.substr(std::string(kPiecePrefix).size()),
                              number)) {
            m_nPieceCount = std::max<std::int16_t>(m_nPieceCount,
                                                   kiv::Saturate16(kiv::RoundHalfEven(number) - 1));
        }
        std::shared_ptr<IGameObject> piece = CreatePiece(type);
        piece->SetObjectName(saved.m_strObjectName);
        piece->Setxpos(saved.m_nCurrentX);
        piece->Setypos(saved.m_nCurrentY);
        piece->SetVisible(saved.m_bIsVisible);
        // The new piece is turned on only when the board is on, as TurnOn does for the others.
        if (ObjectOn()) piece->TurnOn();
        m_ptrPieces.push_back(piece);
        AddStartState(*piece);
    }
}

IGameObject* PuzzleObject::FindPiece(const std::string& name) const {
    for (const auto& piece : m_ptrPieces) {
        // First piece whose name matches, ignoring case.
        if (EqualsNoCase(piece->ObjectName(), name)) return piece.get();
    }
    return nullptr;
}

// ---- Verification ----

std::int16_t PuzzleObject::PieceWidth(IGameObject& piece) {
    // Width of the first frame of the animation of the state named by the piece's type. The frame
    // set's width is used when either frame set size is non-zero, and the frame's own width
    // otherwise.
    ObjState* state = piece.QueryObjState(piece.ObjectType());
    if (state == nullptr) return kPieceSize;  // reported as a missing state
    AnimationState* animation = piece.QueryAnimationState(state->AnimationState());
    if (animation == nullptr) return kPieceSize;  // the engine's own walk reports it
    std::vector<std::string> frames;
    animation->EnumerateAllFrames(frames);
    // Every fallback returns kPieceSize, which Verify treats as nothing to report.
    if (frames.empty()) return kPieceSize;
    const AnimationFrame* frame = piece.QueryFrameState(frames.front());
    if (frame == nullptr) return kPieceSize;
    const bool frameSet = frame->FrameSetWidth != 0 || frame->FrameSetHeight != 0;
    return kiv::Saturate16(frameSet ? frame->FrameSetWidth : frame->width);
}

void PuzzleObject::Verify() {
    m_inner.Verify();
    // Problems recorded while loading are written again as warnings.
    for (const PuzzleProblem& problem : m_cProblems) {
        std::string where = problem.file;
        if (problem.line > 0) where += " line " + std::to_string(problem.line);
        LogEvent(ObjectName() + " Warning: " + (where.empty() ? "" : where + ": ") + problem.what,
                 10, "General");
    }
    // The other level's file is read only for its problems, with the same origin and type check.
    // No pieces are created from it.
    if (!m_strOtherLevelPuzzle.empty() && FileExists(m_strOtherLevelPuzzle)) {
        TextStream stream = OpenTextStream(m_strOtherLevelPuzzle, ForReading, false);
        std::int16_t originX = 75;
        std::int16_t originY = 90;
        const PuzzleFileContents easy = ReadPuzzleFile(
            stream, SF_remove(m_strOtherLevelPuzzle, g_strAppPath), originX, originY,
            [this](const std::string& type) { return !m_bPieceDataExists || IsPieceType(type); });
        for (const PuzzleProblem& problem : easy.problems) {
            std::string where = problem.file;
            if (problem.line > 0) where += " line " + std::to_string(problem.line);
            LogEvent(ObjectName() + " Warning: " + where + ": " + problem.what, 10, "General");
        }
    }
    // One warning is written per type, with types compared case-insensitively, for each piece
    // picture whose width differs from kPieceSize.
    std::vector<std::string> reported;
    for (const auto& piece : m_ptrPieces) {
        const std::string type = piece->ObjectType();
        const std::int16_t width = PieceWidth(*piece);
        if (width == kPieceSize) continue;
        if (std::any_of(reported.begin(), reported.end(),
                        [&](const std::string& seen) { return EqualsNoCase(seen, type); })) {
            continue;
        }
        reported.push_back(type);
        LogEvent(ObjectName() + " Warning: the picture of the piece type '" + type + "' is " +
                     std::to_string(width) + " pixels wide, not " + std::to_string(kPieceSize),
                 10, "General");
    }
}
