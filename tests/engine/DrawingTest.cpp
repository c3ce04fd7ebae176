// Object trees drawn by the software renderer and read back pixel by pixel. The fixture's
// picture has a colour of its own in every column and row: RGB(6x, 12y, 90).

#include <memory>
#include <string>

#include "AnimatedObjectFixture.h"
#include "PixelAssert.h"
#include "engine/PuzzlePieceMemento.h"
#include "gfx/ParticleEffect.h"
#include "platform/Bitmap.h"

namespace {

// Opaque black with alpha in the top byte; Draw clears to it, so any pixel no frame covers reads
// back as this value.
constexpr std::uint32_t kBlack = 0xFF000000;

// The screen colour of picture pixel (x, y).
std::uint32_t Picture(int x, int y) {
    // Packed as ARGB: Picture(5, 5) is 0xFF000000 | 30 << 16 | 60 << 8 | 90 = 0xFF1E3C5A.
    return 0xFF000000u | static_cast<std::uint32_t>(6 * x) << 16 |
           static_cast<std::uint32_t>(12 * y) << 8 | 90u;
}

// Counts its updates and renders; finishes at the update it is told.
class CountingEffect : public ParticleEffect {
public:
    // Held through a shared_ptr so the test can still read the counts after the sprite has
    // destroyed a finished effect.
    struct Counts {
        int updates = 0;
        int renders = 0;
    };
    CountingEffect(std::shared_ptr<Counts> counts, int finishAtUpdate)
        : ParticleEffect(Seeding::AtBegin),
          m_counts(std::move(counts)),
          m_finishAt(finishAtUpdate) {}
    void Begin() override {}
    // Returns true exactly on the update numbered m_finishAt, which the sprite treats as finished.
    // With 1000, the effect never finishes in these tests.
    bool Update() override { return ++m_counts->updates == m_finishAt; }
    void Render() override { ++m_counts->renders; }

private:
    void ResetParticle(int) override {}

    std::shared_ptr<Counts> m_counts;
    int m_finishAt;
};

}  // namespace

class DrawingTest : public AnimatedObjectFixture {
protected:
    // Draws one frame of the tree under `root` on a black screen.
    void Draw(IGameObject& root) {
        g_ptrDevice->Clear(kBlack);
        g_ptrDevice->BeginScene();
        // A zero offset draws the root at its own position; its children are offset from there.
        root.RefreshDirectX(nullptr, 0, 0);
        g_ptrDevice->EndScene();
    }
    std::uint32_t At(int x, int y) { return g_ptrDevice->ReadPixel(x, y); }

    // The whole 40 × 20 picture as one frame, placed at (x, y).
    GameObject& Wide(int x, int y) {
        GameObject& sprite = On();
        Send(sprite, "changestate_wide");
        sprite.Setxpos(static_cast<std::int16_t>(x));
        sprite.Setypos(static_cast<std::int16_t>(y));
        return sprite;
    }
};

