// The widget kit without a window: the bevel's lines, picture-button pairs and their hover
// rules, option frames and the loading bar.
#include <gtest/gtest.h>

#include "ui/Bevel.h"
#include "ui/LoadingBar.h"
#include "ui/OptionFrame.h"
#include "ui/PictureButtons.h"

namespace {

using kiv::RgbColor;

// These are the bevel colours. Light lines run top and left and dark lines run bottom and right.
// The three outer lines use kLight or kDark, and the innermost line uses the Inner variants.
constexpr std::uint32_t kLight = RgbColor(192, 192, 192);
constexpr std::uint32_t kLightInner = RgbColor(224, 224, 224);
constexpr std::uint32_t kDark = RgbColor(64, 64, 64);
constexpr std::uint32_t kDarkInner = RgbColor(128, 128, 128);
constexpr std::uint32_t kWhite = RgbColor(255, 255, 255);

TEST(BevelTest, SixteenLinesFollowTheEdgesFromOutermostIn) {
    const int w = 411;
    const int h = 556;
    const std::vector<kiv::BevelLine> lines = kiv::BevelLines(w, h);
    ASSERT_EQ(lines.size(), 16u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        const kiv::BevelLine& top = lines[i];
        const kiv::BevelLine& left = lines[4 + i];
        const kiv::BevelLine& bottom = lines[8 + i];
        const kiv::BevelLine& right = lines[12 + i];
        // Top lines always start at x = 0 and end at w − i, while bottom lines start at x = i and
        // end at w. The overlap at the corners is what the next test inspects.
        EXPECT_EQ(std::tie(top.x1, top.y1, top.x2, top.y2), std::make_tuple(0, i, w - i, i));
        EXPECT_EQ(std::tie(left.x1, left.y1, left.x2, left.y2),
                  std::make_tuple(i, i, i, h - i - 1));
        EXPECT_EQ(std::tie(bottom.x1, bottom.y1, bottom.x2, bottom.y2),
                  std::make_tuple(i, h - i - 1, w, h - i - 1));
        EXPECT_EQ(std::tie(right.x1, right.y1, right.x2, right.y2),
                  std::make_tuple(w - i - 1, i, w - i - 1, h - i - 1));
        EXPECT_EQ(top.color, i < 3 ? kLight : kLightInner);
        EXPECT_EQ(left.color, i < 3 ? kLight : kLightInner);
        EXPECT_EQ(bottom.color, i < 3 ? kDark : kDarkInner);
        EXPECT_EQ(right.color, i < 3 ? kDark : kDarkInner);
    }
}

// The bevel is drawn on a 40 × 30 white canvas. The light and dark lines must meet at the corners,
// and anything four or more pixels in from the edges must stay white.
TEST(BevelTest, DrawnLinesMeetInTheCornersAndLeaveTheInsideAlone) {
    const int w = 40;
    const int h = 30;
    kiv::Bitmap canvas(w, h, kWhite);
    kiv::DrawBevel(canvas);
    struct Case {
        int x, y;
        std::uint32_t color;
    } cases[] = {
        {20, 0, kLight},
        {20, 3, kLightInner},
        {0, 15, kLight},
        {3, 15, kLightInner},
        {20, h - 1, kDark},
        {20, h - 4, kDarkInner},
        {w - 1, 15, kDark},
        {w - 4, 15, kDarkInner},
        {0, 0, kLight},
        {w - 1, 0, kDark},
        {0, h - 1, kDark},
        {w - 1, h - 1, kDark},
        // Where lines meet, the side drawn later shows: the right over the top, the bottom
        // over the left.
        {w - 4, 3, kDarkInner},
        {3, h - 4, kDarkInner},
        {w - 5, 3, kLightInner},
        {4, 4, kWhite},
        {w - 5, h - 5, kWhite},
    };
    // Corners go to the side drawn later. (w − 1, 0) is dark because the right side covers the
    // top, and (0, h − 1) is dark because the bottom covers the left. (w − 5, 3) lies just left of
    // the innermost right line, so the top's inner light shows there.
    for (const Case& c : cases) {
        EXPECT_EQ(canvas.GetPixel(c.x, c.y), c.color) << "at " << c.x << ", " << c.y;
    }
}

// Every picture has the same colour, so the tests tell pictures apart only by position and
// visibility.
kiv::Bitmap Solid(int w, int h) { return kiv::Bitmap(w, h, RgbColor(10, 20, 30)); }

// Three buttons: two content buttons and one more, all 20 × 10.
kiv::PictureButtons ThreeButtons() {
    // Each AddButton adds a pair of pictures: the normal one at an odd index and the highlighted
    // one at the next even index. Three buttons give pictures 1 to 6.
    kiv::PictureButtons buttons;
    buttons.AddButton(Solid(20, 10), Solid(20, 10), 10, 10);
    buttons.AddButton(Solid(20, 10), Solid(20, 10), 10, 40);
    buttons.AddButton(Solid(20, 10), Solid(20, 10), 10, 70);
    return buttons;
}

// The result has one character per picture, from index 1 up: '1' when the picture is visible. For
// example, "101010" means every normal picture is shown and every highlighted one is hidden.
std::string Shown(const kiv::PictureButtons& buttons) {
    std::string shown;
    for (int i = 1; i <= buttons.Count(); ++i) shown += buttons.At(i).visible ? '1' : '0';
    return shown;
}

// LayOutPairs puts each highlighted picture at its normal picture's x + 1, y + 1, whatever x it
// had before. Picture 2, moved to 0, ends at (11, 11), and picture 4 follows picture 3's new x of
// 55 to reach 56.
TEST(PictureButtonsTest, HighlightedPicturesSitOnePixelRightAndBelowTheirPartners) {
    kiv::PictureButtons buttons = ThreeButtons();
    buttons.At(2).x = 0;
    buttons.At(3).x = 55;
    buttons.LayOutPairs();
    EXPECT_EQ(buttons.At(2).x, 11);
    EXPECT_EQ(buttons.At(2).y, 11);
    EXPECT_EQ(buttons.At(4).x, 56);
    EXPECT_EQ(buttons.At(4).y, 41);
}

// PlaceTitleButtons(2, width) sets buttons 2 to 4 at y = 9, in steps of 32 from width − 105. For a
// width of 411 that gives x = 306, 338 and 370. Their highlighted pictures then follow, one pixel
// right and one below. Button 1 is left where it was added.
TEST(PictureButtonsTest, TitleButtonsGoToTheTopRightAndTheirPartnersFollow) {
    for (int width : {411, 452}) {
        kiv::PictureButtons buttons;
        buttons.AddButton(Solid(5, 5), Solid(5, 5), 72, 344);
        for (int i = 0; i < 3; ++i) buttons.AddButton(Solid(26, 22), Solid(26, 22));
        buttons.PlaceTitleButtons(2, width);
        buttons.LayOutPairs();
        const int lefts[] = {width - 105, width - 73, width - 41};
        for (int i = 0; i < 3; ++i) {
            const kiv::Picture& normal = buttons.At(3 + 2 * i);
            const kiv::Picture& lit = buttons.At(4 + 2 * i);
            EXPECT_EQ(normal.x, lefts[i]) << "width " << width << ", title button " << i;
            EXPECT_EQ(normal.y, 9);
            EXPECT_EQ(lit.x, lefts[i] + 1);
            EXPECT_EQ(lit.y, 10);
        }
        EXPECT_EQ(buttons.At(1).x, 72) << "other buttons stay";
    }
}

// Hover takes a picture index and returns true only when visibility changed. Hovering picture 3
// swaps button 2 to its highlight, giving "100110". Hovering picture 5 next restores button 2 and
// highlights button 3 in one call. ResetHover reports false when nothing was highlighted.
TEST(PictureButtonsTest, HoverFollowsTheNormalPictureUnderThePointer) {
    kiv::PictureButtons buttons = ThreeButtons();
    buttons.LayOutPairs();
    buttons.ResetHover();
    EXPECT_EQ(Shown(buttons), "101010");

    EXPECT_TRUE(buttons.Hover(3));
    EXPECT_EQ(Shown(buttons), "100110");
    EXPECT_FALSE(buttons.Hover(4)) << "a highlighted picture changes nothing";
    EXPECT_EQ(Shown(buttons), "100110");
    // Straight onto another button: no reset in between is needed.
    EXPECT_TRUE(buttons.Hover(5));
    EXPECT_EQ(Shown(buttons), "101001");
    EXPECT_FALSE(buttons.Hover(5));
    EXPECT_TRUE(buttons.ResetHover());
    EXPECT_EQ(Shown(buttons), "101010");
    EXPECT_FALSE(buttons.ResetHover());
}

// PictureAt returns the 1-based index of a visible picture under the point, or 0 for none. Picture
// 1 covers (10, 10) to (29, 19), so (30, 15) is outside it.
TEST(PictureButtonsTest, OnlyShownPicturesAreUnderThePointer) {
    kiv::PictureButtons buttons = ThreeButtons();
    buttons.LayOutPairs();
    buttons.ResetHover();
    EXPECT_EQ(buttons.PictureAt(10, 10), 1);
    EXPECT_EQ(buttons.PictureAt(29, 19), 1);
    EXPECT_EQ(buttons.PictureAt(30, 15), 0);
    EXPECT_EQ(buttons.PictureAt(10, 45), 3);
    EXPECT_EQ(buttons.PictureAt(5, 5), 0);

    buttons.Hover(1);
    // The highlighted picture covers (11, 11) to (30, 20); the corner it left is empty.
    EXPECT_EQ(buttons.PictureAt(10, 10), 0);
    EXPECT_EQ(buttons.PictureAt(30, 20), 2);
    // ButtonOf maps a picture index to its button, with both pictures of a pair giving the same
    // button. For example, picture 5 belongs to button 3.
    EXPECT_EQ(kiv::PictureButtons::ButtonOf(2), kiv::PictureButtons::ButtonOf(1));
    EXPECT_EQ(kiv::PictureButtons::ButtonOf(5), 3);
}

// Option offsets are relative to the frame's box. "optEasy" at (24, 40) inside a frame at (24, 80)
// lands at (48, 120), and "optHard" at (24, 184) lands at (48, 264).
kiv::OptionFrame AgeFrame() {
    kiv::FontSpec font;
    kiv::OptionFrame frame("Age Group", {24, 80, 363, 248}, font, font);
    frame.AddOption("optEasy", "3 - 4 Years Old", 24, 40);
    frame.AddOption("optHard", "8+ Years Old", 24, 184);
    return frame;
}

// Selecting an option clears the previous one, and selecting a name that does not exist leaves
// nothing selected.
TEST(OptionFrameTest, OneOptionAtMostIsChosen) {
    kiv::OptionFrame frame = AgeFrame();
    EXPECT_EQ(frame.Selected(), "");
    frame.Select("optEasy");
    EXPECT_EQ(frame.Selected(), "optEasy");
    frame.Select("optHard");
    EXPECT_EQ(frame.Selected(), "optHard");
    EXPECT_FALSE(frame.Options()[0].selected);
    frame.Select("optMissing");
    EXPECT_EQ(frame.Selected(), "");
}

// OptionAt hits anywhere in the option's box, whether on the mark near its left or on the caption
// near its right. A point beyond the right edge or one row above the box finds no option.
TEST(OptionFrameTest, AnOptionIsFoundByItsMarkAndItsCaption) {
    kiv::OptionFrame frame = AgeFrame();
    const kiv::Box easy = frame.OptionBox(frame.Options()[0]);
    EXPECT_EQ(easy.x, 48);
    EXPECT_EQ(easy.y, 120);
    EXPECT_GT(easy.width, 60) << "mark and caption";
    ASSERT_NE(frame.OptionAt(easy.x + 2, easy.y + easy.height / 2), nullptr);
    EXPECT_EQ(frame.OptionAt(easy.x + 2, easy.y + easy.height / 2)->name, "optEasy");
    EXPECT_EQ(frame.OptionAt(easy.x + easy.width - 2, easy.y + 2)->name, "optEasy");
    EXPECT_EQ(frame.OptionAt(easy.x + easy.width + 2, easy.y + 2), nullptr);
    EXPECT_EQ(frame.OptionAt(easy.x + 2, easy.y - 1), nullptr);
    EXPECT_EQ(frame.OptionAt(48, 264 + 5)->name, "optHard");
}

// WidthFor multiplies the percentage by 5, after trimming spaces, and rounds halves to the even
// neighbour: 12.5 gives 62.5, which becomes 62, and 13.5 gives 67.5, which becomes 68. Text that
// is empty, not a number, or negative gives 0, and anything over 100 is held at 500.
TEST(LoadingBarTest, WidthIsFiveHundredTimesThePercentage) {
    const struct {
        const char* percentage;
        int width;
    } cases[] = {
        {"0", 0},     {"12", 60},   {"33", 165}, {"50", 250}, {"100", 500},
        {" 7 ", 35},  {"12.5", 62},  // 62.5: halves go to the even neighbour
        {"13.5", 68}, {"", 0},      {"abc", 0},  {"-5", 0},   {"150", 500},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kiv::LoadingBar::WidthFor(c.percentage), c.width) << '"' << c.percentage << '"';
    }
}

