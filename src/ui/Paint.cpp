/*
 * Primitive shapes that all end in FillRect or Bitmap::SetPixel. FillRect clips to the bitmap, so
 * the shapes built on it (the rounded fills, the outlines and the wide lines) are clipped as well.
 * FillRoundedRect draws its border shape first and the fill one pixel inside it.
 */
#include "ui/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace kiv {

namespace {

// Fills the rounded shape row by row: each row is cut in by the corner circles.
void FillRounded(Bitmap& target, int x, int y, int width, int height, int radius,
                 std::uint32_t color) {
    if (width <= 0 || height <= 0) return;
    // The radius is cut to half the shorter side: with height 41 and radius 12 it stays 12, while
    // a 10-pixel-wide bar gets 5.
    radius = std::clamp(radius, 0, std::min(width, height) / 2);
    for (int row = 0; row < height; ++row) {
        int inset = 0;
        // This is the row's distance from the nearer of the top and bottom rows, so both ends are
        // cut alike.
        const int fromEdge = std::min(row, height - 1 - row);
        if (fromEdge < radius) {
            // The circle is sampled at the pixel centre: with radius 12 on row 0, dy is 11.5, dx
            // is about 3.43, and the inset is 9.
            const double dy = radius - fromEdge - 0.5;
            const double dx = std::sqrt(std::max(0.0, double(radius) * radius - dy * dy));
            inset = static_cast<int>(std::lround(radius - dx));
        }
        FillRect(target, x + inset, y + row, width - 2 * inset, 1, color);
    }
}

}  // namespace

// A negative width or height counts as 0, and the range is cut to the bitmap's edges.
void FillRect(Bitmap& target, int x, int y, int width, int height, std::uint32_t color) {
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + std::max(width, 0), target.Width());
    const int bottom = std::min(y + std::max(height, 0), target.Height());
    for (int row = top; row < bottom; ++row) {
        for (int col = left; col < right; ++col) target.SetPixel(col, row, color);
    }
}

void DrawLine(Bitmap& target, int x1, int y1, int x2, int y2, std::uint32_t color) {
    // If both ends are the same point, this branch runs and draws nothing.
    if (y1 == y2) {
        const int step = x2 >= x1 ? 1 : -1;
        for (int x = x1; x != x2; x += step) target.SetPixel(x, y1, color);
    } else if (x1 == x2) {
        const int step = y2 >= y1 ? 1 : -1;
        for (int y = y1; y != y2; y += step) target.SetPixel(x1, y, color);
    }
}

void DrawWideLine(Bitmap& target, int x1, int y1, int x2, int y2, int width, std::uint32_t color) {
    // Bresenham over 64-bit sums, so far-off ends (a photo scrolled away) cannot overflow.
    const std::int64_t dx = std::abs(std::int64_t{x2} - x1);
    const std::int64_t dy = -std::abs(std::int64_t{y2} - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    // Each step moves x, y or both, depending on the doubled error against dy and dx.
    std::int64_t error = dx + dy;
    for (;;) {
        // The square pen is stamped at every step, including the last point before the loop stops.
        FillRect(target, x1, y1, width, width, color);
        if (x1 == x2 && y1 == y2) break;
        const std::int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

void DrawRect(Bitmap& target, int x, int y, int width, int height, std::uint32_t color) {
    if (width <= 0 || height <= 0) return;
    // The four edges overlap at the corners.
    FillRect(target, x, y, width, 1, color);
    FillRect(target, x, y + height - 1, width, 1, color);
    FillRect(target, x, y, 1, height, color);
    FillRect(target, x + width - 1, y, 1, height, color);
}

void FillRoundedRect(Bitmap& target, int x, int y, int width, int height, int radius,
                     std::uint32_t fill, std::uint32_t border) {
    // Both calls return at once when the size is not positive, so a width of 0 or 1 leaves no fill
    // inside.
    FillRounded(target, x, y, width, height, radius, border);
    // Inset by one pixel with a radius one smaller, so the border shows as a one-pixel ring.
    FillRounded(target, x + 1, y + 1, width - 2, height - 2, radius - 1, fill);
}

void FillEllipse(Bitmap& target, int x, int y, int width, int height, std::uint32_t color) {
    if (width <= 0 || height <= 0) return;
    const double rx = width / 2.0;
    const double ry = height / 2.0;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            // The offsets are scaled to the radii, so a pixel whose centre has a squared sum of at
            // most 1 lies inside.
            const double dx = (col + 0.5 - rx) / rx;
            const double dy = (row + 0.5 - ry) / ry;
            if (dx * dx + dy * dy <= 1.0) target.SetPixel(x + col, y + row, color);
        }
    }
}

}  // namespace kiv
