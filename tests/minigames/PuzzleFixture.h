#pragma once
// Puzzle boards on the program folder tests/fixtures/puzzle, turned on as a room shows them,
// on a manual clock, the headless audio output and the software renderer. Each test writes
// the puzzle file it needs (a few pieces on a small board) into the user root, where the
// board's data file finds it.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "MessageSending.h"
#include "core/Globals.h"
#include "engine/DShowObj.h"
#include "engine/EngineFixture.h"
#include "gfx/Graphics.h"
#include "minigames/PuzzleObject.h"
#include "platform/AudioServices.h"
#include "platform/SdlGraphicsDevice.h"
#include "platform/Timers.h"

// One block of a puzzle file.
struct PieceSpec {
    std::string type;
    int column = 0;
    int row = 0;
    int vx = 0;
    int vy = 0;
    bool movable = false;
    std::string state = "solid";
    std::string subtype = "any";
    std::vector<std::string> layers = {};
};

inline std::string PuzzleBlock(const PieceSpec& p) {
    std::string text = "object\r\npiece\r\n" + p.type + "\r\n" + std::to_string(p.vx) + "\r\n" +
                       std::to_string(p.vy) + "\r\n0\r\n0\r\n20\r\n" +
                       (p.movable ? "True" : "False") + "\r\n0\r\n0\r\n" +
                       std::to_string(p.column) + "\r\n" + std::to_string(p.row) + "\r\n20\r\n" +
                       p.state + "\r\nTrue\r\n" + p.subtype + "\r\n0\r\n0\r\ntag\r\n-\r\n";
    for (const std::string& layer : p.layers) text += layer + "\r\n";
    return text + "endlayers\r\nend\r\n";
}

// A whole puzzle file: the header with the rows and columns in use, then the blocks.
inline std::string PuzzleText(const std::vector<PieceSpec>& pieces, int rows = 8,
                              int columns = 12) {
    std::string text = "Puzzle\r\nlight and matter\r\n" + std::to_string(rows) + "\r\n" +
                       std::to_string(columns) + "\r\nunused\r\nunused\r\n";
    for (const PieceSpec& piece : pieces) text += PuzzleBlock(piece);
    return text + "object\r\nendobjectdefinitions\r\n";
}

class PuzzleFixture : public TempProgramFolder {
protected:
    // "Puzzle2", with the sounds "blocked" and "highlight2".
    static constexpr const char* kBoard = "\\Info\\lab\\board\\board.txt";
    // "Puzzle3", without sounds.
    static constexpr const char* kQuietBoard = "\\Info\\lab\\board\\quiet.txt";

    void SetUp() override {
        TempProgramFolder::SetUp();
        UseFixture("puzzle");
        kiv::InstallTimeServices(&m_timers.GetClock(), &m_timers);
        kiv::InstallAudio(std::make_unique<kiv::AudioServices>(false));
        InitGraphicsWithDevice(kiv::SdlGraphicsDevice::CreateHeadless());
        AnimatingObjects = std::make_unique<kiv::KeyedList<IGameObject*>>();
    }
    void TearDown() override {
        m_boards.clear();
        ReleaseGraphics();
        kiv::InstallTimeServices(nullptr, nullptr);
        TempProgramFolder::TearDown();
    }

    // Writes the puzzle of board `name` ("Puzzle2" …) into the user root.
    void WritePuzzle(const std::string& name, const std::string& text) {
        WriteProgramFile("\\Info\\lab\\puzzles\\" + name + ".txt", text);
    }

    // Loads a board from its header without turning it on.
    PuzzleObject& Load(const char* header = kBoard) {
        auto object = CreateGameObject(AppPath(header), nullptr, &m_layer);
        if (object == nullptr) throw std::runtime_error(std::string("cannot load ") + header);
        m_boards.push_back(object);
        return dynamic_cast<PuzzleObject&>(*object);
    }
    // Writes the puzzle, loads the board and turns it on.
    PuzzleObject& Board(const std::vector<PieceSpec>& pieces, const char* header = kBoard,
                        int rows = 8, int columns = 12) {
        // Compared as text: a literal's address may differ between translation units.
        const bool quiet = std::string(header) == kQuietBoard;
        WritePuzzle(quiet ? "Puzzle3" : "Puzzle2", PuzzleText(pieces, rows, columns));
        PuzzleObject& board = Load(header);
        board.TurnOn();
        return board;
    }

    static IGameObject& Piece(PuzzleObject& board, std::size_t index) {
        if (index >= board.Pieces().size()) throw std::runtime_error("no such piece");
        return *board.Pieces()[index];
    }
    static PuzzlePieceMemento& Record(PuzzleObject& board, std::size_t index) {
        return *Piece(board, index).PuzzlePieceInfo();
    }
    static std::vector<std::string> Layers(const PuzzlePieceMemento& record) {
        std::vector<std::string> names;
        for (const variable& layer : record.m_ptrLayers) names.push_back(layer.m_strName);
        return names;
    }

    void Tick(int ticks = 1) { m_timers.Advance(static_cast<std::int64_t>(ticks) * 100); }
    // The board's sound playing now ("blocked" or "highlight2"), or "".
    static std::string Sounding(PuzzleObject& board) {
        DShowObj* player = board.GetDShowObj();
        if (player == nullptr || !player->StillPlaying(0)) return "";
        const std::string& file = player->FileName();
        if (file.find("blocked") != std::string::npos) return "blocked";
        if (file.find("highlight") != std::string::npos) return "highlight2";
        return file;
    }

    kiv::ManualTimers m_timers;
    RecordingParent m_layer;
    std::vector<std::shared_ptr<IGameObject>> m_boards;
};