// A new bar has width 0 and draws nothing. At width 200 the bar runs from x = 24 to 223 and from y
// = 72 to 112, with a dark blue outline and a bright blue inside. The corner pixel (24, 72) keeps
// the background because the corners are rounded.
TEST(LoadingBarTest, DrawsARoundedBlueBarOfItsWidth) {
    const std::uint32_t background = RgbColor(128, 255, 128);
    kiv::Bitmap canvas(563, 209, background);
    kiv::LoadingBar bar;
    bar.Draw(canvas);
    EXPECT_EQ(canvas, kiv::Bitmap(563, 209, background)) << "nothing at width 0";

    bar.SetWidth(200);
    bar.Draw(canvas);
    const int middle = kiv::LoadingBar::kY + kiv::LoadingBar::kHeight / 2;
    EXPECT_EQ(canvas.GetPixel(124, middle), RgbColor(0, 0, 255));
    EXPECT_EQ(canvas.GetPixel(24, middle), RgbColor(0, 0, 128)) << "the dark blue border";
    EXPECT_EQ(canvas.GetPixel(223, middle), RgbColor(0, 0, 128));
    EXPECT_EQ(canvas.GetPixel(224, middle), background);
    EXPECT_EQ(canvas.GetPixel(124, 72), RgbColor(0, 0, 128));
    EXPECT_EQ(canvas.GetPixel(124, 112), RgbColor(0, 0, 128));
    EXPECT_EQ(canvas.GetPixel(124, 113), background);
    EXPECT_EQ(canvas.GetPixel(24, 72), background) << "a rounded corner";
}

}  // namespace
