// The 100 ms tick: light and matter moving and meeting the pieces of the board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PuzzleFixture.h"

using PuzzleTickTest = PuzzleFixture;

namespace {

// Light moving right along row 1 from column 0 meets a piece in column 1 (x 171, y 138) at
// the second tick, when it stands at x 143.
struct MeetingCase {
    // Type of the piece in column 1, row 1 that the light meets.
    const char* piece;
    // State the light starts in; pipes and blockers decide by it.
    const char* state;
    // Expected after two ticks:
    int x, y;
    // A velocity of 0, 0 after the meeting means the light was stopped.
    int vx, vy;
    const char* newState;
    // Whether the update timer still runs after the two ticks.
    bool running;
    // Effects started by the meeting: a turn starts one, a change of state none.
    std::size_t effects;
};

}  // namespace

// As cells, x 219 is column 2, past the piece; 171, 186 is the cell below it and 171, 90 the cell
// above; 143 means the light stayed short of the piece, either stopped or still moving at its own
// pace.
TEST_F(PuzzleTickTest, EveryRowOfTheMeetingTable) {
    const MeetingCase cases[] = {
        {"lpipe", "solid", 219, 138, 10, 0, "solid", true, 1},
        {"LeftMirror", "solid", 219, 138, 10, 0, "solid", true, 1},
        {"reverselpipe", "solid", 171, 186, 0, 10, "solid", true, 1},
        {"rightmirror", "solid", 171, 186, 0, 10, "solid", true, 1},
        {"spipe", "solid", 171, 90, 0, -10, "solid", true, 1},
        {"solidtoliquidpipe", "solid", 219, 138, 10, 0, "liquid", true, 0},
        {"solidtoliquidpipe", "gas", 143, 138, 0, 0, "gas", false, 0},
        {"solidobstacle", "solid", 143, 138, 0, 0, "solid", false, 0},
        {"solidobstacle", "liquid", 143, 138, 10, 0, "liquid", true, 0},
        {"solidliquidobstacle", "liquid", 143, 138, 0, 0, "liquid", false, 0},
        {"solidliquidobstacle", "gas", 143, 138, 10, 0, "gas", true, 0},
        {"allobstacle", "gas", 143, 138, 0, 0, "gas", false, 0},
        {"liquidtogaspipe", "liquid", 219, 138, 10, 0, "gas", true, 0},
        {"liquidtogaspipe", "solid", 143, 138, 0, 0, "solid", false, 0},
        // These two move the piece past the pipe as the other state pipes do.
        {"gastoliquidpipe", "gas", 219, 138, 10, 0, "liquid", true, 0},
        {"gastoliquidpipe", "solid", 143, 138, 0, 0, "solid", false, 0},
        {"liquidtosolidpipe", "liquid", 219, 138, 10, 0, "solid", true, 0},
        {"liquidtosolidpipe", "gas", 143, 138, 0, 0, "gas", false, 0},
        {"BlueBlocker", "blue", 143, 138, 10, 0, "blue", true, 0},
        {"BlueBlocker", "red", 143, 138, 0, 0, "red", false, 0},
        {"YellowBlocker", "yellow", 143, 138, 10, 0, "yellow", true, 0},
        {"YellowBlocker", "blue", 143, 138, 0, 0, "blue", false, 0},
        {"RedBlocker", "red", 143, 138, 10, 0, "red", true, 0},
        {"RedBlocker", "yellow", 143, 138, 0, 0, "yellow", false, 0},
        {"AllBlocker", "red", 143, 138, 0, 0, "red", false, 0},
        {"obstacle", "solid", 143, 138, 0, 0, "solid", false, 0},
        {"obstaclerock", "solid", 143, 138, 0, 0, "solid", false, 0},
        {"BlueAdder", "solid", 143, 138, 10, 0, "solid", true, 0},
        {"RedSubtractor", "solid", 143, 138, 10, 0, "solid", true, 0},
        {"plant", "solid", 143, 138, 10, 0, "solid", true, 0},
    };
    for (const MeetingCase& c : cases) {
        // The light starts at 123, 138 and moves 10 pixels a tick, so after two ticks it is at
        // 143, 28 pixels short of the piece.
        PuzzleObject& board = Board({{"light", 0, 1, 10, 0, false, c.state}, {c.piece, 1, 1}});
        Send(board, "startpuzzle");
        // Each tick is 100 ms on the manual clock.
        Tick(2);
        IGameObject& light = Piece(board, 0);
        const PuzzlePieceMemento& r = Record(board, 0);
        const std::string what = std::string(c.piece) + " meeting " + c.state;
        EXPECT_EQ(light.xpos(), c.x) << what;
        EXPECT_EQ(light.ypos(), c.y) << what;
        EXPECT_EQ(r.m_nVelocityX, c.vx) << what;
        EXPECT_EQ(r.m_nVelocityY, c.vy) << what;
        EXPECT_EQ(r.m_strState, c.newState) << what;
        // A timer id of 0 means the board has stopped ticking.
        EXPECT_EQ(board.PuzzleUpdateTimerID() != 0, c.running) << what;
        EXPECT_EQ(board.RunningEffects(), c.effects) << what;
        // A turn sounds "highlight2"; a stop sounds "blocked".
        EXPECT_EQ(Sounding(board), c.effects > 0 ? "highlight2"
                                   : c.running   ? ""
                                                 : "blocked")
            << what;
        // Stops the tick before the board is released, so the next case starts on a new board.
        Send(board, "stoppuzzle");
        m_boards.clear();
    }
}

