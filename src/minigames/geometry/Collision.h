#pragma once
// Overlap tests and crossing points of circles, segments, boxes and triangles. Segments and
// boxes are gQuads; a box is given by its top-left and bottom-right corners. Every test
// gives an answer for every input: circles with the same centre, segments of no length and
// parallel segments have answers of their own, never a division by zero.

#include <array>
#include <vector>

#include "minigames/geometry/Math.h"

namespace Collision {

// The discs meet or touch.
bool CirclesOverlap(gVector centre1, float r1, gVector centre2, float r2);
bool PointInCircle(gVector point, gVector centre, float r);
// Some point of the segment from p to q lies within r of the centre.
bool SegmentMeetsCircle(gVector p, gVector q, gVector centre, float r);
// Touching edges count.
bool BoxesOverlap(const gQuad& a, const gQuad& b);

// The edges of a box in the order top, right, bottom, left, each running on round the box.
std::array<gQuad, 4> BoxEdges(const gQuad& box);

// P lies on the segment (its ends included). A segment of no length holds only its point.
bool PointOnSegment(gVector point, const gQuad& segment);

struct ClosestPair {
    bool linesCross = false;  // false for parallel lines and for segments of no length
    gVector crossing;         // where the two lines cross, when they do ...
    float tA = 0;             // ... as a position along A (0 at its start, 1 at its end)
    float tB = 0;             // ... and along B
    gVector onA;              // a point of segment A ...
    gVector onB;              // ... and the point of segment B that goes with it
};

// For lines that cross: the crossing, and the point on each segment at the crossing's place
// along it held to the segment's ends. For parallel lines: the nearest pair of an end of one
// segment and the point of the other segment nearest it (an end lying on the other segment
// first).
ClosestPair ClosestPoints(const gQuad& a, const gQuad& b);

// The segments share a point, or come so near that their closest points round to the same
// pixel. Parallel segments meet only when they touch or overlap.
bool SegmentsMeet(const gQuad& a, const gQuad& b);
// The segment meets an edge of the box. A segment wholly inside the box does not.
bool BoxMeetsSegment(const gQuad& box, const gQuad& segment);

// Points on an edge count as inside. A flat triangle (corners on one line) holds just the
// points of its edges.
bool PointInTriangle(gVector p, gVector a, gVector b, gVector c);
// A corner lies within r of the centre, or one of `points` points spread evenly round the
// circle lies in the triangle.
bool TriangleMeetsCircle(gVector a, gVector b, gVector c, gVector centre, float r, int points);

// Where two circle outlines cross, rounded to whole pixels: two points, one where they touch,
// none when they do not meet or share their centre.
std::vector<gPoint> CircleIntersections(gVector centreA, float rA, gVector centreB, float rB);
// Where the segment crosses the circle's outline, in order along the segment.
std::vector<gPoint> SegmentCircleCrossings(const gQuad& segment, gVector centre, float r);
// Where two segments cross: their crossing, or for segments lying along one line, the ends
// of the stretch they share.
std::vector<gPoint> SegmentCrossings(const gQuad& a, const gQuad& b);

}  // namespace Collision
