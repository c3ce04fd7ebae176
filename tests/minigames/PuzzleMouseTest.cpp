// The mouse on the puzzle board: placing pieces from a tool cursor, carrying pieces, and the
// medical book.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PuzzleFixture.h"
#include "engine/FakeGameObject.h"
#include "engine/SoundState.h"
#include "registry/GlobalRegistries.h"
#include "registry/QuestionList.h"

using PuzzleMouseTest = PuzzleFixture;

namespace {

// The middle of a cell.
int X(int column) { return 123 + 48 * column + 24; }
// Cells are 48 pixels square starting at x 123 and y 90; Y(2) = 90 + 96 + 24 = 210 is the middle
// of row 2, whose pieces are drawn at its top edge, y 186.
int Y(int row) { return 90 + 48 * row + 24; }

}  // namespace

// A tool message is the tool's name plus "mouseover" or "mouseclick", and "lpipecursor" places an
// lpipe piece.
TEST_F(PuzzleMouseTest, APieceToolPlacesItsPieceInAFreeCellAndIsUsedUp) {
    PuzzleObject& board = Board({{"light", 0, 0, 10, 0}});
    board.UpdateGameObject(X(3), Y(2), "lpipecursormouseover");
    EXPECT_TRUE(board.Placing());
    // The click is in column 4 (x 315), not the hovered column 3, so the piece goes where the
    // click is.
    board.UpdateGameObject(X(4), Y(2), "lpipecursormouseclick");
    ASSERT_EQ(board.Pieces().size(), 2u);
    IGameObject& placed = Piece(board, 1);
    // The name carries the piece count after the new piece is added, here 2.
    EXPECT_EQ(placed.ObjectName(), "puzzlepiece2");
    EXPECT_EQ(placed.ObjectType(), "lpipe");
    EXPECT_EQ(placed.CurrentState(), "lpipe") << "shows its own picture";
    EXPECT_EQ(placed.xpos(), 315);
    EXPECT_EQ(placed.ypos(), 186);
    EXPECT_TRUE(placed.Visible());
    EXPECT_TRUE(placed.ObjectOn());
    EXPECT_TRUE(Record(board, 1).m_bMovable);
    ASSERT_EQ(board.StartStates().size(), 2u);
    EXPECT_EQ(board.StartStates()[1].m_strName, "puzzlepiece2");
    // m_nGridPosX holds 315, the cell's left edge in pixels, not the column 4.
    EXPECT_EQ(board.StartStates()[1].m_nGridPosX, 315) << "a placed piece's start is in pixels";
    EXPECT_FALSE(board.Placing());
    EXPECT_FALSE(board.Dragging());
    EXPECT_EQ(board.HeldPiece(), nullptr);
    // The layer is told to take the tool away, so a single placement uses it up.
    EXPECT_EQ(m_layer.messages, std::vector<std::string>{"removeobj_currenttool"});
}

TEST_F(PuzzleMouseTest, AClickThatCannotPlaceKeepsTheToolAndGoesToTheBoard) {
    struct Case {
        const char* tool;
        int x, y;
        const char* what;
    };
    // Two rows and three columns in use; a goal at column 1, row 1.
    const Case cases[] = {
        {"sponge", X(0), Y(0), "a tool that is no piece"},
        {"lpipecursor", X(1), Y(1), "a cell that is taken"},
        {"lpipecursor", X(5), Y(0), "a cell that is not in use"},
        {"lpipecursor", X(0), Y(2), "a row that is not in use"},
        {"lpipecursor", 20, 20, "no cell"},
    };
    for (const Case& c : cases) {
        // With two rows and three columns in use, X(5) and Y(2) lie outside the area, and (20, 20)
        // is left of and above the first cell.
        PuzzleObject& board = Board({{"goal", 1, 1}}, kBoard, 2, 3);
        board.UpdateGameObject(X(0), Y(0), std::string(c.tool) + "mouseover");
        // Whatever the hover did, a click that cannot place leaves placing and dragging off and
        // sends the layer nothing.
        board.UpdateGameObject(c.x, c.y, std::string(c.tool) + "mouseclick");
        EXPECT_EQ(board.Pieces().size(), 1u) << c.what;
        EXPECT_FALSE(board.Placing()) << c.what;
        EXPECT_FALSE(board.Dragging()) << c.what;
        EXPECT_TRUE(m_layer.messages.empty()) << c.what << ": the tool stays in hand";
        // Releasing the board lets the next case build a fresh one; the layer's messages must stay
        // empty throughout, so they are never cleared.
        m_boards.clear();
    }
}

