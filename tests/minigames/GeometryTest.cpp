/*
 * Checks the shape and collision geometry with tables of cases, each run in a loop and named in
 * its failure message. Small helpers build circles, segments, rectangles and vectors, and Box
 * offsets its corners by the rectangle loader's trim so the stored box is the one the case names.
 * Collision between shapes is tested both ways round, point lists are compared as text so their
 * order counts, and the lower-level Collision and Math routines (closest points, same side, point
 * in triangle, triangle against circle, circle crossings) are checked on their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames/geometry/Collision.h"
#include "minigames/geometry/Math.h"
#include "minigames/geometry/Shape.h"

namespace {

Shape Circle(float x, float y, std::int16_t r) {
    Shape s;
    s.LoadCircle(x, y, r);
    return s;
}

Shape Line(float x1, float y1, float x2, float y2) {
    Shape s;
    s.LoadLine(x1, y1, x2, y2);
    return s;
}

// A rectangle whose stored box is exactly (x1, y1)–(x2, y2), undoing the loader's trim.
Shape Box(float x1, float y1, float x2, float y2) {
    Shape s;
    // LoadRectangle adds 10 to the top and takes 14 from the bottom, so Box(0, 0, 100, 100) loads
    // (0, −10, 100, 114) and stores 0 to 100.
    s.LoadRectangle(x1, y1 - 10, x2, y2 + 14);
    return s;
}

gVector V(float x, float y) { return Math::MakeVector(x, y); }

// Point lists become text, so one comparison checks values and order and a failure prints both; an
// empty list gives an empty string.
std::string Describe(const std::vector<gPoint>& points) {
    std::string text;
    for (const gPoint& p : points)
        text += "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")";
    return text;
}

}  // namespace

TEST(GeometryTest, LoadRectangleTrimsTenAtTheTopAndFourteenAtTheBottom) {
    Shape s;
    // From (0, 0, 100, 100): top 0 + 10 = 10, bottom 100 − 14 = 86, with x kept.
    s.LoadRectangle(0, 0, 100, 100);
    EXPECT_EQ(s.shapeType, "rectangle");
    EXPECT_EQ(s.m_nX1, 0);
    EXPECT_EQ(s.m_nY1, 10);
    EXPECT_EQ(s.m_nX2, 100);
    EXPECT_EQ(s.m_nY2, 86);
}

TEST(GeometryTest, LoadLineKeepsItsEndsAndExtendsAcrossTheSquare) {
    struct Case {
        const char* what;
        float x, y, i, j;
        float start1X, start1Y, start2X, start2Y;
    };
    // The start points are where the line through the two ends meets the 0..800 square, e.g. from
    // (0, 100) to (100, 150) the slope 0.5 reaches y = 100 + 0.5 × 800 = 500 at x 800.
    const Case cases[] = {
        {"diagonal: bottom edge, then top", 0, 0, 100, 100, 800, 800, 0, 0},
        {"horizontal", 0, 100, 100, 100, 0, 100, 800, 100},
        {"vertical", 50, 10, 50, 90, 50, 0, 50, 800},
        {"a single point counts as horizontal", 5, 5, 5, 5, 0, 5, 800, 5},
        {"leaves through both sides", 0, 100, 100, 150, 800, 500, 0, 100},
        {"falling from the bottom-left corner", 0, 800, 800, 0, 0, 800, 800, 0},
        // dy / dx overflows a float: no infinite slope or intercept reaches the ends.
        {"steeper than a float's slope is vertical", 0, 0, 1e-37f, 800, 0, 0, 0, 800},
        {"shallower than a float's slope is horizontal", 0, -1e-30f, 1e30f, 0, 0, -1e-30f, 800,
         -1e-30f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shape s;
        // With false the line is not infinite, and the given ends stay in m_nX1 and m_nY2.
        s.LoadLine(c.x, c.y, c.i, c.j, false);
        EXPECT_EQ(s.shapeType, "Line");
        EXPECT_FALSE(s.m_bInfinite);
        EXPECT_EQ(s.m_nX1, c.x);
        EXPECT_EQ(s.m_nY2, c.j);
        EXPECT_FLOAT_EQ(s.m_nStartX1, c.start1X);
        EXPECT_FLOAT_EQ(s.m_nStartY1, c.start1Y);
        EXPECT_FLOAT_EQ(s.m_nStartX2, c.start2X);
        EXPECT_FLOAT_EQ(s.m_nStartY2, c.start2Y);
    }
}

TEST(GeometryTest, DidWeHitPointIsStrictlyInsideTheSquareRoundTheChosenPoint) {
    Shape s = Line(10, 20, 100, 200);
    struct Case {
        float x, y;
        int pointNum;
        bool hit;
    };
    // A hit needs |dx| and |dy| under 5 from point 1 (10, 20) or point 2 (100, 200): 14.9 is 4.9
    // away and hits, 15 is exactly 5 and misses, and point number 7 behaves as point 2 here.
    const Case cases[] = {
        {10, 20, 1, true},  {14.9f, 24.9f, 1, true}, {15, 20, 1, false},
        {10, 15, 1, false}, {5.1f, 15.1f, 1, true},  {100, 200, 2, true},
        {10, 20, 2, false}, {100, 200, 7, true},     {100, 200, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.DidWeHitPoint(c.x, c.y, c.pointNum, 5), c.hit)
            << "(" << c.x << ", " << c.y << ") point " << c.pointNum;
    }
}

TEST(GeometryTest, DidWeCollideByPairOfShapes) {
    struct Case {
        const char* what;
        Shape a, b;
        bool collide;
    };
    // A default Shape that was never loaded.
    Shape empty;
    Shape shouting = Circle(50, 50, 5);
    // The same circle type written in capitals, showing that the type test ignores case.
    shouting.shapeType = "CIRCLE";
    // Touching counts: centres 10 apart with radii 5 + 5 meet. A circle is measured against a
    // box's or segment's edges, e.g. (310, 310) is √200 ≈ 14.1 from the corner (300, 300), inside
    // radius 15, while a circle wholly inside the box meets no edge.
    const Case cases[] = {
        {"circles 10 apart with radius 5 touch", Circle(0, 0, 5), Circle(10, 0, 5), true},
        {"circles 10.5 apart with radius 5 do not", Circle(0, 0, 5), Circle(10.5f, 0, 5), false},
        {"a circle inside another overlaps it", Circle(0, 0, 50), Circle(3, 4, 2), true},
        {"shape types compare ignoring case", shouting, Circle(55, 50, 1), true},

        {"circle wholly inside a box, touching no edge", Circle(200, 200, 20),
         Box(100, 100, 300, 300), false},
        {"circle across the top edge", Circle(200, 95, 10), Box(100, 100, 300, 300), true},
        {"circle near the right edge", Circle(320, 200, 10), Box(100, 100, 300, 300), false},
        {"circle reaching only a corner", Circle(310, 310, 15), Box(100, 100, 300, 300), true},

        // Measured against the segment itself, not a horizontal line through its end.
        {"circle beside a vertical segment", Circle(105, 100, 10), Line(100, 0, 100, 200), true},
        {"circle away from a vertical segment", Circle(150, 100, 10), Line(100, 0, 100, 200),
         false},
        {"circle past a vertical segment's end", Circle(100, 215, 10), Line(100, 0, 100, 200),
         false},
        {"circle over a vertical segment's end", Circle(100, 205, 10), Line(100, 0, 100, 200),
         true},
        {"circle beside a slanted segment's middle", Circle(50, 60, 8), Line(0, 0, 100, 100), true},
        {"circle beyond a slanted segment's end", Circle(110, 110, 8), Line(0, 0, 100, 100), false},
        {"segment of no length on the circle's edge", Circle(53, 54, 5), Line(50, 50, 50, 50),
         true},
        {"segment of no length outside the circle", Circle(53, 54, 4), Line(50, 50, 50, 50), false},

        {"boxes overlapping", Box(0, 0, 100, 100), Box(50, 50, 150, 150), true},
        {"boxes touching along an edge", Box(0, 0, 100, 100), Box(100, 20, 200, 80), true},
        {"boxes apart", Box(0, 0, 100, 100), Box(0, 101, 100, 200), false},

        {"segment across a box", Box(0, 0, 100, 100), Line(-50, 50, 150, 60), true},
        {"segment wholly inside a box", Box(0, 0, 100, 100), Line(20, 20, 80, 80), false},
        {"segment ending on an edge", Box(0, 0, 100, 100), Line(50, -50, 50, 0), true},
        {"segment along an edge", Box(0, 0, 100, 100), Line(-20, 0, 30, 0), true},
        {"horizontal segment below a box", Box(0, 0, 100, 100), Line(0, 300, 100, 300), false},
        {"vertical segment beside a box", Box(0, 0, 100, 100), Line(200, 0, 200, 100), false},

        {"crossing segments", Line(0, 0, 10, 10), Line(0, 10, 10, 0), true},
        // Float arithmetic puts the crossing at y = 26.5000019 on one and 26.5 on the other.
        {"crossing on a half pixel", Line(7, 57, 59, 5), Line(23, 12, 42, 31), true},
        {"one segment ending on the other", Line(0, 0, 10, 0), Line(5, 0, 5, 10), true},
        {"lines that cross beyond the segments", Line(0, 0, 10, 0), Line(20, 5, 30, -5), false},
        {"parallel segments far apart", Line(0, 0, 100, 0), Line(0, 300, 100, 300), false},
        {"parallel slanted segments close together", Line(0, 0, 100, 100), Line(3, 0, 103, 100),
         false},
        {"segments along one line, overlapping", Line(0, 0, 10, 10), Line(5, 5, 20, 20), true},
        {"segments along one line, end to end", Line(0, 0, 10, 0), Line(10, 0, 20, 0), true},
        {"segments along one line, apart", Line(0, 0, 10, 0), Line(12, 0, 20, 0), false},
        {"a point on a segment", Line(0, 0, 10, 10), Line(4, 4, 4, 4), true},
        {"a point off a segment's line", Line(0, 0, 10, 10), Line(4, 6, 4, 6), false},
        {"a point beyond a segment along its line", Line(0, 0, 10, 10), Line(12, 12, 12, 12),
         false},
        {"two points at one place", Line(3, 3, 3, 3), Line(3, 3, 3, 3), true},
        {"two points apart", Line(3, 3, 3, 3), Line(3, 5, 3, 5), false},
        {"a near miss inside one pixel meets", Line(0, 0, 10, 0), Line(10.3f, -5, 10.3f, 5), true},

        {"a shape not loaded meets nothing", empty, Circle(0, 0, 100), false},
        {"nor another shape not loaded", empty, empty, false},
    };
    // Each pair is checked in both orders, so the result must not depend on which shape asks.
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.DidWeCollide(c.b), c.collide) << c.what;
        EXPECT_EQ(c.b.DidWeCollide(c.a), c.collide) << c.what << ", the other way round";
    }
}

TEST(GeometryTest, ClosestPointsHoldCrossingsToTheSegmentsAndPairParallelEnds) {
    // A runs (0, 0) to (10, 0) and B (20, 5) to (30, −5); their lines cross at (25, 0), 2.5
    // lengths along A and halfway along B, so A's point is held to its end (10, 0) while B's is
    // the crossing itself.
    const Collision::ClosestPair crossing =
        Collision::ClosestPoints(Math::MakeQuad(0, 0, 10, 0), Math::MakeQuad(20, 5, 30, -5));
    EXPECT_TRUE(crossing.linesCross);
    EXPECT_EQ(crossing.crossing, V(25, 0));
    EXPECT_FLOAT_EQ(crossing.tA, 2.5f);
    EXPECT_FLOAT_EQ(crossing.tB, 0.5f);
    EXPECT_EQ(crossing.onA, V(10, 0)) << "the crossing held to A's end";
    EXPECT_EQ(crossing.onB, V(25, 0));

    const Collision::ClosestPair parallel =
        Collision::ClosestPoints(Math::MakeQuad(0, 0, 10, 0), Math::MakeQuad(15, 3, 30, 3));
    EXPECT_FALSE(parallel.linesCross);
    EXPECT_EQ(parallel.onA, V(10, 0));
    EXPECT_EQ(parallel.onB, V(15, 3));
}

TEST(GeometryTest, SameSideCountsPointsOnTheLine) {
    struct Case {
        gVector p, q;
        bool same;
    };
    const Case cases[] = {
        {V(0, 5), V(3, 9), true},  {V(0, 5), V(3, -9), false}, {V(7, 0), V(3, -9), true},
        {V(7, 0), V(-2, 0), true}, {V(0, -1), V(0, 1), false},
    };
    for (const Case& c : cases) {
        // Relative to the x axis through (0, 0) and (10, 0), a point with y 0 lies on the line and
        // counts as on the same side as any point, while (0, −1) and (0, 1) differ.
        EXPECT_EQ(Math::SameSide(c.p, c.q, V(0, 0), V(10, 0)), c.same)
            << c.p.x << "," << c.p.y << " and " << c.q.x << "," << c.q.y;
    }
}

TEST(GeometryTest, PointInTriangle) {
    struct Case {
        const char* what;
        gVector p, a, b, c;
        bool inside;
    };
    // A right triangle with legs 10; (6, 6) is outside because 6 + 6 > 10 passes the long edge,
    // while edges and corners count as inside whichever way round the corners are given.
    const gVector a = V(0, 0), b = V(10, 0), c = V(0, 10);
    const Case cases[] = {
        {"inside", V(2, 2), a, b, c, true},
        {"on an edge", V(5, 5), a, b, c, true},
        {"on a corner", V(10, 0), a, b, c, true},
        {"outside past the long edge", V(6, 6), a, b, c, false},
        {"outside beside a short edge", V(5, -1), a, b, c, false},
        {"corners given the other way round", V(2, 2), a, c, b, true},
        {"off a flat triangle's line", V(5, 5), V(0, 0), V(5, 0), V(10, 0), false},
        {"on a flat triangle", V(7, 0), V(0, 0), V(5, 0), V(10, 0), true},
        {"beyond a flat triangle along its line", V(12, 0), V(0, 0), V(5, 0), V(10, 0), false},
        {"at a triangle shrunk to its point", V(3, 3), V(3, 3), V(3, 3), V(3, 3), true},
        {"away from a triangle shrunk to a point", V(4, 3), V(3, 3), V(3, 3), V(3, 3), false},
    };
    // Flat and single-point triangles still work: a point counts only where it lies on the segment
    // or on the one point.
    for (const Case& k : cases) {
        EXPECT_EQ(Collision::PointInTriangle(k.p, k.a, k.b, k.c), k.inside) << k.what;
    }
}

TEST(GeometryTest, TriangleMeetsCircle) {
    struct Case {
        const char* what;
        gVector centre;
        float r;
        int points;
        bool meets;
    };
    // Corners (0, 0), (100, 0), (0, 100).
    const Case cases[] = {
        {"a corner within the radius", V(105, 5), 8, 0, true},
        {"a corner on the circle", V(100, 10), 10, 0, true},
        {"a small circle inside", V(20, 20), 5, 8, true},
        {"the circle's points are what count", V(20, 20), 5, 0, false},
        {"a circle crossing an edge at a sample point", V(50, -3), 5, 4, true},
        {"a circle apart", V(100, 100), 20, 16, false},
    };
    // The last argument is how many points of the circle are sampled: a circle wholly inside meets
    // with 8 samples but not with 0, while corners within or on the radius count with none, e.g.
    // (100, 0) is √50 ≈ 7.1 from (105, 5), under 8.
    for (const Case& c : cases) {
        EXPECT_EQ(
            Collision::TriangleMeetsCircle(V(0, 0), V(100, 0), V(0, 100), c.centre, c.r, c.points),
            c.meets)
            << c.what;
    }
}

TEST(GeometryTest, CircleIntersections) {
    struct Case {
        const char* what;
        gVector centreA;
        float rA;
        gVector centreB;
        float rB;
        std::vector<gPoint> points;
    };
    const Case cases[] = {
        {"two crossings", V(0, 0), 5, V(6, 0), 5, {{3, -4}, {3, 4}}},
        {"vertical centres", V(0, 0), 5, V(0, 6), 5, {{4, 3}, {-4, 3}}},
        {"halves round to even: 2.5 to 2", V(0, 0), 13, V(5, 0), 13, {{2, -13}, {2, 13}}},
        {"halves round to even: 3.5 to 4", V(1, 0), 13, V(6, 0), 13, {{4, -13}, {4, 13}}},
        {"touching outside gives one point", V(0, 0), 5, V(10, 0), 5, {{5, 0}}},
        {"touching inside gives one point", V(0, 0), 10, V(4, 0), 6, {{10, 0}}},
        {"apart", V(0, 0), 5, V(20, 0), 5, {}},
        {"one inside the other", V(0, 0), 20, V(3, 0), 5, {}},
        {"same centre", V(7, 7), 5, V(7, 7), 9, {}},
        {"the same circle twice", V(7, 7), 5, V(7, 7), 5, {}},
    };
    // Points are rounded to whole numbers: centres (0, 0) and (5, 0) with radius 13 cross at x
    // 2.5, y ±√(169 − 6.25) ≈ ±12.76, giving x 2 and y ±13, while with (1, 0) and (6, 0) x is 3.5
    // and becomes 4; touching gives one point, and no crossing or a shared centre gives none.
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(Collision::CircleIntersections(c.centreA, c.rA, c.centreB, c.rB)),
                  Describe(c.points))
            << c.what;
    }
}

TEST(GeometryTest, CollisionPointsForEachPairOfShapes) {
    struct Case {
        const char* what;
        Shape a, b;
        std::vector<gPoint> points;
    };
    const Case cases[] = {
        {"circle and circle", Circle(0, 0, 5), Circle(6, 0, 5), {{3, -4}, {3, 4}}},
        {"circle and line, in order along the line",
         Circle(0, 0, 5),
         Line(-10, 3, 10, 3),
         {{-4, 3}, {4, 3}}},
        {"line and circle", Line(10, 3, -10, 3), Circle(0, 0, 5), {{4, 3}, {-4, 3}}},
        {"circle and line, rounded", Circle(0, 0, 5), Line(-10, 1, 10, 1), {{-5, 1}, {5, 1}}},
        {"line ending inside the circle", Line(-10, 3, 0, 3), Circle(0, 0, 5), {{-4, 3}}},
        {"line touching the circle", Circle(0, 0, 5), Line(-10, 5, 10, 5), {{0, 5}}},
        {"line inside the circle", Circle(0, 0, 50), Line(-10, 3, 10, 3), {}},
        {"circle over a box's corner: top edge, then left",
         Circle(0, 0, 10),
         Box(0, 0, 100, 100),
         {{10, 0}, {0, 10}}},
        {"box and circle", Box(0, 0, 100, 100), Circle(0, 0, 10), {{10, 0}, {0, 10}}},
        {"circle inside a box", Circle(50, 50, 10), Box(0, 0, 100, 100), {}},
        {"crossing lines", Line(0, 0, 10, 10), Line(0, 10, 10, 0), {{5, 5}}},
        {"lines crossing off the pixel grid", Line(0, 0, 10, 3), Line(0, 3, 10, 0), {{5, 2}}},
        {"lines that cross beyond the segments", Line(0, 0, 10, 0), Line(20, 5, 30, -5), {}},
        {"lines along one line share a stretch",
         Line(0, 0, 10, 0),
         Line(5, 0, 20, 0),
         {{10, 0}, {5, 0}}},
        {"parallel lines", Line(0, 0, 10, 0), Line(0, 5, 10, 5), {}},
        {"line through a box", Line(-50, 50, 150, 50), Box(0, 0, 100, 100), {{100, 50}, {0, 50}}},
        {"box and line", Box(0, 0, 100, 100), Line(-50, 50, 150, 50), {{100, 50}, {0, 50}}},
        {"line through a box's corner, once",
         Line(-10, -10, 10, 10),
         Box(0, 0, 100, 100),
         {{0, 0}}},
        {"line inside a box", Line(20, 20, 80, 80), Box(0, 0, 100, 100), {}},
        {"overlapping boxes", Box(0, 0, 100, 100), Box(50, 50, 150, 150), {{100, 50}, {50, 100}}},
        {"boxes sharing part of an edge",
         Box(0, 0, 100, 100),
         Box(100, 20, 200, 80),
         {{100, 20}, {100, 80}}},
        {"boxes apart", Box(0, 0, 100, 100), Box(200, 0, 300, 100), {}},
        {"a shape not loaded", Shape{}, Circle(0, 0, 5), {}},
    };
    // Points along a line come in the line's direction, so (−10, 3) to (10, 3) against radius 5
    // gives x −4 then 4 and the reversed line the reverse; at y 1, x ±√24 ≈ ±4.9 rounds to ±5; a
    // line through a box's corner yields (0, 0) once; shapes wholly inside, parallel or apart give
    // none.
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(c.a.CollisionPoints(c.b)), Describe(c.points)) << c.what;
    }
}
