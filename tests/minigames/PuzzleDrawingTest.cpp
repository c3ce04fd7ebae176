// The board drawn by the software renderer: the area in use, the grid, the highlight of the
// cell under a piece tool, then the pieces.
#include <gtest/gtest.h>

#include "PixelAssert.h"
#include "PuzzleFixture.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kPiece = 0xFF00A028;  // the fixture's piece picture
// Blue at alpha 111 over white.
constexpr std::uint32_t kArea = 0xFF9090FF;

}  // namespace

class PuzzleDrawingTest : public PuzzleFixture {
protected:
    void Draw(PuzzleObject& board) {
        g_ptrDevice->Clear(kWhite);
        g_ptrDevice->BeginScene();
        board.RefreshDirectX(nullptr, 0, 0);
        g_ptrDevice->EndScene();
    }
    std::uint32_t At(int x, int y) { return g_ptrDevice->ReadPixel(x, y); }
};

TEST_F(PuzzleDrawingTest, AreaGridHighlightAndPiecesInThatOrder) {
    // Two rows and three columns in use; a pipe in the first cell.
    PuzzleObject& board = Board({{"lpipe", 0, 0}}, kBoard, 2, 3);
    Draw(board);
    EXPECT_TRUE(ColorNear(At(140, 110), kPiece)) << "the piece over the area";
    EXPECT_TRUE(ColorNear(At(165, 130), kArea, 3)) << "the area around it";
    EXPECT_TRUE(ColorNear(At(250, 180), kArea, 3)) << "the last cell in use";
    EXPECT_TRUE(ColorNear(At(300, 150), kWhite)) << "a column not in use";
    EXPECT_TRUE(ColorNear(At(150, 200), kWhite)) << "a row not in use";
    EXPECT_TRUE(ColorNear(At(500, 400), kWhite));
    // Grid lines run across the whole grid, in use or not.
    EXPECT_TRUE(ColorNear(At(171, 400), kBlack)) << Hex(At(170, 400)) << " " << Hex(At(172, 400));
    EXPECT_TRUE(ColorNear(At(600, 282), kBlack)) << Hex(At(600, 281)) << " " << Hex(At(600, 283));
    EXPECT_TRUE(ColorNear(At(100, 300), kWhite)) << "left of the grid";

    // A piece tool over a cell lights it red, under the pieces.
    board.UpdateGameObject(140, 110, "lpipecursormouseover");
    Draw(board);
    EXPECT_TRUE(ColorNear(At(140, 110), kPiece));
    const std::uint32_t lit = At(165, 130);
    EXPECT_GT(Channel(lit, 16), 200) << Hex(lit);
    EXPECT_LT(Channel(lit, 8), 100) << Hex(lit);
    EXPECT_TRUE(ColorNear(At(200, 130), kArea, 3)) << "only that cell";

    board.SetVisible(false);
    Draw(board);
    EXPECT_TRUE(ColorNear(At(140, 110), kWhite));
    EXPECT_TRUE(ColorNear(At(171, 400), kWhite));
}

TEST_F(PuzzleDrawingTest, EffectsRunUntilTheyFinish) {
    PuzzleObject& board = Board({{"light", 0, 0, 10, 0}, {"lpipe", 1, 0}});
    Send(board, "startpuzzle");
    Tick(2);
    ASSERT_EQ(board.RunningEffects(), 1u);
    // The fireworks fade in about 20 s of drawn frames.
    for (int frame = 0; frame < 2000 && board.RunningEffects() > 0; ++frame) {
        m_timers.Advance(50);
        Draw(board);
    }
    EXPECT_EQ(board.RunningEffects(), 0u);
}
