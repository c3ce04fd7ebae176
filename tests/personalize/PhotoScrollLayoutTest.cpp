// The outline window's scroll bars: when they scroll, how far, where the photo goes.

#include "personalize/PhotoScrollLayout.h"

#include <gtest/gtest.h>

namespace {

// A window 789 × 590 inside, 17-pixel bars, 60 pixels of text above the photo.
constexpr PhotoScrollLayout::Window kWindow{789, 590, 17, 17, 60};

TEST(PhotoScrollLayoutTest, BarsScrollOnlyWhatDoesNotFitIn20PixelSteps) {
    struct Case {
        const char* name;
        int width, height;
        bool horizontal;
        int horizontalMax;
        bool vertical;
        int verticalMax;
    } cases[] = {
        {"smaller than the window", 640, 480, false, 0, false, 0},
        // 772 + 17 bar = 789 wide, 513 + 17 + 60 = 590 high: exactly fits.
        {"exactly fitting", 772, 513, false, 0, false, 0},
        {"a few pixels over", 777, 514, true, 0, true, 0},
        // 228 / 20 = 11.4; 187 / 20 = 9.35.
        {"larger", 1000, 700, true, 11, true, 9},
        // 230 / 20 = 11.5 -> 12, 250 / 20 = 12.5 -> 12: halves to even.
        {"halves", 1002, 763, true, 12, true, 12},
        {"a wide photo", 3000, 100, true, 111, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoScrollLayout layout(c.width, c.height, kWindow);
        EXPECT_EQ(layout.HorizontalEnabled(), c.horizontal);
        EXPECT_EQ(layout.HorizontalMax(), c.horizontalMax);
        EXPECT_EQ(layout.VerticalEnabled(), c.vertical);
        EXPECT_EQ(layout.VerticalMax(), c.verticalMax);
    }
}

TEST(PhotoScrollLayoutTest, PlacesThePhotoAndTheBars) {
    PhotoScrollLayout layout(1000, 700, kWindow);
    EXPECT_EQ(layout.PhotoLeft(0), 0);
    EXPECT_EQ(layout.PhotoLeft(3), -60);
    EXPECT_EQ(layout.PhotoLeft(99), -220) << "held to the bar's range";
    EXPECT_EQ(layout.PhotoTop(0), 77);
    EXPECT_EQ(layout.PhotoTop(2), 37);
    EXPECT_EQ(layout.PhotoTop(-5), 77);

    // Horizontal: at left 4, 4 above the bottom, as wide as the inside less the vertical bar
    // and 8. Vertical: 4 from the right, from under the text to 4 above the horizontal bar.
    EXPECT_EQ(layout.HorizontalBar(), (PixelRect{4, 569, 764, 17}));
    EXPECT_EQ(layout.VerticalBar(), (PixelRect{768, 60, 17, 505}));
}

}  // namespace
