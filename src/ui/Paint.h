#pragma once
// The few shapes the start-up windows are drawn with, on a Bitmap. Everything is clipped
// to the bitmap.

#include <cstdint>

#include "platform/Bitmap.h"

namespace kiv {

void FillRect(Bitmap& target, int x, int y, int width, int height, std::uint32_t color);
// A horizontal or vertical line of whole pixels from (x1, y1) towards (x2, y2), the end
// point left out. Other directions draw nothing.
void DrawLine(Bitmap& target, int x1, int y1, int x2, int y2, std::uint32_t color);
// A line of any direction from (x1, y1) to (x2, y2), both ends included, drawn with a
// square pen `width` pixels wide whose top-left corner follows the line.
void DrawWideLine(Bitmap& target, int x1, int y1, int x2, int y2, int width, std::uint32_t color);
// A one-pixel outline of the width × height rectangle.
void DrawRect(Bitmap& target, int x, int y, int width, int height, std::uint32_t color);
// A rectangle with quarter-circle corners of `radius` (reduced to fit), filled with `fill`
// and outlined one pixel wide in `border`.
void FillRoundedRect(Bitmap& target, int x, int y, int width, int height, int radius,
                     std::uint32_t fill, std::uint32_t border);
// The ellipse inscribed in the rectangle: the pixels whose centre lies inside.
void FillEllipse(Bitmap& target, int x, int y, int width, int height, std::uint32_t color);

}  // namespace kiv
