// The puzzle board: loading a puzzle, the grid, the start/stop/reset messages and the timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PuzzleFixture.h"
#include "engine/ObjState.h"

using PuzzleBoardTest = PuzzleFixture;

// Pieces take screen positions of 123 + 48 × column and 90 + 48 × row. The piece at column 11, row
// 7 lands at 123 + 528 = 651 and 90 + 336 = 426.
TEST_F(PuzzleBoardTest, LoadsPiecesInFileOrderOnTheirCells) {
    PuzzleObject& board = Board(
        {{"light", 0, 0, 10, 0}, {"lpipe", 11, 7, 0, 0, true}, {"lpipe", 5, 3}, {"plant", 2, 1}});
    ASSERT_EQ(board.Pieces().size(), 4u);
    struct Expect {
        const char* name;
        const char* type;
        int x, y;
    };
    // Names are puzzlepiece1 onwards, numbered in file order.
    const Expect expected[] = {{"puzzlepiece1", "light", 123, 90},
                               {"puzzlepiece2", "lpipe", 651, 426},
                               {"puzzlepiece3", "lpipe", 363, 234},
                               {"puzzlepiece4", "plant", 219, 138}};
    for (std::size_t i = 0; i < 4; ++i) {
        IGameObject& piece = Piece(board, i);
        EXPECT_EQ(piece.ObjectName(), expected[i].name);
        EXPECT_EQ(piece.ObjectType(), expected[i].type);
        EXPECT_EQ(piece.xpos(), expected[i].x) << expected[i].name;
        EXPECT_EQ(piece.ypos(), expected[i].y) << expected[i].name;
        // Each shows the state of its own type, 38 pixels wide.
        EXPECT_EQ(piece.CurrentState(), expected[i].type);
        EXPECT_EQ(piece.width(), 38);
        EXPECT_EQ(piece.Parent(), &board);
        // StartStates and the record hold each piece under its name, in the same order as Pieces.
        EXPECT_EQ(board.StartStates()[i].m_strName, expected[i].name);
        EXPECT_EQ(Record(board, i).m_strName, expected[i].name);
    }
    // Two pieces of one type are distinct objects.
    EXPECT_NE(&Piece(board, 1), &Piece(board, 2));
    EXPECT_EQ(board.InventionNumber(), "2");
    // 8 rows by 12 columns, the 96 cells the next test checks.
    EXPECT_EQ(board.RowsInUse(), 8);
    EXPECT_EQ(board.ColumnsInUse(), 12);
    EXPECT_TRUE(board.Problems().empty());
    EXPECT_TRUE(m_messages.Messages().empty());
    // A sound board gives the content check nothing to report.
    board.Verify();
    EXPECT_EQ(Log().find("Warning"), std::string::npos) << Log();
}

// Cells step 48 pixels from (123, 90). Cell 95 is column 11 and row 7, spanning x 651 to 699 and y
// 426 to 474.
TEST_F(PuzzleBoardTest, GridPositionsAndCells) {
    PuzzleObject& board = Board({});
    EXPECT_EQ(board.GridToScreenX(0), 123);
    EXPECT_EQ(board.GridToScreenY(0), 90);
    EXPECT_EQ(board.GridToScreenX(11), 651);
    EXPECT_EQ(board.GridToScreenY(7), 426);
    ASSERT_EQ(board.Cells().size(), 96u);
    const Region& last = board.Cells()[95];
    EXPECT_EQ(last.X1(), 651);
    EXPECT_EQ(last.X2(), 699);
    EXPECT_EQ(last.Y1(), 426);
    EXPECT_EQ(last.Y2(), 474);
    EXPECT_EQ(board.CurrentCell(), nullptr);
    // A point just inside the grid's top-left corner falls in cell 0.
    board.FindCell(124, 91);
    EXPECT_EQ(board.CurrentCell(), &board.Cells()[0]);
    // x 171 = 123 + 48 starts column 1, and y 137 = 90 + 47 is still row 0.
    board.FindCell(171, 137);  // column 1, row 0
    EXPECT_EQ(board.CurrentCell(), &board.Cells()[1]);
    board.FindCell(10, 10);  // off the grid: the last cell stays
    EXPECT_EQ(board.CurrentCell(), &board.Cells()[1]);
    // The point one pixel inside the bottom-right corner of cell 95.
    board.FindCell(698, 473);
    EXPECT_EQ(board.CurrentCell(), &board.Cells()[95]);
}

