// A frame copied out of an object's picture into a bitmap of its own.

#include <gtest/gtest.h>

#include "engine/BitmapObject.h"

namespace {

// A 4 × 3 picture whose pixel (x, y) is RGB(x + 1, y + 1, 9).
kiv::Bitmap Picture() {
    kiv::Bitmap picture(4, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) picture.SetPixel(x, y, kiv::RgbColor(x + 1, y + 1, 9));
    }
    return picture;
}

}  // namespace

TEST(BitmapObjectTest, CopiesTheFrameRectangle) {
    const kiv::Bitmap picture = Picture();
    BitmapObject frame;
    EXPECT_EQ(frame.Width(), 0);
    EXPECT_EQ(frame.Height(), 0);

    frame.GenerateBitmap(&picture, 2, 2, 1, 1);
    EXPECT_EQ(frame.Width(), 2);
    EXPECT_EQ(frame.Height(), 2);
    kiv::Bitmap expected(2, 2);
    expected.SetPixel(0, 0, picture.GetPixel(1, 1));
    expected.SetPixel(1, 0, picture.GetPixel(2, 1));
    expected.SetPixel(0, 1, picture.GetPixel(1, 2));
    expected.SetPixel(1, 1, picture.GetPixel(2, 2));
    EXPECT_EQ(frame.GetHandle(), expected);

    // Picture (2, 1) is RGB(3, 2, 9): 3 + 256 × 2 + 65536 × 9.
    EXPECT_EQ(frame.GetPixelRGB(1, 0), 3u + 512u + 589824u);
    EXPECT_EQ(frame.GetPixelRGB(2, 0), kiv::kInvalidColor);
    EXPECT_EQ(frame.GetPixelRGB(0, -1), kiv::kInvalidColor);
    EXPECT_EQ(frame.GetRed(1, 0), 0);
    EXPECT_EQ(frame.GetGreen(1, 0), 0);
    EXPECT_EQ(frame.GetBlue(1, 0), 0);
}

TEST(BitmapObjectTest, AreaBeyondThePictureStaysBlack) {
    const kiv::Bitmap picture = Picture();
    BitmapObject frame;
    frame.GenerateBitmap(&picture, 3, 2, 2, 2);  // only the first row's first two pixels
    kiv::Bitmap expected(3, 2);
    expected.SetPixel(0, 0, picture.GetPixel(2, 2));
    expected.SetPixel(1, 0, picture.GetPixel(3, 2));
    EXPECT_EQ(frame.GetHandle(), expected);

    // A second frame replaces the first; no picture at all gives a black frame.
    frame.GenerateBitmap(nullptr, 5, 1, 0, 0);
    EXPECT_EQ(frame.GetHandle(), kiv::Bitmap(5, 1));
    EXPECT_EQ(frame.Width(), 5);
    EXPECT_EQ(frame.Height(), 1);
}
