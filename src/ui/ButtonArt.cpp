/*
 * Draws the fallback button pictures: rounded faces with centred captions or arrow triangles, and
 * the small title buttons with white glyphs. ButtonFace paints every face on the window's colour;
 * the highlighted face adds a gold rim around a lighter inset face. Captions are split into lines
 * by the text renderer, and the block of lines is centred vertically while each line is centred on
 * its own width. Every size is derived from ButtonLook or the title button constants by integer
 * division.
 */
#include "ui/ButtonArt.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/TextRenderer.h"
#include "ui/Label.h"
#include "ui/Paint.h"

namespace kiv {

namespace {

// `color` moved `share` / 100 of the way to white.
std::uint32_t Lighter(std::uint32_t color, int share) {
    const auto mix = [share](std::uint32_t channel) {
        // Integer arithmetic truncates: channel 100 at share 35 gives 100 + 155 × 35 / 100 = 154.
        return static_cast<int>(channel + (255 - channel) * share / 100);
    };
    // The low byte becomes RgbColor's first argument and the third byte its last.
    return RgbColor(mix(color & 0xFF), mix((color >> 8) & 0xFF), mix((color >> 16) & 0xFF));
}

constexpr std::uint32_t kGold = RgbColor(255, 200, 0);
constexpr std::uint32_t kTitleFace = RgbColor(40, 80, 170);

// The rounded face every button is drawn on.
Bitmap ButtonFace(const ButtonLook& look, bool highlighted) {
    Bitmap picture(look.width, look.height, look.background);
    // A fifth of the shorter side: the default 264 × 88 face gets radius 17.
    const int radius = std::min(look.width, look.height) / 5;
    if (highlighted) {
        FillRoundedRect(picture, 0, 0, look.width, look.height, radius, kGold, kTextColor);
        // Inset by 3 pixels on each side with the radius 3 smaller, so a 3-pixel gold band shows
        // around the lighter face.
        FillRoundedRect(picture, 3, 3, look.width - 6, look.height - 6, radius - 3,
                        Lighter(look.face, 35), kGold);
    } else {
        FillRoundedRect(picture, 0, 0, look.width, look.height, radius, look.face, kTextColor);
    }
    return picture;
}

}  // namespace

Bitmap ButtonPicture(std::string_view caption, const ButtonLook& look, bool highlighted) {
    Bitmap picture = ButtonFace(look, highlighted);

    FontSpec font;
    font.points = look.points;
    font.bold = true;
    TextRenderer& text = Text();
    const std::vector<std::string> lines = text.Lines(caption, font);
    const int lineHeight = text.LineHeight(font);
    // Centres the whole block: two 24-pixel lines on an 88-pixel face start at (88 − 48) / 2 = 20.
    int top = (look.height - lineHeight * static_cast<int>(lines.size())) / 2;
    for (const std::string& line : lines) {
        const int width = text.Measure(line, font).width;
        text.Draw(picture, (look.width - width) / 2, top, line, font, kTextColor);
        top += lineHeight;
    }
    return picture;
}

Bitmap ArrowButtonPicture(ArrowDirection direction, const ButtonLook& look, bool highlighted) {
    Bitmap picture = ButtonFace(look, highlighted);
    // The triangle fills the middle half of the face.
    const int left = look.width / 4, right = look.width - look.width / 4;
    const int top = look.height / 4, bottom = look.height - look.height / 4;
    const int midX = look.width / 2, midY = look.height / 2;
    PixelPoint points[3];
    switch (direction) {
        case ArrowDirection::Up:
            points[0] = {midX, top}, points[1] = {right, bottom}, points[2] = {left, bottom};
            break;
        case ArrowDirection::Down:
            points[0] = {left, top}, points[1] = {right, top}, points[2] = {midX, bottom};
            break;
        case ArrowDirection::Left:
            points[0] = {left, midY}, points[1] = {right, top}, points[2] = {right, bottom};
            break;
        case ArrowDirection::Right:
            points[0] = {left, top}, points[1] = {right, midY}, points[2] = {left, bottom};
            break;
    }
    picture.FillPolygon(points, kTextColor);
    return picture;
}

Bitmap TitleButtonPicture(TitleGlyph glyph, std::uint32_t background, bool highlighted) {
    const int w = kTitleButtonWidth;
    const int h = kTitleButtonHeight;
    Bitmap picture(w, h, background);
    FillRoundedRect(picture, 0, 0, w, h, 5, highlighted ? Lighter(kTitleFace, 40) : kTitleFace,
                    highlighted ? kGold : kTextColor);
    const std::uint32_t ink = RgbColor(255, 255, 255);
    switch (glyph) {
        case TitleGlyph::Minimise:
            // A 3-pixel bar from x = 7, ending 5 pixels above the bottom edge.
            FillRect(picture, 7, h - 8, w - 14, 3, ink);
            break;
        case TitleGlyph::Maximise:
            DrawRect(picture, 7, 5, w - 14, h - 10, ink);
            // The filled strip makes the outline's top edge 3 pixels thick.
            FillRect(picture, 7, 5, w - 14, 3, ink);
            break;
        case TitleGlyph::Close: {
            // Two 3-pixel-wide slanted bands, from the top corners to the opposite bottom corners,
            // cross as an X.
            const PixelPoint down[] = {{7, 5}, {10, 5}, {w - 7, h - 5}, {w - 10, h - 5}};
            const PixelPoint up[] = {{w - 10, 5}, {w - 7, 5}, {10, h - 5}, {7, h - 5}};
            picture.FillPolygon(down, ink);
            picture.FillPolygon(up, ink);
            break;
        }
    }
    return picture;
}

}  // namespace kiv