// With the difficulty "easy" or "Easy" the board reads the InfoEasy copy of the puzzle, and with
// "Normal" it reads the Info one. Without an easy copy it falls back with a log line and no
// message box.
TEST_F(PuzzleBoardTest, EasyReadsTheInfoEasyPuzzleAndFallsBackToTheNormalOne) {
    WritePuzzle("Puzzle2", PuzzleText({{"light"}, {"goal", 3, 0}}));
    WriteProgramFile("\\InfoEasy\\lab\\puzzles\\Puzzle2.txt", PuzzleText({{"light"}}));
    g_strDifficulty = "easy";
    // The easy copy has only the light, and the normal one has two pieces.
    EXPECT_EQ(Load().Pieces().size(), 1u);
    g_strDifficulty = "Normal";
    EXPECT_EQ(Load().Pieces().size(), 2u);

    WritePuzzle("Puzzle3", PuzzleText({{"light"}, {"goal", 3, 0}}));
    g_strDifficulty = "Easy";
    EXPECT_EQ(Load(kQuietBoard).Pieces().size(), 2u);
    EXPECT_NE(Log().find("no easy puzzle \\InfoEasy\\lab\\puzzles\\Puzzle3.txt"), std::string::npos)
        << Log();
    EXPECT_TRUE(m_messages.Messages().empty());
}

// The sixth line of the board data names the puzzle file. "nothing", in either case, gives no
// problem, while a missing path or no line gives one. Every case still builds the 96 cells.
TEST_F(PuzzleBoardTest, NoPuzzleFileGivesAnEmptyBoardWithCells) {
    struct Case {
        const char* sixthLine;  // with its line end, or nothing at all
        std::size_t problems;
    };
    const Case cases[] = {{"nothing\r\n", 0},
                          {"UNUSED\r\n", 0},
                          {"\\Info\\lab\\puzzles\\missing.txt\r\n", 1},
                          {"", 1}};
    for (const Case& c : cases) {
        // Five fixed data lines, then the case's sixth line.
        WriteProgramFile("\\Info\\lab\\board\\quietdata.txt",
                         std::string("<CurrentDirectory>\\boardstates.txt\r\nnothing\r\nnothing\r\n"
                                     "nothing\r\nunused\r\n") +
                             c.sixthLine);
        PuzzleObject& board = Load(kQuietBoard);
        EXPECT_TRUE(board.Pieces().empty()) << c.sixthLine;
        EXPECT_EQ(board.Cells().size(), 96u);
        EXPECT_EQ(board.Problems().size(), c.problems) << c.sixthLine;
    }
    EXPECT_TRUE(m_messages.Messages().empty()) << "a missing puzzle file shows no message box";
}