TEST_F(PuzzleTickTest, AStopWithoutABlockedSoundBeepsOnceAndTheTickEnds) {
    // The quiet board has no sounds, so a stop against the obstacle can only beep.
    PuzzleObject& board = Board({{"light", 0, 1, 10, 0}, {"obstacle", 1, 1}}, kQuietBoard);
    Send(board, "startpuzzle");
    Tick(2);
    // A stop clears both the timer and the current-puzzle pointer.
    EXPECT_EQ(board.PuzzleUpdateTimerID(), 0u);
    EXPECT_EQ(g_ptrCurrentPuzzle, nullptr);
    EXPECT_EQ(kiv::Audio().Mixer().VoiceCount(), 1u) << "the alert";
    // With the timer gone, ten more ticks add no alert.
    Tick(10);
    EXPECT_LE(kiv::Audio().Mixer().VoiceCount(), 1u) << "no alert per tick";
}

TEST_F(PuzzleTickTest, LightLeavingTheGridInUseStops) {
    // Three columns in use: the light starts in the last one and goes off it.
    PuzzleObject& board = Board({{"light", 2, 0, 10, 0}}, kBoard, 8, 3);
    Send(board, "startpuzzle");
    Tick(3);
    // After three ticks the light is at 249, still inside the area.
    EXPECT_NE(board.PuzzleUpdateTimerID(), 0u);
    Tick(2);
    // By the fifth tick it has reached 269, past 267, and it stops there.
    EXPECT_EQ(board.PuzzleUpdateTimerID(), 0u);
    EXPECT_EQ(Piece(board, 0).xpos(), 269) << "stopped where it left the area";
    EXPECT_EQ(Record(board, 0).m_nVelocityX, 0);
    EXPECT_EQ(Sounding(board), "blocked");
}

TEST_F(PuzzleTickTest, AFactoryAddsItsLayerOnceAndAFilterRemovesOneATick) {
    // The light is over the piece at ticks 2, 3, 4 and 5.
    struct Case {
        const char* piece;
        std::vector<std::string> carried;
        std::vector<std::vector<std::string>> afterTick;  // ticks 2 to 6
        std::size_t effects;
    };
    const Case cases[] = {
        {"redfactory",
         {"blue"},
         {{"blue", "red"}, {"blue", "red"}, {"blue", "red"}, {"blue", "red"}, {"blue", "red"}},
         1},
        {"redfilter",
         {"red", "blue", "red", "red"},
         {{"blue", "red", "red"}, {"blue", "red"}, {"blue"}, {"blue"}, {"blue"}},
         3},
        {"bluefilter", {"red"}, {{"red"}, {"red"}, {"red"}, {"red"}, {"red"}}, 0},
    };
    for (const Case& c : cases) {
        PuzzleObject& board =
            Board({{"light", 0, 0, 10, 0, false, "solid", "any", c.carried}, {c.piece, 1, 0}});
        Send(board, "startpuzzle");
        // After tick 1 the light is not yet over the piece.
        Tick(1);
        // A filter takes out the first matching layer on each tick the light is over it, keeping
        // the order of the rest and starting one effect per removal: "red, blue, red, red" loses a
        // red at ticks 2, 3 and 4, hence 3 effects, while a factory adds its layer only once.
        for (std::size_t i = 0; i < c.afterTick.size(); ++i) {
            Tick(1);
            EXPECT_EQ(Layers(Record(board, 0)), c.afterTick[i]) << c.piece << " tick " << i + 2;
        }
        EXPECT_EQ(board.RunningEffects(), c.effects) << c.piece;
        // Neither a factory nor a filter stops the light.
        EXPECT_NE(board.PuzzleUpdateTimerID(), 0u) << c.piece;
        m_boards.clear();
    }
}

