/*
 * Distances, the side-of-line test and rounding to pixels for the collision geometry, built on the
 * header's vector helpers.
 */
#include "minigames/geometry/Math.h"

#include <cmath>

#include "util/Numbers.h"

namespace Math {

float DistanceSquared(gVector a, gVector b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return dx * dx + dy * dy;
}

float Distance(gVector a, gVector b) { return std::sqrt(DistanceSquared(a, b)); }

bool SameSide(gVector p, gVector q, gVector r, gVector s) {
    const gVector line = VectorBetween(r, s);
    // Each sign says which side of the line r→s a point lies on; a zero, a point on the line,
    // matches either side.
    const float sideP = Cross(line, VectorBetween(r, p));
    const float sideQ = Cross(line, VectorBetween(r, q));
    // The signs compared rather than their product, which could overflow.
    return (sideP >= 0 && sideQ >= 0) || (sideP <= 0 && sideQ <= 0);
}

gPoint RoundToPixel(gVector v) {
    return gPoint{kiv::Saturate16(kiv::RoundHalfEven(v.x)),
                  kiv::Saturate16(kiv::RoundHalfEven(v.y))};
}

}  // namespace Math
