#pragma once
// Two-dimensional points and vectors for the collision geometry, in screen pixels with y
// growing downwards. Arithmetic is in 32-bit floats throughout.

#include <cstdint>

struct gVector {
    float x = 0;
    float y = 0;
    bool operator==(const gVector&) const = default;
};

// A whole-pixel point, as the crossing points of two outlines are given.
struct gPoint {
    std::int16_t X = 0;
    std::int16_t Y = 0;
    bool operator==(const gPoint&) const = default;
};

// Four floats in one record: a segment from (x1, y1) to (x2, y2), or a box with top-left
// (x1, y1) and bottom-right (x2, y2).
struct gQuad {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
};

namespace Math {

inline gVector MakeVector(float x, float y) { return gVector{x, y}; }
inline gQuad MakeQuad(float x1, float y1, float x2, float y2) { return gQuad{x1, y1, x2, y2}; }

// b − a: the vector that leads from a to b.
inline gVector VectorBetween(gVector a, gVector b) { return gVector{b.x - a.x, b.y - a.y}; }
inline float Cross(gVector a, gVector b) { return a.x * b.y - a.y * b.x; }
inline float Dot(gVector a, gVector b) { return a.x * b.x + a.y * b.y; }
float DistanceSquared(gVector a, gVector b);
float Distance(gVector a, gVector b);

// True when p and q lie on the same side of the line through r and s, or on it. When r and
// s are the same point there is no line and every pair counts as on the same side.
bool SameSide(gVector p, gVector q, gVector r, gVector s);

// The nearest whole pixel, halves to the even neighbour, held in the 16-bit range.
gPoint RoundToPixel(gVector v);

}  // namespace Math
