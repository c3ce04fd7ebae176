// The colour arithmetic and the bilinear scaling of the face, with their rounding.

#include "personalize/PhotoRaster.h"

#include "PhotoFixture.h"

namespace {

using kiv::RgbColor;

TEST(PhotoRasterTest, FloorIsRoundingOfVMinusAHalf) {
    struct Case {
        double v;
        std::int64_t result;
    } cases[] = {
        {0, 0},   {1, 0},   {2, 2},   {3, 2},    {4, 4},     {5, 4},   {2.3, 2},
        {2.9, 2}, {3.2, 3}, {1.5, 1}, {0.75, 0}, {-0.2, -1}, {-1, -2},  // -1.5: halves go to the
                                                                        // even -2
    };
    for (const Case& c : cases) EXPECT_EQ(PhotoRaster::floor(c.v), c.result) << c.v;
}

TEST(PhotoRasterTest, ExtractsAndBlendsChannels) {
    const std::uint32_t color = 30 + 256 * 20 + 65536 * 10;
    EXPECT_EQ(PhotoRaster::ExtractR(color), 30);
    EXPECT_EQ(PhotoRaster::ExtractG(color), 20);
    EXPECT_EQ(PhotoRaster::ExtractB(color), 10);

    struct Case {
        std::uint32_t from, to;
        int alpha;
        std::uint32_t result;
    } cases[] = {
        {RgbColor(12, 34, 56), RgbColor(255, 255, 255), 255, RgbColor(12, 34, 56)},
        {RgbColor(12, 34, 56), RgbColor(1, 2, 3), 0, RgbColor(1, 2, 3)},
        // 128 × 255 / 255, 127 × 255 / 255, 128 × 100 / 255 = 50.2
        {RgbColor(255, 0, 100), RgbColor(0, 255, 0), 128, RgbColor(128, 127, 50)},
        // 10 × 3 / 255 + 245 × 200 / 255 = 192.27; 10 × 255 / 255 + 0 = 10
        {RgbColor(3, 255, 0), RgbColor(200, 0, 0), 10, RgbColor(192, 10, 0)},
        {RgbColor(12, 34, 56), RgbColor(1, 2, 3), 300, RgbColor(12, 34, 56)},  // taken as 255
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorText(PhotoRaster::BlendColor(c.from, c.to, c.alpha)), ColorText(c.result))
            << ColorText(c.from) << " over " << ColorText(c.to) << " at " << c.alpha;
}

// One row of grey levels, for scaling along x.
kiv::Bitmap Row(const std::vector<int>& levels) {
    return Painted(static_cast<int>(levels.size()), 1,
                   [&](int x, int) { return RgbColor(levels[x], levels[x], levels[x]); });
}
std::vector<int> Levels(const kiv::Bitmap& bitmap, int y = 0) {
    std::vector<int> levels;
    for (int x = 0; x < bitmap.Width(); ++x) levels.push_back(bitmap.GetPixel(x, y) & 0xFF);
    return levels;
}

TEST(PhotoRasterTest, ResizeSamplesBilinearlyWithItsOwnFloor) {
    struct Case {
        const char* name;
        std::vector<int> source;
        int width;
        std::vector<int> result;
    } cases[] = {
        // Ratio 2: the samples fall on even pixels.
        {"halve", {10, 20, 30, 40}, 2, {10, 30}},
        // Ratio 1.5: sample 1 is halfway between 20 and 31, 25.5 rounds to the even 26.
        {"two thirds", {10, 20, 31}, 2, {10, 26}},
        // Ratio 0.5: 0, 0.5, 1, 1.5. At 1, floor gives 0 with fx = 1: the pixel at 1 itself.
        // At 1.5 there is no pixel right of 1, which is used on both sides.
        {"double", {0, 100}, 4, {0, 50, 100, 100}},
        {"odd halves round to even", {0, 5}, 4, {0, 2, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kiv::Bitmap source = Row(c.source);
        kiv::Bitmap result = PhotoRaster::Resize(source, source.Width(), 1, c.width, 1);
        EXPECT_EQ(Levels(result), c.result);
    }

    // Same size: every pixel comes back, odd columns and rows included.
    const kiv::Bitmap photo = Gradient(32, 32);
    EXPECT_TRUE(SameBitmap(PhotoRaster::Resize(photo, 32, 32, 32, 32), photo));
}

TEST(PhotoRasterTest, ResizeBlendsRowsAfterRoundingEachRow) {
    // 2 × 2 to 4 × 4: the sample at (0.5, 0.5) blends the rows' rounded blends.
    kiv::Bitmap source(2, 2);
    source.SetPixel(0, 0, RgbColor(0, 0, 0));
    source.SetPixel(1, 0, RgbColor(5, 10, 255));
    source.SetPixel(0, 1, RgbColor(10, 20, 255));
    source.SetPixel(1, 1, RgbColor(21, 40, 255));
    kiv::Bitmap result = PhotoRaster::Resize(source, 2, 2, 4, 4);
    // Red: top 2.5 -> 2, bottom 15.5 -> 16, then 9. Green: 5, 30, then 17.5 -> 18. Blue:
    // 127.5 -> 128, 255, then 191.5 -> 192.
    EXPECT_EQ(ColorText(result.GetPixel(1, 1)), ColorText(RgbColor(9, 18, 192)));
    EXPECT_EQ(ColorText(result.GetPixel(3, 3)), ColorText(RgbColor(21, 40, 255)));
}

TEST(PhotoRasterTest, ResizeReadsOutsideTheSourceAsBlack) {
    // The size to scale from is wider than the bitmap: the missing pixel is black.
    EXPECT_EQ(Levels(PhotoRaster::Resize(Row({255}), 2, 1, 4, 1)),
              (std::vector<int>{255, 128, 0, 0}));
    EXPECT_EQ(PhotoRaster::Resize(Row({1, 2}), 2, 1, 0, 5).Width(), 0);
    EXPECT_EQ(PhotoRaster::Resize(Row({1, 2}), 2, 1, 3, -1).Height(), 0);
}

}  // namespace