TEST_F(DrawingTest, FramesClipAtTheScreenEdgesSkippingTheirHiddenTexels) {
    struct Case {
        int x, y;    // where the frame is placed
        int sx, sy;  // a screen pixel
        int px, py;  // the picture pixel expected there, or -1 for the background
        const char* what;
    };
    // The frame is 40 × 20 on an 800 × 600 screen. At x = 761, screen column 799 shows picture
    // column 799 − 761 = 38, because column 39 would land on 800.
    const Case cases[] = {
        {-30, 50, 0, 55, 30, 5, "30 columns over the left edge: starts at column 30"},
        {-30, 50, 9, 55, 39, 5, "and ends with the last column"},
        {-30, 50, 10, 55, -1, -1, "nothing right of it"},
        {760, 50, 799, 55, 39, 5, "right edge at 800: not clipped"},
        {761, 50, 761, 55, 0, 5, "right edge at 801: starts unchanged"},
        {761, 50, 799, 55, 38, 5, "and loses its last column"},
        {100, 580, 105, 599, 5, 19, "bottom edge at 600: not clipped"},
        {100, 581, 105, 599, 5, 18, "bottom edge at 601: loses its last row"},
        {100, -5, 105, 0, 5, 5, "over the top edge: starts at row 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& sprite = Wide(c.x, c.y);
        Draw(sprite);
        // A negative px marks a pixel that must stay background.
        EXPECT_TRUE(ColorNear(At(c.sx, c.sy), c.px < 0 ? kBlack : Picture(c.px, c.py)));
        m_objects.clear();
    }
}

TEST_F(DrawingTest, KeyedPixelsShowWhatIsBehind) {
    GameObject& sprite = On();  // a0 at (100, 50)
    Draw(sprite);
    EXPECT_TRUE(ColorNear(At(102, 57), Picture(2, 7)));
    // Picture (2, 8) is RGB(200, 200, 200), the key colour, so the black behind it shows through.
    EXPECT_TRUE(ColorNear(At(102, 58), kBlack)) << "RGB(200, 200, 200) is transparent";
    EXPECT_TRUE(ColorNear(At(110, 55), kBlack)) << "a 10-pixel frame ends at x = 109";
}

TEST_F(DrawingTest, ChildrenAreOffsetByTheirOwnParentOnly) {
    GameObject& root = Wide(100, 0);
    GameObject& child = Wide(200, 0);
    GameObject& grandchild = Wide(10, 0);
    // m_objects holds the sprites in the order On loaded them: root, child, grandchild.
    root.AddChildObject(m_objects[1]);
    child.AddChildObject(m_objects[2]);

    Draw(root);
    EXPECT_TRUE(ColorNear(At(105, 5), Picture(5, 5))) << "the root at its own position";
    EXPECT_TRUE(ColorNear(At(315, 5), Picture(15, 5))) << "the child at 200 + 100";
    // The grandchild is offset only by its parent, the child, at 200, so it lands at 210 and
    // screen x 215 shows picture column 5.
    EXPECT_TRUE(ColorNear(At(215, 5), Picture(5, 5))) << "the grandchild at 10 + 200, not 310";

    grandchild.SetVisible(false);
    Draw(root);
    EXPECT_TRUE(ColorNear(At(215, 5), kBlack));
    EXPECT_TRUE(ColorNear(At(315, 5), Picture(15, 5)));
}

TEST_F(DrawingTest, AnInvisibleParentHidesItsSubtreeWithEffectsAndLayers) {
    GameObject& root = Wide(100, 0);
    GameObject& child = Wide(200, 0);
    root.AddChildObject(m_objects[1]);
    auto counts = std::make_shared<CountingEffect::Counts>();
    child.AddEffect(std::make_unique<CountingEffect>(counts, 1000));
    PuzzlePieceMemento piece;
    piece.m_ptrLayers.push_back(variable{"a1", "", ""});
    root.SetPuzzlePieceInfo(piece);

    root.SetVisible(false);
    Draw(root);
    EXPECT_TRUE(ColorNear(At(105, 5), kBlack));
    EXPECT_TRUE(ColorNear(At(315, 5), kBlack));
    // Hiding the root stops drawing of the whole subtree, and the child's effect is not updated
    // either.
    EXPECT_EQ(counts->updates, 0) << "effects of a hidden subtree do not move";

    root.SetVisible(true);
    Draw(root);
    EXPECT_TRUE(ColorNear(At(315, 5), Picture(15, 5)));
    // One visible frame updates the effect twice.
    EXPECT_EQ(counts->updates, 2);
    // The layer (frame a1, columns 10 … 19 of the top row) is drawn over the root's frame.
    EXPECT_TRUE(ColorNear(At(102, 2), Picture(12, 2)));
    EXPECT_TRUE(ColorNear(At(112, 2), Picture(12, 2))) << "the frame itself beyond the layer";
}

TEST_F(DrawingTest, EffectsMoveTwicePerFrameAndAFinishedOneIsNotDrawn) {
    GameObject& sprite = On();
    auto lasting = std::make_shared<CountingEffect::Counts>();
    auto brief = std::make_shared<CountingEffect::Counts>();
    sprite.AddEffect(std::make_unique<CountingEffect>(lasting, 3));
    sprite.AddEffect(std::make_unique<CountingEffect>(brief, 1));

    Draw(sprite);
    // Each Draw updates every effect twice and renders it after each update that does not finish
    // it.
    EXPECT_EQ(lasting->updates, 2);
    EXPECT_EQ(lasting->renders, 2);
    // The brief effect finishes on its first update, so it is removed before any render.
    EXPECT_EQ(brief->updates, 1) << "removed on its first update";
    EXPECT_EQ(brief->renders, 0);
    ASSERT_EQ(sprite.Effects().size(), 1u);

    Draw(sprite);  // the lasting one finishes on this frame's first pass
    // The lasting effect reaches its third update on the first pass and is removed without another
    // render.
    EXPECT_EQ(lasting->updates, 3);
    EXPECT_EQ(lasting->renders, 2);
    EXPECT_TRUE(sprite.Effects().empty());
}

TEST_F(DrawingTest, RefreshCopiesFramesIntoABitmapWithoutTransparency) {
    GameObject& sprite = On();  // a0 at (100, 50)
    kiv::Bitmap surface(800, 600, kiv::RgbColor(1, 2, 3));
    sprite.Refresh(&surface, 0, 0);
    // Refresh copies the raw pixels: picture (2, 7) gives RGB(12, 84, 90), and the key colour at
    // (102, 58) is copied as is, not treated as transparent.
    EXPECT_EQ(surface.GetPixel(102, 57), kiv::RgbColor(12, 84, 90));
    EXPECT_EQ(surface.GetPixel(102, 58), kiv::RgbColor(200, 200, 200));
    EXPECT_EQ(surface.GetPixel(110, 55), kiv::RgbColor(1, 2, 3));

    sprite.SetVisible(false);
    kiv::Bitmap hidden(800, 600, kiv::RgbColor(1, 2, 3));
    sprite.Refresh(&hidden, 0, 0);
    // A hidden sprite writes nothing into the bitmap.
    EXPECT_EQ(hidden.GetPixel(102, 57), kiv::RgbColor(1, 2, 3));
}