TEST_F(PuzzleMouseTest, ASpongeOverTheBoardShowsNoPlacingHighlight) {
    PuzzleObject& board = Board({});
    board.UpdateGameObject(X(0), Y(0), "lpipecursormouseover");
    EXPECT_TRUE(board.Placing());
    // A tool that is no piece turns the placing highlight off, and so does the hand.
    board.UpdateGameObject(X(0), Y(0), "spongemouseover");
    EXPECT_FALSE(board.Placing());
    board.UpdateGameObject(X(0), Y(0), "handmouseover");
    EXPECT_FALSE(board.Placing());
}

TEST_F(PuzzleMouseTest, AMovablePieceIsCarriedAndDroppedIntoAFreeCell) {
    PuzzleObject& board = Board({{"lpipe", 2, 2, 0, 0, true}, {"goal", 5, 5}});
    IGameObject& pipe = Piece(board, 0);
    board.UpdateGameObject(X(2), Y(2), "handmouseclick");
    EXPECT_TRUE(board.Dragging());
    EXPECT_EQ(board.HeldPiece(), &pipe);
    // While the piece is carried, its top-left corner follows the mouse exactly rather than
    // snapping to a cell.
    board.UpdateGameObject(333, 222, "handmouseover");
    EXPECT_EQ(pipe.xpos(), 333);
    EXPECT_EQ(pipe.ypos(), 222);
    // Outside every cell: the piece goes into the cell the mouse was over last.
    board.UpdateGameObject(20, 20, "handmouseclick");
    EXPECT_FALSE(board.Dragging());
    EXPECT_EQ(board.HeldPiece(), nullptr);
    // The last hover at (333, 222) was over column (333 − 123) / 48 = 4 and row (222 − 90) / 48 =
    // 2, which gives 315, 186.
    EXPECT_EQ(pipe.xpos(), 315);
    EXPECT_EQ(pipe.ypos(), 186);
    EXPECT_EQ(Record(board, 0).m_nGridPosX, 2) << "the record keeps the file's column";
}

TEST_F(PuzzleMouseTest, ADropIntoATakenOrUnusedCellGoesBack) {
    struct Case {
        int x, y;
        const char* what;
    };
    // Four rows and six columns in use; a goal at column 5, row 3.
    const Case cases[] = {
        {X(5), Y(3), "a taken cell"},
        {X(7), Y(1), "a column that is not in use"},
        {X(1), Y(5), "a row that is not in use"},
    };
    for (const Case& c : cases) {
        // The pipe starts in column 2, row 2, at 219, 186, which is where every refused drop
        // returns it.
        PuzzleObject& board = Board({{"lpipe", 2, 2, 0, 0, true}, {"goal", 5, 3}}, kBoard, 4, 6);
        IGameObject& pipe = Piece(board, 0);
        board.UpdateGameObject(X(2), Y(2), "handmouseclick");
        board.UpdateGameObject(c.x, c.y, "handmouseover");
        board.UpdateGameObject(c.x, c.y, "handmouseclick");
        EXPECT_EQ(pipe.xpos(), 219) << c.what;
        EXPECT_EQ(pipe.ypos(), 186) << c.what;
        EXPECT_FALSE(board.Dragging()) << c.what;
        m_boards.clear();
    }
    // Back into its own cell is fine.
    PuzzleObject& board = Board({{"lpipe", 2, 2, 0, 0, true}});
    board.UpdateGameObject(X(2), Y(2), "handmouseclick");
    // X(2) + 10 = 253 is still inside column 2 (219 to 266), so the drop lands in the pipe's own
    // cell.
    board.UpdateGameObject(X(2) + 10, Y(2) + 10, "handmouseover");
    board.UpdateGameObject(X(2) + 10, Y(2) + 10, "handmouseclick");
    EXPECT_EQ(Piece(board, 0).xpos(), 219);
    EXPECT_EQ(Piece(board, 0).ypos(), 186);
}

