/*
 * Holds a circle, line or box in one record whose case-insensitive type name decides how its
 * coordinates are read, and answers whether two shapes touch and where their outlines cross. Mixed
 * pairs are turned round so each one is handled in a single branch and passed to the Collision
 * functions. Lines and boxes go over as the quad (x1, y1, x2, y2), circles as centre (x1, y1) and
 * radius.
 */
#include "minigames/geometry/Shape.h"

#include <algorithm>
#include <cmath>

#include "minigames/geometry/Collision.h"
#include "util/TextCompare.h"

namespace {

constexpr float kSquare = 800;  // the lines' extension square, in both directions

// Keeps one copy of each point by a linear search of what is already there, in order of first
// appearance.
void AddEach(std::vector<gPoint>& into, const std::vector<gPoint>& points) {
    for (const gPoint& p : points) {
        if (std::find(into.begin(), into.end(), p) == into.end()) into.push_back(p);
    }
}

}  // namespace

bool Shape::IsCircle() const { return kiv::EqualsNoCase(shapeType, "circle"); }
bool Shape::IsLine() const { return kiv::EqualsNoCase(shapeType, "line"); }
bool Shape::IsRectangle() const { return kiv::EqualsNoCase(shapeType, "rectangle"); }

bool Shape::DidWeHitPoint(float x, float y, int pointNum, float radius) const {
    const float px = pointNum == 1 ? m_nX1 : m_nX2;
    const float py = pointNum == 1 ? m_nY1 : m_nY2;
    // The bounds are strict: with radius 5 round (10, 10), x = 15 is a miss and 14.9 a hit.
    return px - radius < x && x < px + radius && py - radius < y && y < py + radius;
}

void Shape::LoadCircle(float centerX, float centerY, std::int16_t r) {
    shapeType = "Circle";
    m_nX1 = centerX;
    m_nY1 = centerY;
    m_nRadius = r;
}

void Shape::LoadRectangle(float topX, float topY, float bottomX, float bottomY) {
    shapeType = "rectangle";
    m_nX1 = topX;
    // Example: a box given from y 0 to 100 is kept from 10 to 86.
    m_nY1 = topY + 10;
    m_nX2 = bottomX;
    m_nY2 = bottomY - 14;
}

void Shape::LoadLine(float x, float y, float i, float j, bool infinite) {
    shapeType = "Line";
    m_nX1 = x;
    m_nY1 = y;
    m_nX2 = i;
    m_nY2 = j;
    m_bInfinite = infinite;

    const float dx = i - x;
    const float dy = j - y;
    // Slopes too shallow or too steep for a float count as horizontal or vertical, so no
    // division below is by zero and the intercept is never infinite from the slope.
    const float slope = (dx == 0 || dy == 0) ? 0 : dy / dx;
    if (dy == 0 || (dx != 0 && slope == 0)) {
        m_nStartX1 = 0;
        m_nStartY1 = y;
        m_nStartX2 = kSquare;
        m_nStartY2 = y;
        return;
    }
    if (dx == 0 || !std::isfinite(slope)) {
        m_nStartX1 = x;
        m_nStartY1 = 0;
        m_nStartX2 = x;
        m_nStartY2 = kSquare;
        return;
    }
    // The line as y = slope·x + intercept through (i, j); atRight is its height at x = 800.
    // Example: slope 2 through the origin gives point 1 (400, 800) and point 2 (0, 0).
    const float intercept = j - slope * i;
    const float atRight = slope * kSquare + intercept;
    // Where the line meets the horizontal edge at height `edgeY`, moved to the left or right
    // side when it meets that edge outside the square.
    auto meet = [&](float edgeY, float& outX, float& outY) {
        outX = (edgeY - intercept) / slope;
        outY = edgeY;
        if (outX < 0) {
            outX = 0;
            outY = intercept;
        } else if (outX > kSquare) {
            outX = kSquare;
            outY = atRight;
        }
    };
    // Point 1 on y = 800, then point 2 on y = 0; a clamped point takes the line's height at that
    // side instead, which can lie outside 0 … 800.
    meet(kSquare, m_nStartX1, m_nStartY1);
    meet(0, m_nStartX2, m_nStartY2);
}

bool Shape::DidWeCollide(const Shape& other) const {
    const float r = m_nRadius;
    const float otherR = other.m_nRadius;
    if (IsCircle()) {
        if (other.IsCircle()) return Collision::CirclesOverlap(Centre(), r, other.Centre(), otherR);
        if (other.IsLine()) {
            return Collision::SegmentMeetsCircle(gVector{other.m_nX1, other.m_nY1},
                                                 gVector{other.m_nX2, other.m_nY2}, Centre(), r);
        }
        // A circle against a box turns round, so the box branch below tests the box's edges
        // against the circle.
        if (other.IsRectangle()) return other.DidWeCollide(*this);
        return false;
    }
    if (IsRectangle()) {
        if (other.IsRectangle()) return Collision::BoxesOverlap(Quad(), other.Quad());
        if (other.IsLine()) return Collision::BoxMeetsSegment(Quad(), other.Quad());
        if (other.IsCircle()) {
            for (const gQuad& edge : Collision::BoxEdges(Quad())) {
                if (Collision::SegmentMeetsCircle(gVector{edge.x1, edge.y1},
                                                  gVector{edge.x2, edge.y2}, other.Centre(),
                                                  otherR)) {
                    // Stops at the first edge that meets the circle.
                    return true;
                }
            }
        }
        return false;
    }
    if (IsLine()) {
        if (other.IsLine()) return Collision::SegmentsMeet(Quad(), other.Quad());
        // A line against a circle or box turns round to that branch; a line against an unloaded
        // shape falls through to false.
        if (other.IsCircle() || other.IsRectangle()) return other.DidWeCollide(*this);
    }
    return false;
}

std::vector<gPoint> Shape::CollisionPoints(const Shape& other) const {
    std::vector<gPoint> points;
    if (IsCircle() && other.IsCircle()) {
        // Two circles return Collision's result as it is, without passing through AddEach.
        return Collision::CircleIntersections(Centre(), m_nRadius, other.Centre(), other.m_nRadius);
    }
    // Every other pair as segments (a line, a box's four edges) against the other shape.
    auto segments = [](const Shape& s) -> std::vector<gQuad> {
        if (s.IsLine()) return {s.Quad()};
        if (s.IsRectangle()) {
            const auto edges = Collision::BoxEdges(s.Quad());
            return {edges.begin(), edges.end()};
        }
        return {};
    };
    if (IsCircle() || other.IsCircle()) {
        const Shape& circle = IsCircle() ? *this : other;
        // The non-circle shape supplies the segments; an unloaded one supplies none, so no points
        // come back.
        for (const gQuad& s : segments(IsCircle() ? other : *this)) {
            AddEach(points,
                    Collision::SegmentCircleCrossings(s, circle.Centre(), circle.m_nRadius));
        }
        return points;
    }
    // Lines and boxes: every segment of one against every segment of the other, sixteen tests for
    // two boxes.
    for (const gQuad& mine : segments(*this)) {
        for (const gQuad& theirs : segments(other)) {
            AddEach(points, Collision::SegmentCrossings(mine, theirs));
        }
    }
    return points;
}
