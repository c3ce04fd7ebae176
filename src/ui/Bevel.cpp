/*
 * Computes the sixteen frame lines for a window size and draws them onto a bitmap in the order
 * they are listed.
 */
#include "ui/Bevel.h"

#include "ui/Paint.h"

namespace kiv {

std::vector<BevelLine> BevelLines(int width, int height) {
    const int w = width;
    const int h = height;
    const auto light = [](int i) {
        return i < 3 ? RgbColor(192, 192, 192) : RgbColor(224, 224, 224);
    };
    const auto dark = [](int i) { return i < 3 ? RgbColor(64, 64, 64) : RgbColor(128, 128, 128); };
    std::vector<BevelLine> lines;
    // For a 100 × 50 window the top lines sit at y = 0 to 3, and the right lines at x = 99 down to
    // 96.
    for (int i = 0; i < kBevelLinesPerSide; ++i) lines.push_back({0, i, w - i, i, light(i)});
    for (int i = 0; i < kBevelLinesPerSide; ++i) lines.push_back({i, i, i, h - i - 1, light(i)});
    for (int i = 0; i < kBevelLinesPerSide; ++i)
        lines.push_back({i, h - i - 1, w, h - i - 1, dark(i)});
    for (int i = 0; i < kBevelLinesPerSide; ++i) {
        lines.push_back({w - i - 1, i, w - i - 1, h - i - 1, dark(i)});
    }
    return lines;
}

void DrawBevel(Bitmap& target) {
    for (const BevelLine& line : BevelLines(target.Width(), target.Height())) {
        DrawLine(target, line.x1, line.y1, line.x2, line.y2, line.color);
    }
}

}  // namespace kiv
