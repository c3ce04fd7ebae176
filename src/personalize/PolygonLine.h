#pragma once
// One segment of the face outline: the point clicked and the point placed before it, kept
// in twips on the photo, which scrolling never changes, and the segment as the window draws
// it, which scrolling moves.

#include <cstdint>

// Twips per pixel on the 96-dpi screen the outline's units assume.
inline constexpr int kTwipsPerPixel = 15;
// Width in pixels of a drawn segment.
inline constexpr int kOutlineLineWidth = 2;

// A segment in window pixels, from (x1, y1) to (x2, y2).
struct ScreenSegment {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;

    bool operator==(const ScreenSegment&) const = default;
};

struct PolygonLine {
    // The point clicked, from the photo's top-left corner. 32-bit: a photo wider than 2,184
    // pixels has points beyond 32,767 twips.
    std::int32_t m_nTrueX1 = 0;
    std::int32_t m_nTrueY1 = 0;
    // The previous point; the point itself for the first one (a dot).
    std::int32_t m_nTrueX2 = 0;
    std::int32_t m_nTrueY2 = 0;
    // The segment drawn over the photo: its first end the point clicked.
    ScreenSegment m_OnScreen;
};
