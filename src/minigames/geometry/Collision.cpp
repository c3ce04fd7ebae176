#include "minigames/geometry/Collision.h"

#include <algorithm>
#include <cmath>

namespace Collision {

namespace {

using Math::Cross;
using Math::DistanceSquared;
using Math::Dot;
using Math::VectorBetween;

// How far outside 0 … 1 a position along a segment may fall and still count as on it: the
// float arithmetic may put a crossing at an end just past it.
constexpr float kSlack = 1e-5f;

gVector Start(const gQuad& s) { return gVector{s.x1, s.y1}; }
gVector End(const gQuad& s) { return gVector{s.x2, s.y2}; }
gVector At(const gQuad& s, float t) {
    return gVector{s.x1 + (s.x2 - s.x1) * t, s.y1 + (s.y2 - s.y1) * t};
}
bool Within(float t) { return t >= -kSlack && t <= 1 + kSlack; }

// The point of the segment nearest `point`; a segment of no length has only its start.
gVector NearestOnSegment(gVector point, const gQuad& s) {
    const gVector along = VectorBetween(Start(s), End(s));
    const float length2 = Dot(along, along);
    if (length2 == 0) return Start(s);
    const float t = Dot(VectorBetween(Start(s), point), along) / length2;
    return At(s, std::clamp(t, 0.0f, 1.0f));
}

void AddOnce(std::vector<gPoint>& points, gVector v) {
    const gPoint p = Math::RoundToPixel(v);
    if (std::find(points.begin(), points.end(), p) == points.end()) points.push_back(p);
}

ClosestPair ParallelClosest(const gQuad& a, const gQuad& b) {
    struct Candidate {
        gVector onA, onB;
    };
    const Candidate candidates[] = {
        {Start(a), NearestOnSegment(Start(a), b)},
        {End(a), NearestOnSegment(End(a), b)},
        {NearestOnSegment(Start(b), a), Start(b)},
        {NearestOnSegment(End(b), a), End(b)},
    };
    const gVector ends[] = {Start(a), End(a), Start(b), End(b)};
    ClosestPair result;
    // An end lying on the other segment is checked exactly, so touching segments give one
    // point for both and do not depend on how a projection rounds.
    for (int i = 0; i < 4; ++i) {
        if (PointOnSegment(ends[i], i < 2 ? b : a)) {
            result.onA = result.onB = ends[i];
            return result;
        }
    }
    float best = -1;
    for (const Candidate& c : candidates) {
        const float d2 = DistanceSquared(c.onA, c.onB);
        if (best < 0 || d2 < best) {
            best = d2;
            result.onA = c.onA;
            result.onB = c.onB;
        }
    }
    return result;
}

}  // namespace

bool CirclesOverlap(gVector centre1, float r1, gVector centre2, float r2) {
    return (r1 + r2) * (r1 + r2) >= DistanceSquared(centre1, centre2);
}

bool PointInCircle(gVector point, gVector centre, float r) {
    return r * r >= DistanceSquared(point, centre);
}

bool SegmentMeetsCircle(gVector p, gVector q, gVector centre, float r) {
    return PointInCircle(NearestOnSegment(centre, Math::MakeQuad(p.x, p.y, q.x, q.y)), centre, r);
}

bool BoxesOverlap(const gQuad& a, const gQuad& b) {
    return b.x2 >= a.x1 && a.x2 >= b.x1 && b.y2 >= a.y1 && a.y2 >= b.y1;
}

std::array<gQuad, 4> BoxEdges(const gQuad& box) {
    return {Math::MakeQuad(box.x1, box.y1, box.x2, box.y1),
            Math::MakeQuad(box.x2, box.y1, box.x2, box.y2),
            Math::MakeQuad(box.x2, box.y2, box.x1, box.y2),
            Math::MakeQuad(box.x1, box.y2, box.x1, box.y1)};
}

bool PointOnSegment(gVector point, const gQuad& segment) {
    const gVector along = VectorBetween(Start(segment), End(segment));
    const gVector to = VectorBetween(Start(segment), point);
    if (along == gVector{}) return to == gVector{};
    if (Cross(along, to) != 0) return false;
    const float t = Dot(to, along);
    return t >= 0 && t <= Dot(along, along);
}

ClosestPair ClosestPoints(const gQuad& a, const gQuad& b) {
    const float dxA = a.x2 - a.x1;
    const float dyA = a.y2 - a.y1;
    const float dxB = b.x2 - b.x1;
    const float dyB = b.y2 - b.y1;
    const float den = dyA * dxB - dxA * dyB;
    if (den == 0) return ParallelClosest(a, b);

    const float tA = ((a.x1 - b.x1) * dyB + (b.y1 - a.y1) * dxB) / den;
    const float tB = ((b.x1 - a.x1) * dyA + (a.y1 - b.y1) * dxA) / -den;
    ClosestPair result;
    result.linesCross = true;
    result.tA = tA;
    result.tB = tB;
    result.crossing = At(a, tA);
    result.onA = At(a, std::clamp(tA, 0.0f, 1.0f));
    result.onB = At(b, std::clamp(tB, 0.0f, 1.0f));
    return result;
}

bool SegmentsMeet(const gQuad& a, const gQuad& b) {
    const ClosestPair pair = ClosestPoints(a, b);
    // Crossing inside both segments: the two points are one point, however the float
    // arithmetic puts them either side of a half pixel.
    if (pair.linesCross && Within(pair.tA) && Within(pair.tB)) return true;
    return Math::RoundToPixel(pair.onA) == Math::RoundToPixel(pair.onB);
}

bool BoxMeetsSegment(const gQuad& box, const gQuad& segment) {
    for (const gQuad& edge : BoxEdges(box)) {
        if (SegmentsMeet(segment, edge)) return true;
    }
    return false;
}

bool PointInTriangle(gVector p, gVector a, gVector b, gVector c) {
    if (Cross(VectorBetween(a, b), VectorBetween(a, c)) == 0) {
        // No inside to speak of; the side tests would say every point is in.
        return PointOnSegment(p, Math::MakeQuad(a.x, a.y, b.x, b.y)) ||
               PointOnSegment(p, Math::MakeQuad(b.x, b.y, c.x, c.y)) ||
               PointOnSegment(p, Math::MakeQuad(c.x, c.y, a.x, a.y));
    }
    return Math::SameSide(p, a, b, c) && Math::SameSide(p, b, c, a) && Math::SameSide(p, c, a, b);
}

bool TriangleMeetsCircle(gVector a, gVector b, gVector c, gVector centre, float r, int points) {
    for (gVector corner : {a, b, c}) {
        if (PointInCircle(corner, centre, r)) return true;
    }
    constexpr float kTwoPi = 6.28318530717958f;
    for (int k = 0; k < points; ++k) {
        const float t = kTwoPi * static_cast<float>(k) / static_cast<float>(points);
        const gVector onCircle{centre.x + r * std::cos(t), centre.y + r * std::sin(kTwoPi - t)};
        if (PointInTriangle(onCircle, a, b, c)) return true;
    }
    return false;
}

std::vector<gPoint> CircleIntersections(gVector centreA, float rA, gVector centreB, float rB) {
    const float d2 = DistanceSquared(centreA, centreB);
    const float spread = ((rA + rB) * (rA + rB) - d2) * (d2 - (rB - rA) * (rB - rA));
    // Same centre: no crossing or (equal radii) no single one. A negative spread: the
    // circles lie apart or one inside the other.
    if (d2 == 0 || spread < 0) return {};
    const float k = std::sqrt(spread) / (2 * d2);
    const float dx = centreB.x - centreA.x;
    const float dy = centreB.y - centreA.y;
    const float shift = (rA * rA - rB * rB) / (2 * d2);
    const float mx = (centreA.x + centreB.x) / 2 + dx * shift;
    const float my = (centreA.y + centreB.y) / 2 + dy * shift;
    std::vector<gPoint> points;
    AddOnce(points, gVector{mx + dy * k, my - dx * k});
    AddOnce(points, gVector{mx - dy * k, my + dx * k});
    return points;
}

std::vector<gPoint> SegmentCircleCrossings(const gQuad& segment, gVector centre, float r) {
    const gVector along = VectorBetween(Start(segment), End(segment));
    const gVector from = VectorBetween(centre, Start(segment));
    const float a = Dot(along, along);
    const float c = Dot(from, from) - r * r;
    std::vector<gPoint> points;
    if (a == 0) {
        if (c == 0) AddOnce(points, Start(segment));
        return points;
    }
    const float b = 2 * Dot(from, along);
    const float discriminant = b * b - 4 * a * c;
    if (discriminant < 0) return points;
    const float root = std::sqrt(discriminant);
    for (float t : {(-b - root) / (2 * a), (-b + root) / (2 * a)}) {
        if (Within(t)) AddOnce(points, At(segment, std::clamp(t, 0.0f, 1.0f)));
    }
    return points;
}

std::vector<gPoint> SegmentCrossings(const gQuad& a, const gQuad& b) {
    std::vector<gPoint> points;
    const ClosestPair pair = ClosestPoints(a, b);
    if (pair.linesCross) {
        if (Within(pair.tA) && Within(pair.tB)) AddOnce(points, pair.onA);
        return points;
    }
    // Along one line the segments share a stretch whose ends are ends of the segments.
    for (gVector end : {Start(a), End(a)}) {
        if (PointOnSegment(end, b)) AddOnce(points, end);
    }
    for (gVector end : {Start(b), End(b)}) {
        if (PointOnSegment(end, a)) AddOnce(points, end);
    }
    return points;
}

}  // namespace Collision