TEST_F(PuzzleTickTest, TwoLightsReachingOnePipeAreBothTurned) {
    // The second may be picked up by the child; it is light all the same.
    PuzzleObject& board =
        Board({{"light", 0, 1, 10, 0}, {"lpipe", 1, 1}, {"light", 0, 1, 10, 0, true}});
    Send(board, "startpuzzle");
    // Both lights start in the same cell at the same speed, and each is turned past the pipe with
    // an effect of its own.
    Tick(2);
    EXPECT_EQ(Piece(board, 0).xpos(), 219);
    EXPECT_EQ(Piece(board, 2).xpos(), 219);
    EXPECT_EQ(board.RunningEffects(), 2u);
}

TEST_F(PuzzleTickTest, APieceSentOnMeetsTheNextCellAtOnceWhateverTheOrderOfTheFile) {
    struct Case {
        const char* what;
        std::vector<PieceSpec> pieces;
        int x, y;
        int vx, vy;
        const char* state;
        bool running;
    };
    const Case cases[] = {
        // Down from the mirror at column 1 into the left mirror below it, which the file
        // lists first: turned right again in the same tick.
        {"mirror after mirror",
         {{"leftmirror", 1, 2}, {"light", 0, 1, 10, 0}, {"rightmirror", 1, 1}},
         219,
         186,
         10,
         0,
         "solid",
         true},
        // Matter falling through a state pipe lands in the cell below it, in its column.
        {"down through a pipe",
         {{"matter", 1, 0, 0, 10}, {"solidtoliquidpipe", 1, 1}},
         171,
         186,
         0,
         10,
         "liquid",
         true},
        // Two pipes passing the light up and down between them: it stops instead of
        // spinning for ever.
        {"pipes in a circle",
         {{"light", 1, 0, 0, 10}, {"reverselpipe", 1, 1}, {"spipe", 1, 2}},
         -1,
         -1,
         0,
         0,
         "solid",
         false},
    };
    for (const Case& c : cases) {
        PuzzleObject& board = Board(c.pieces);
        Send(board, "startpuzzle");
        Tick(2);
        // File order differs between cases, so the moving piece is found by its type rather than
        // by its index.
        std::size_t mover = 0;
        while (Piece(board, mover).ObjectType() != "light" &&
               Piece(board, mover).ObjectType() != "matter") {
            ++mover;
        }
        const PuzzlePieceMemento& r = Record(board, mover);
        // A negative x marks a case whose end position is not checked.
        if (c.x >= 0) {
            EXPECT_EQ(Piece(board, mover).xpos(), c.x) << c.what;
            EXPECT_EQ(Piece(board, mover).ypos(), c.y) << c.what;
        }
        EXPECT_EQ(r.m_nVelocityX, c.vx) << c.what;
        EXPECT_EQ(r.m_nVelocityY, c.vy) << c.what;
        EXPECT_EQ(r.m_strState, c.state) << c.what;
        EXPECT_EQ(board.PuzzleUpdateTimerID() != 0, c.running) << c.what;
        Send(board, "stoppuzzle");
        m_boards.clear();
    }
}

// "ordered" compares the carried layers with the goal's position by position, and "any" compares
// them as multisets; subtype and layer names match regardless of case, and the counts must agree.
TEST_F(PuzzleTickTest, GoalsCompareLayersInOrderOrAsAMultiset) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* subtype;
        Names carried;
        Names asked;
        bool solved;
    };
    const Case cases[] = {
        {"ordered", {"red", "blue"}, {"red", "blue"}, true},
        {"Ordered", {"red", "blue"}, {"blue", "red"}, false},
        {"any", {"red", "blue"}, {"blue", "red"}, true},
        {"any", {"red", "blue", "red"}, {"red", "blue", "blue"}, false},
        {"any", {"red", "blue", "red"}, {"red", "red", "blue"}, true},
        {"any", {"RED"}, {"red"}, true},
        {"any", {"red"}, {"red", "red"}, false},
        {"ordered", {"red"}, {"red", "blue"}, false},
        {"any", {}, {}, true},
        {"any", {"red"}, {}, false},
    };
    for (const Case& c : cases) {
        PuzzleObject& board = Board({{"light", 0, 1, 10, 0, false, "solid", "any", c.carried},
                                     {"goal", 1, 1, 0, 0, false, "", c.subtype, c.asked}});
        Send(board, "startpuzzle");
        Tick(2);
        const std::string what =
            std::string(c.subtype) + " goal, " + std::to_string(c.carried.size()) + " carried";
        // The light stops on the goal either way.
        EXPECT_EQ(Piece(board, 0).xpos(), 171) << what;
        EXPECT_EQ(Piece(board, 0).ypos(), 138) << what;
        EXPECT_EQ(Record(board, 0).m_nVelocityX, 0) << what;
        EXPECT_EQ(board.PuzzleUpdateTimerID(), 0u) << what;
        // A solve hides the board, starts one effect and messages the layer, while a failure
        // leaves the board shown and sounds "blocked".
        EXPECT_EQ(board.Visible(), !c.solved) << what;
        EXPECT_EQ(board.RunningEffects(), c.solved ? 1u : 0u) << what;
        EXPECT_EQ(Sounding(board), c.solved ? "highlight2" : "blocked") << what;
        EXPECT_EQ(m_layer.messages.empty(), !c.solved) << what;
        // The layer outlives each board, so its messages are cleared between cases.
        m_layer.messages.clear();
        m_boards.clear();
    }
}