TEST_F(PuzzleMouseTest, AClickOnNothingMovableCarriesNothing) {
    // Neither piece is movable, and X(8) in row 4 is an empty cell.
    PuzzleObject& board = Board({{"goal", 2, 2}, {"lpipe", 4, 4}});
    for (int x : {X(2), X(4), X(8)}) {
        // Row 2 for the goal's column and row 4 for the other two clicks.
        board.UpdateGameObject(x, Y(x == X(2) ? 2 : 4), "handmouseclick");
        EXPECT_FALSE(board.Dragging());
        EXPECT_EQ(board.HeldPiece(), nullptr);
    }
    // So the next hand movement moves nothing.
    board.UpdateGameObject(500, 300, "handmouseover");
    EXPECT_EQ(Piece(board, 1).xpos(), 315);
}

TEST_F(PuzzleMouseTest, TheMedicalBookAsksTheDoctorAboutAPiece) {
    auto doctor = std::make_shared<FakeGameObject>();
    doctor->SetObjectName("doctor");
    // The board finds the doctor through the global object list, which this test installs.
    g_cGlobalObjects = std::make_unique<kiv::KeyedList<std::shared_ptr<IGameObject>>>();
    g_cGlobalObjects->Add("doctor", doctor);
    PuzzleObject& board = Board({{"RedBlocker", 2, 2, 0, 0, true}});
    board.UpdateGameObject(X(2), Y(2), "medicalbookmouseclick");
    EXPECT_EQ(m_layer.messages, std::vector<std::string>{"cursor_hand"});
    // The doctor's message is "runstate_info" followed by the piece's type.
    EXPECT_EQ(doctor->m_handledMessages, std::vector<std::string>{"runstate_infoRedBlocker"});
    EXPECT_FALSE(board.Dragging()) << "the book does not pick pieces up";
    // A click on an empty cell sends the doctor nothing.
    board.UpdateGameObject(X(6), Y(6), "medicalbookmouseclick");
    EXPECT_EQ(doctor->m_handledMessages.size(), 1u);
}

TEST_F(PuzzleMouseTest, AGoalAsksItsQuestionWhenTheBoardIsShownAndWhenClicked) {
    LoadGlobalSoundStates();
    // One question entry is loaded, and its sound state is question1.
    ASSERT_EQ(LoadQuestionList(AppPath(kQuestionListFile)), 1u);
    std::shared_ptr<SoundState> question = FindGlobalSoundState("question1");
    ASSERT_NE(question, nullptr);
    ASSERT_FALSE(question->IsPlaying());

    // The first goal's state is "goalred" and the second's is the default "solid"; only the first
    // asks.
    PuzzleObject& board = Board({{"goal", 2, 2, 0, 0, false, "goalred"}, {"goal", 4, 4}});
    EXPECT_TRUE(question->IsPlaying()) << "asked when the board turns on";
    m_timers.Advance(1000);  // the half-second question ends
    board.UpdateGameObject(X(2), Y(2), "handmouseclick");
    EXPECT_TRUE(question->IsPlaying()) << "asked again when the hand clicks the goal";
    m_timers.Advance(1000);  // the half-second question ends
    board.UpdateGameObject(X(4), Y(4), "handmouseclick");
    EXPECT_FALSE(question->IsPlaying()) << "a goal without a question entry is silent";

    // Not while hidden, nor while the content is checked.
    board.TurnOff();
    m_timers.Advance(1000);
    // A board that is hidden when it turns on asks nothing.
    board.SetVisible(false);
    board.TurnOn();
    EXPECT_FALSE(question->IsPlaying());
    board.SetVisible(true);
    // While content is checked, turning on asks nothing either.
    g_bVerifying = true;
    board.TurnOn();
    EXPECT_FALSE(question->IsPlaying());
    // Clears the loaded list so later tests start without a question.
    ClearQuestionList();
}