TEST_F(PuzzleBoardTest, BadFilesLogTheirProblemsAndVerifyReportsThem) {
    // A bad block, a piece picture 40 pixels wide and a cut-off end.
    std::string text = PuzzleText({{"light"}, {"widepipe", 2, 0}, {"teleporter", 3, 0}});
    // Removes the closing "object" and "endobjectdefinitions" lines, then appends a goal block
    // with no end, so the file ends inside that block.
    text = text.substr(0, text.size() - std::string("object\r\nendobjectdefinitions\r\n").size());
    WritePuzzle("Puzzle2", text + "object\r\npiece\r\ngoal\r\n10\r\n");
    PuzzleObject& board = Load();
    // Only the light and the wide pipe become pieces. The teleporter has no state and the goal
    // block is cut off.
    EXPECT_EQ(board.Pieces().size(), 2u);
    EXPECT_EQ(board.Problems().size(), 2u);
    EXPECT_NE(Log().find("Puzzle2.txt line 55: the type 'teleporter' has no state"),
              std::string::npos)
        << Log();
    // Load-time lines carry no "Warning". Only Verify writes the board name, then "Warning", then
    // the problem.
    EXPECT_EQ(Log().find("Warning"), std::string::npos) << "load lines are not warnings";

    board.Verify();
    const std::string log = Log();
    EXPECT_NE(log.find("Puzzle2 Warning: \\Info\\lab\\puzzles\\Puzzle2.txt line 55"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Puzzle2 Warning: \\Info\\lab\\puzzles\\Puzzle2.txt line 78: the file "
                       "ends inside the block of 'goal'"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Puzzle2 Warning: the picture of the piece type 'widepipe' is 40 pixels"),
              std::string::npos)
        << log;
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(PuzzleBoardTest, MissingPieceDataAndANamelessBoardAreReportedNotShown) {
    // The board name PuzzleBoard carries no number, and the data file's puzzle path uses the
    // object name.
    WriteProgramFile("\\Info\\lab\\board\\odd.txt",
                     "puzzle\r\nPuzzleBoard\r\n0\r\n0\r\n0\r\n0\r\n"
                     "\\Info\\lab\\board\\quietdata.txt\r\nnothing\r\n\r\n");
    WritePuzzle("PuzzleBoard", PuzzleText({{"light"}}));
    PuzzleObject& odd = Load("\\Info\\lab\\board\\odd.txt");
    EXPECT_EQ(odd.InventionNumber(), "");
    ASSERT_EQ(odd.Problems().size(), 1u);
    EXPECT_NE(odd.Problems()[0].what.find("no number after"), std::string::npos);
    EXPECT_EQ(odd.Pieces().size(), 1u);

    // A program folder without the piece data: the puzzle is read but no piece is made.
    g_strAppPath = m_data.string();
    // Installs a program folder rooted at m_data, with m_user as its second path. The board loaded
    // below then finds its files but not the piece data.
    kiv::InstallFolder(std::make_unique<kiv::ProgramFolder>(g_strAppPath, m_user.string()));
    WriteProgramFile("\\Info\\lab\\board\\quiet.txt",
                     "puzzle\r\nPuzzle3\r\n0\r\n0\r\n0\r\n0\r\n"
                     "<CurrentDirectory>\\quietdata.txt\r\nnothing\r\n\r\n");
    WriteProgramFile("\\Info\\lab\\board\\quietdata.txt",
                     "nothing\r\nnothing\r\nnothing\r\nnothing\r\nunused\r\n"
                     "\\Info\\lab\\puzzles\\<objectname>.txt\r\n");
    WritePuzzle("Puzzle3", PuzzleText({{"light"}, {"goal", 2, 0}}));
    // The puzzle is read but makes no piece, and exactly one problem names the missing piece data.
    PuzzleObject& bare = Load(kQuietBoard);
    EXPECT_TRUE(bare.Pieces().empty());
    ASSERT_EQ(bare.Problems().size(), 1u);
    EXPECT_NE(bare.Problems()[0].what.find("piece data file is missing"), std::string::npos);
    EXPECT_TRUE(m_messages.Messages().empty());
}

// The light moves 10 pixels a tick from x 123, so its xpos shows which ticks reached it.
TEST_F(PuzzleBoardTest, OnlyTheCurrentPuzzlesOwnTimerTicksIt) {
    PuzzleObject& first = Board({{"light", 0, 0, 10, 0}});
    PuzzleObject& second = Board({{"light", 0, 0, 10, 0}}, kQuietBoard);
    IGameObject& firstLight = Piece(first, 0);
    IGameObject& secondLight = Piece(second, 0);

    Send(first, "startpuzzle");
    const std::uint32_t firstId = first.PuzzleUpdateTimerID();
    ASSERT_NE(firstId, 0u);
    EXPECT_EQ(g_ptrCurrentPuzzle, &first);
    Tick();
    EXPECT_EQ(firstLight.xpos(), 133);
    // Ids that are not the running timer's do nothing.
    PuzzleTimerProc(firstId + 1000);
    PuzzleTimerProc(0);
    EXPECT_EQ(firstLight.xpos(), 133);
    // A restart gets a new id; the old one is stale.
    Send(first, "startpuzzle");
    EXPECT_NE(first.PuzzleUpdateTimerID(), firstId);
    PuzzleTimerProc(firstId);
    EXPECT_EQ(firstLight.xpos(), 133);

    // The second board becomes the current puzzle; the first one's ticks are ignored.
    Send(second, "startpuzzle");
    EXPECT_EQ(g_ptrCurrentPuzzle, &second);
    // With the second board current, only its light moves, to 133; the first stays at 133.
    Tick();
    EXPECT_EQ(firstLight.xpos(), 133);
    EXPECT_EQ(secondLight.xpos(), 133);
    // Stopping the first leaves the second current and running.
    Send(first, "stoppuzzle");
    EXPECT_EQ(first.PuzzleUpdateTimerID(), 0u);
    EXPECT_EQ(g_ptrCurrentPuzzle, &second);
    Tick();
    // The second board's second tick moves its light to 143.
    EXPECT_EQ(secondLight.xpos(), 143);
    Send(second, "stoppuzzle");
    EXPECT_EQ(g_ptrCurrentPuzzle, nullptr);
    // No timer stays armed once both boards have stopped.
    EXPECT_EQ(m_timers.Queue().ArmedCount(), 0u);
}

TEST_F(PuzzleBoardTest, TurnOffReleaseAndDestructionStopTheTick) {
    // Way 0 turns the board off, way 1 releases it and way 2 destroys it through the fixture's
    // board list. Each must clear the current puzzle and leave no timer armed.
    for (int way = 0; way < 3; ++way) {
        PuzzleObject& board = Board({{"light", 0, 0, 10, 0}});
        Send(board, "startpuzzle");
        ASSERT_EQ(g_ptrCurrentPuzzle, &board);
        if (way == 0) board.TurnOff();
        if (way == 1) board.Release(true);
        if (way == 2) m_boards.clear();
        EXPECT_EQ(g_ptrCurrentPuzzle, nullptr) << way;
        EXPECT_EQ(m_timers.Queue().ArmedCount(), 0u) << way;
        // Ticks after the board is gone must reach nothing.
        Tick(3);
        m_boards.clear();
    }
}

TEST_F(PuzzleBoardTest, AHiddenBoardDoesNotStart) {
    PuzzleObject& board = Board({{"light", 0, 0, 10, 0}, {"goal", 2, 0}});
    board.SetVisible(false);
    // The type-addressed form of startpuzzle is sent; a hidden board must ignore it.
    Send(board, "totype_puzzle_startpuzzle");
    EXPECT_EQ(board.PuzzleUpdateTimerID(), 0u);
    EXPECT_EQ(g_ptrCurrentPuzzle, nullptr);
    Tick(5);
    // No tick moved the light from its start at 123.
    EXPECT_EQ(Piece(board, 0).xpos(), 123);
    EXPECT_TRUE(m_layer.messages.empty());
}

TEST_F(PuzzleBoardTest, VerificationChangesNothing) {
    PuzzleObject& board = Board({{"light", 0, 0, 10, 0}});
    Send(board, "startpuzzle");
    Tick(2);
    Send(board, "stoppuzzle");
    // Two ticks left the light at 143. Verifying each message while stopped must not arm a timer
    // or reset the pieces.
    for (const char* message : {"startpuzzle", "stoppuzzle", "resetpuzzle"}) {
        EXPECT_TRUE(Verify(board, message)) << message;
        EXPECT_EQ(board.PuzzleUpdateTimerID(), 0u) << message;
        EXPECT_EQ(Piece(board, 0).xpos(), 143) << message;
    }
    Send(board, "startpuzzle");
    const std::uint32_t running = board.PuzzleUpdateTimerID();
    EXPECT_TRUE(Verify(board, "stoppuzzle"));
    EXPECT_TRUE(Verify(board, "resetpuzzle"));
    // Verify while running must keep the same timer and leave the light where it is.
    EXPECT_EQ(board.PuzzleUpdateTimerID(), running);
    EXPECT_EQ(Piece(board, 0).xpos(), 143);
    Send(board, "stoppuzzle");

    // The content check builds and turns on rooms, and never sets a board running.
    g_bVerifying = true;
    Send(board, "startpuzzle");
    EXPECT_EQ(board.PuzzleUpdateTimerID(), 0u);
}
