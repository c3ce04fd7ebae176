// Text through fontconfig and SDL_ttf. Faces differ between machines, so drawing is checked
// loosely: ink where the text should be and nowhere else.
#include "platform/TextRenderer.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using kiv::RgbColor;

// Points times 96/72 gives pixels. For example, 14.25 × 4/3 = 19 and 9.75 × 4/3 = 13, so every
// case here comes out exact.
TEST(TextRendererTest, PointsBecomePixelsAtNinetySixDotsPerInch) {
    const struct {
        double points;
        int pixels;
    } cases[] = {{9, 12}, {9.75, 13}, {14.25, 19}, {20.25, 27}, {24, 32}, {36, 48}};
    for (const auto& c : cases) EXPECT_EQ(kiv::FontPixelSize(c.points), c.pixels) << c.points;
}

// Fontconfig has to resolve the name to a file that exists on disk, and the bold request has to
// resolve to a different file.
TEST(TextRendererTest, ArialResolvesToAnInstalledFace) {
    const auto regular = kiv::FindFontFile("Arial", false, false);
    const auto bold = kiv::FindFontFile("Arial", true, false);
    ASSERT_TRUE(regular.has_value());
    ASSERT_TRUE(bold.has_value());
    EXPECT_TRUE(std::filesystem::exists(*regular)) << *regular;
    EXPECT_NE(*regular, *bold) << "bold is a face of its own";
}

TEST(TextRendererTest, TextInksOnlyItsOwnBox) {
    kiv::TextRenderer& text = kiv::Text();
    kiv::FontSpec font;
    font.points = 20.25;
    font.bold = true;
    // Drawing is only checked when the font can be rendered at all.
    ASSERT_TRUE(text.CanRender(font));

    const std::uint32_t paper = RgbColor(255, 192, 128);
    kiv::Bitmap canvas(300, 100, paper);
    const kiv::TextExtent extent = text.Measure("Game Options...", font);
    text.Draw(canvas, 20, 30, "Game Options...", font, RgbColor(0, 0, 128));
    EXPECT_GT(extent.width, 120);
    EXPECT_LT(extent.width, 260);
    EXPECT_GE(extent.height, 27);

    int inked = 0;
    int outside = 0;
    bool pureInk = false;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const std::uint32_t pixel = canvas.GetPixel(x, y);
            if (pixel == paper) continue;
            // The box starts at the Draw origin (20, 30) and takes its size from Measure. Any
            // non-paper pixel outside it means Measure reported less than Draw inked.
            const bool inBox =
                x >= 20 && y >= 30 && x < 20 + extent.width && y < 30 + extent.height;
            ++(inBox ? inked : outside);
            pureInk |= pixel == RgbColor(0, 0, 128);
        }
    }
    EXPECT_GT(inked, 300);
    EXPECT_EQ(outside, 0);
    // Edges are blended with the paper colour, so only solid strokes match the text colour
    // exactly.
    EXPECT_TRUE(pureInk) << "solid strokes get the text colour itself";
}

TEST(TextRendererTest, LinesBreakAtLineBreaksAndBeforeWordsThatWouldNotFit) {
    kiv::TextRenderer& text = kiv::Text();
    kiv::FontSpec font;
    font.points = 14.25;
    font.bold = true;
    const std::string sentence =
        "If the game freezed the last time you played, please select \"Safe Mode\"";
    const std::vector<std::string> lines = text.Lines(sentence, font, 200);
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(text.Measure(line, font).width, 200) << line;
        // Joining the lines with single spaces gives back the sentence, so each break uses up
        // exactly one space and drops no words.
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, sentence);
    // Measuring with a width gives the wrapped height: the number of lines times LineHeight.
    EXPECT_EQ(text.Measure(sentence, font, 200).height,
              static_cast<int>(lines.size()) * text.LineHeight(font));

    // Both "\r\n" and "\n" end a line.
    EXPECT_EQ(text.Lines("Kiv\r\nteam\nweb", font),
              (std::vector<std::string>{"Kiv", "team", "web"}));
    // A word wider than the width stays whole on its own line instead of being split.
    EXPECT_EQ(text.Lines("Unbreakable", font, 5), (std::vector<std::string>{"Unbreakable"}));
}

TEST(TextRendererTest, UnderlinedItalicTextLooksDifferent) {
    kiv::TextRenderer& text = kiv::Text();
    kiv::FontSpec plain;
    plain.points = 9;
    plain.bold = true;
    kiv::FontSpec link = plain;
    link.italic = true;
    link.underline = true;
    kiv::Bitmap a(200, 20, RgbColor(255, 255, 255));
    kiv::Bitmap b = a;
    text.Draw(a, 0, 0, "kivdoctor.example", plain, 0);
    text.Draw(b, 0, 0, "kivdoctor.example", link, 0);
    // Italic and underline must change the pixels of the same text in the same place.
    EXPECT_NE(a, b);
}

}  // namespace
