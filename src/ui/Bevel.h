#pragma once
// The raised frame every start-up window draws inside its edge: four lines on each side,
// light along the top and left, dark along the bottom and right, the innermost line of
// each side a shade softer. It lies above the window's other parts.

#include <cstdint>
#include <vector>

#include "platform/Bitmap.h"

namespace kiv {

// From (x1, y1) towards (x2, y2), the end point left out.
struct BevelLine {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    std::uint32_t color = 0;
};

inline constexpr int kBevelLinesPerSide = 4;

// The 16 lines for a width × height window, in drawing order: the top lines, the left, the
// bottom, the right, each side from its outermost line in. Where lines cross, the later
// one shows.
std::vector<BevelLine> BevelLines(int width, int height);

// Draws the lines for the bitmap's own size.
void DrawBevel(Bitmap& target);

}  // namespace kiv
