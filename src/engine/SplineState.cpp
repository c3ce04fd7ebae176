/*
 * Reads a motion path block into x and y point lists and steps a position along the polyline they
 * form. ProcessDirective checks the block and places the position at point 0 with target 0. Each
 * GetNextCoords call then uses ReachedPoint to advance the target, moves the exact double position
 * one step toward it, and rounds that into the shared CoordObject. The exact and rounded positions
 * are kept apart so that fractional y steps on sloped segments add up instead of being lost to
 * rounding.
 */
#include "engine/SplineState.h"

#include <cmath>

#include "engine/ObjectFileContext.h"
#include "util/StringFunctions.h"
#include "util/TextCompare.h"

namespace {

// Each blank-separated word becomes one point through the reader's Number, which is given the line
// number to use in its reports.
std::vector<std::int16_t> ReadPoints(const ObjectFileReader& file, const std::string& line,
                                     int lineNumber) {
    std::vector<std::int16_t> points;
    for (const std::string& word : SplitWords(line, " ")) {
        points.push_back(file.Number(word, lineNumber));
    }
    return points;
}

// Ties go to the even neighbour whatever the floating-point rounding mode is.
double RoundHalfEven(double value) {
    // For example, 2.5 gives 2 and 3.5 gives 4, while 2.4 gives 2 and 2.6 gives 3. For -2.5 the
    // floor is -3, which is odd, so the result is -2.
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5) return below;
    if (fraction > 0.5) return below + 1;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

}  // namespace

bool SplineState::ProcessDirective(ObjectFileReader& file) {
    std::string unused1, unused2, loop, name, step, xs, ys;
    if (!file.ReadRecordLines("path", "spline",
                              {&unused1, &unused2, &loop, &name, &step, &xs, &ys})) {
        return false;
    }
    // The reader now stands on the y line, so the x and step lines are one and two lines above it;
    // those numbers label the reports.
    const int yLine = file.LineNumber();
    file.SkipIgnored(2);

    std::vector<std::int16_t> xPoints = ReadPoints(file, xs, yLine - 1);
    std::vector<std::int16_t> yPoints = ReadPoints(file, ys, yLine);
    if (xPoints.size() != yPoints.size() || xPoints.size() < 2) {
        file.Report("a path needs at least two points and as many y as x coordinates; it has " +
                        std::to_string(xPoints.size()) + " x and " +
                        std::to_string(yPoints.size()) + " y coordinates",
                    yLine);
        return false;
    }

    const std::int16_t stepValue = file.Number(step, yLine - 2);
    if (stepValue < 1) {
        // Such a path would never reach its next point, and its state would never end.
        file.Report("a path's step must be at least 1 pixel, not " + step, yLine - 2);
        return false;
    }

    // Fields change only after every check has passed, so a failed read leaves the earlier path's
    // values as they were.
    m_bLoop = kiv::EqualsNoCase(loop, "loop");
    m_strName = std::move(name);
    m_nStep = stepValue;
    m_nXPoints = std::move(xPoints);
    m_nYPoints = std::move(yPoints);
    m_bDone = false;
    m_nTarget = 0;
    m_coordinates.SetParams(m_nXPoints[0], m_nYPoints[0]);
    m_dCurrentX = m_coordinates.X;
    m_dCurrentY = m_coordinates.Y;
    return true;
}

bool SplineState::ReachedPoint() const {
    // Target 0 counts as reached, so the first call moves the target to 1 before stepping.
    if (m_nTarget == 0) return true;
    const int x = m_nXPoints[m_nTarget];
    const int y = m_nYPoints[m_nTarget];
    const int dx = x - m_nXPoints[m_nTarget - 1];
    const int dy = y - m_nYPoints[m_nTarget - 1];
    // An axis counts as reached once the position has passed the target in the segment's
    // direction. An axis with no change uses <=, so it counts as reached while the position is at
    // or below the target.
    const bool xReached = dx <= 0 ? m_coordinates.X <= x : m_coordinates.X >= x;
    const bool yReached = dy <= 0 ? m_coordinates.Y <= y : m_coordinates.Y >= y;
    return xReached && yReached;
}

const CoordObject& SplineState::GetNextCoords() {
    // A path that failed to read has no points to move along.
    if (m_nXPoints.empty()) return m_coordinates;
    const std::size_t last = m_nXPoints.size() - 1;

    if (!m_bDone) {
        // At most one target is advanced per call, so a step that passes several points still aims
        // only at the next one.
        if (ReachedPoint()) ++m_nTarget;
        if (m_nTarget <= last) {
            const int dx = m_nXPoints[m_nTarget] - m_nXPoints[m_nTarget - 1];
            const int dy = m_nYPoints[m_nTarget] - m_nYPoints[m_nTarget - 1];
            const double sy = dy < 0 ? -1.0 : 1.0;
            if (dx != 0) {
                // On a sloped segment, x moves by the step and y by step times |dy/dx|. For
                // example, from (0,0) to (10,5) with step 2, each call adds 2 to x and 1 to y.
                m_dCurrentX += dx < 0 ? -m_nStep : m_nStep;
                m_dCurrentY += sy * m_nStep * std::abs(static_cast<double>(dy) / dx);
            } else {
                m_dCurrentY += sy * m_nStep;
            }
            // Set directly: two equal points in a row are never reached, y growing by the
            // step for ever, past the 16-bit range SetParams takes.
            m_coordinates.X = RoundHalfEven(m_dCurrentX);
            m_coordinates.Y = RoundHalfEven(m_dCurrentY);
        }
    }

    // This also runs once the path is done: a finished path keeps its target at the last point and
    // stays done.
    if (m_nTarget == last && ReachedPoint()) {
        if (m_bLoop) {
            m_nTarget = 0;
            // Back at point 0 with target 0; the next call advances to target 1 and moves from
            // there.
            m_coordinates.SetParams(m_nXPoints[0], m_nYPoints[0]);
            m_dCurrentX = m_coordinates.X;
            m_dCurrentY = m_coordinates.Y;
        } else {
            m_bDone = true;
        }
    }
    return m_coordinates;
}
