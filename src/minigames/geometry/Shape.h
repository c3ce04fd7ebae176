#pragma once
// A shape for collision tests: a circle, a line segment or an axis-aligned rectangle.

#include <cstdint>
#include <string>
#include <vector>

#include "minigames/geometry/Math.h"

class Shape {
public:
    // True when (x, y) lies strictly inside the square of half-side `radius` round the first
    // point (pointNum 1) or the second (any other pointNum).
    bool DidWeHitPoint(float x, float y, int pointNum, float radius) const;
    void LoadCircle(float centerX, float centerY, std::int16_t r);
    // A line from (x, y) to (i, j), also extended across the 800 × 800 square into
    // m_nStartX1 … m_nStartY2: point 1 where it meets the square's bottom edge, point 2 its
    // top, each held to the square's sides. A horizontal line runs from the left side to the
    // right, a vertical one from the top to the bottom.
    void LoadLine(float x, float y, float i, float j, bool infinite = true);
    // The box is stored 10 pixels shorter at the top and 14 at the bottom than given.
    void LoadRectangle(float topX, float topY, float bottomX, float bottomY);

    // Circles collide when their discs meet; every other pair when an outline of one meets
    // the other shape (a circle or box wholly inside a box does not). Shapes not loaded
    // collide with nothing.
    bool DidWeCollide(const Shape& other) const;
    // Where the outlines cross, rounded to whole pixels, each point once.
    std::vector<gPoint> CollisionPoints(const Shape& other) const;

    bool IsCircle() const;
    bool IsLine() const;
    bool IsRectangle() const;

    std::string shapeType;
    float m_nX1 = 0;
    float m_nY1 = 0;
    std::int16_t m_nRadius = 0;
    float m_nX2 = 0;
    float m_nY2 = 0;
    bool m_bInfinite = true;
    float m_nStartX1 = 0;
    float m_nStartY1 = 0;
    float m_nStartX2 = 0;
    float m_nStartY2 = 0;

private:
    gVector Centre() const { return gVector{m_nX1, m_nY1}; }
    gQuad Quad() const { return gQuad{m_nX1, m_nY1, m_nX2, m_nY2}; }
};