TEST_F(PuzzleTickTest, ASolveTellsThePatientAndTheInventionInOrder) {
    PuzzleObject& board = Board({{"light", 0, 1, 10, 0}, {"goal", 1, 1}});
    const std::vector<std::string> solved = {"totype_patient_rundoctorstate", "showobj_invention2",
                                             "showobj_invention2", "hideobj_start",
                                             "toobj_invention2_specialeffect_fireworks"};
    // The first solve after turning on also tells the patient to step on, ahead of the messages
    // every solve sends.
    std::vector<std::string> first = {"totype_patient_incrementstate"};
    first.insert(first.end(), solved.begin(), solved.end());

    Send(board, "startpuzzle");
    Tick(2);
    EXPECT_EQ(m_layer.messages, first);
    EXPECT_FALSE(board.Visible());

    // Again without turning the board off and on: no second step for the patient.
    m_layer.messages.clear();
    // The board is reset and shown again, since the solve hid it.
    Send(board, "resetpuzzle");
    board.SetVisible(true);
    Send(board, "startpuzzle");
    Tick(2);
    EXPECT_EQ(m_layer.messages, solved);

    m_layer.messages.clear();
    // Turning the board off and on again re-arms the patient's step, so the next solve sends it
    // once more.
    board.TurnOff();
    board.TurnOn();
    Send(board, "resetpuzzle");
    board.SetVisible(true);
    Send(board, "startpuzzle");
    Tick(2);
    EXPECT_EQ(m_layer.messages, first);
}

TEST_F(PuzzleTickTest, ResetRestoresLightAndMatterAndKeepsThePlayersPieces) {
    PuzzleObject& board = Board({{"light", 0, 1, 10, 0, false, "solid", "any", {"blue"}},
                                 {"solidtoliquidpipe", 1, 1},
                                 {"redfactory", 4, 1},
                                 {"matter", 0, 3, 0, 10, false, "gas"},
                                 {"lpipe", 6, 6, 0, 0, true}});
    // The child moves the file's pipe and places one of its own.
    IGameObject& pipe = Piece(board, 4);
    // The file's pipe at column 6, row 6 sits at 411, 378, and a click 5 pixels inside picks it
    // up.
    board.UpdateGameObject(pipe.xpos() + 5, pipe.ypos() + 5, "handmouseclick");
    board.UpdateGameObject(500, 400, "handmouseover");
    // The click at (460, 400) is in column 7, row 6, a free cell, so the pipe lands there.
    board.UpdateGameObject(460, 400, "handmouseclick");
    board.UpdateGameObject(600, 100, "rightmirrorcursormouseover");
    board.UpdateGameObject(600, 100, "rightmirrorcursormouseclick");
    ASSERT_EQ(board.Pieces().size(), 6u);
    const int pipeX = pipe.xpos();
    const int mirrorX = Piece(board, 5).xpos();

    Send(board, "startpuzzle");
    // Twelve ticks let the light pass the state pipe, turning liquid, and reach the factory, which
    // adds red.
    Tick(12);
    ASSERT_EQ(Record(board, 0).m_strState, "liquid");
    ASSERT_EQ(Layers(Record(board, 0)), (std::vector<std::string>{"blue", "red"}));
    // Reset stops the tick and puts the light and the matter back to their file values: position,
    // state, velocity and layers.
    Send(board, "resetpuzzle");
    EXPECT_EQ(board.PuzzleUpdateTimerID(), 0u);
    EXPECT_EQ(Piece(board, 0).xpos(), 123);
    EXPECT_EQ(Piece(board, 0).ypos(), 138);
    EXPECT_EQ(Record(board, 0).m_strState, "solid");
    EXPECT_EQ(Record(board, 0).m_nVelocityX, 10);
    EXPECT_EQ(Layers(Record(board, 0)), std::vector<std::string>{"blue"});
    // The matter was placed in row 3, at 90 + 3 × 48 = 234.
    EXPECT_EQ(Piece(board, 3).ypos(), 234);
    EXPECT_EQ(Record(board, 3).m_nVelocityY, 10);
    // Pieces the child moved or placed stay where they are.
    EXPECT_EQ(pipe.xpos(), pipeX);
    EXPECT_EQ(Piece(board, 5).xpos(), mirrorX);
    // Reset also clears the current cell and any carrying or placing.
    EXPECT_EQ(board.CurrentCell(), nullptr);
    EXPECT_FALSE(board.Dragging());
    EXPECT_FALSE(board.Placing());
}
