// The pieces the child placed or moved are kept in the board's memento, through a saved game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PuzzleFixture.h"
#include "engine/GameObjectMemento.h"
#include "util/DataFiles.h"

using PuzzleSaveTest = PuzzleFixture;

namespace {

std::vector<std::string> Names(const GameObjectMemento& memento) {
    std::vector<std::string> names;
    for (const auto& entry : memento.m_ptrMementoChildren)
        names.push_back(entry.item->m_strObjectName);
    return names;
}

const std::vector<PieceSpec> kPieces = {{"light", 0, 0, 10, 0},
                                        {"lpipe", 2, 2, 0, 0, true},
                                        {"goal", 5, 5},
                                        {"lpipe", 3, 3, 0, 0, true}};

}  // namespace

TEST_F(PuzzleSaveTest, PlacedAndMovedPiecesComeBackFromASavedGame) {
    PuzzleObject& board = Board(kPieces);
    // Moves the first pipe to column 6, row 1, and places a mirror in column 4, row 4.
    board.UpdateGameObject(243, 210, "handmouseclick");
    board.UpdateGameObject(435, 138, "handmouseover");
    board.UpdateGameObject(435, 138, "handmouseclick");
    board.UpdateGameObject(339, 306, "rightmirrorcursormouseover");
    board.UpdateGameObject(339, 306, "rightmirrorcursormouseclick");
    ASSERT_EQ(board.Pieces().size(), 5u);
    Send(board, "startpuzzle");
    Tick(3);
    Send(board, "stoppuzzle");

    GameObjectMemento memento;
    board.CreateMemento(memento);
    EXPECT_EQ(Names(memento), (std::vector<std::string>{"puzzlepiece2", "puzzlepiece5"}));
    {
        TextStream out = OpenTextStream(AppPath("\\saved.txt"), ForWriting, true);
        memento.SaveToFile(out);
    }
    TextStream in = OpenTextStream(AppPath("\\saved.txt"), ForReading, false);
    ASSERT_EQ(in.ReadLine(), "begin");
    GameObjectMemento read;
    ASSERT_TRUE(read.LoadFromFile(in));

    PuzzleObject& again = Board(kPieces);
    again.LoadMemento(read);
    ASSERT_EQ(again.Pieces().size(), 5u);
    EXPECT_EQ(Piece(again, 0).xpos(), 123) << "light starts again from the file";
    EXPECT_EQ(Piece(again, 1).xpos(), 411);
    EXPECT_EQ(Piece(again, 1).ypos(), 138);
    EXPECT_EQ(Piece(again, 3).xpos(), 267) << "an unmoved pipe stays";
    IGameObject& mirror = Piece(again, 4);
    EXPECT_EQ(mirror.ObjectName(), "puzzlepiece5");
    EXPECT_EQ(mirror.ObjectType(), "rightmirror");
    EXPECT_EQ(mirror.CurrentState(), "rightmirror");
    EXPECT_EQ(mirror.xpos(), 315);
    EXPECT_EQ(mirror.ypos(), 282);
    EXPECT_TRUE(mirror.ObjectOn());
    EXPECT_TRUE(Record(again, 4).m_bMovable);
    // The next piece is named after it.
    again.UpdateGameObject(147, 450, "lpipecursormouseover");
    again.UpdateGameObject(147, 450, "lpipecursormouseclick");
    ASSERT_EQ(again.Pieces().size(), 6u);
    EXPECT_EQ(Piece(again, 5).ObjectName(), "puzzlepiece6");

    // A reader that knows nothing of the piece blocks passes over them.
    PuzzleObject& plain = Board(kPieces);
    plain.Inner().LoadMemento(read);
    EXPECT_EQ(plain.Pieces().size(), 4u);
    EXPECT_EQ(plain.Children().Count(), 0u);

    // A saved game from before pieces were kept loads as it did.
    GameObjectMemento older;
    board.Inner().CreateMemento(older);
    PuzzleObject& third = Board(kPieces);
    third.LoadMemento(older);
    EXPECT_EQ(third.Pieces().size(), 4u);
    EXPECT_EQ(Piece(third, 1).xpos(), 219);
}
