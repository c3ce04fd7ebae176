#pragma once
// A motion path: a polyline an animation state moves its object along, a fixed step per
// animation step, once or in a loop. Read from the block after a "spline" line of the
// state's directive file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ObjectFileReader;

// A position handed out along a path.
class CoordObject {
public:
    double X = 0;
    double Y = 0;

    void SetParams(std::int16_t x, std::int16_t y) {
        X = x;
        Y = y;
    }
};

class SplineState {
public:
    // Reads the nine-line path block that follows a "spline" line: two unused lines, "loop"
    // or not, the name, the step, the x and the y coordinates (blank-separated), two unused
    // lines. The path then stands at its first point, approaching point 0. False, with a
    // log line, when the block is cut short, its step is below 1, or its points do not make
    // a path (fewer than two, or x and y counts that differ); the path is not usable then.
    bool ProcessDirective(ObjectFileReader& file);

    // Takes a position and does nothing: where the object goes is up to the path's points.
    void Initialize(std::int16_t, std::int16_t) {}

    // Moves one step along the path and returns the position to show: the same object every
    // call, so a caller holding it sees later moves too. Reaching the last point sends a
    // looping path back to its first point at once, so the last point of a looping path is
    // handed out only when a step overshoots it; a path that does not loop is done there and
    // hands out the same position from then on.
    const CoordObject& GetNextCoords();

    // Only reading a path block clears this: restarting the animation state leaves its path
    // alone, so a finished path stays finished and later runs of the state end as soon as
    // their frames do. Never true for a looping path.
    bool IsSplineDone() const { return m_bDone; }

    // The position handed out last.
    const CoordObject& Coordinates() const { return m_coordinates; }
    // The exact position along the path.
    double CurrentX() const { return m_dCurrentX; }
    double CurrentY() const { return m_dCurrentY; }
    // Pixels moved per step along x; along y on a vertical segment. A steep segment moves y
    // by more than this.
    std::int16_t Step() const { return m_nStep; }
    // Read from the file and kept; nothing uses it.
    const std::string& Name() const { return m_strName; }
    // Starts again at the first point after the last one.
    bool Loop() const { return m_bLoop; }
    const std::vector<std::int16_t>& XPoints() const { return m_nXPoints; }
    const std::vector<std::int16_t>& YPoints() const { return m_nYPoints; }
    // The index of the point being approached.
    std::size_t Target() const { return m_nTarget; }

private:
    // Whether the handed-out position has got to the target point, coming from the point
    // before it; always true at target 0, where the path has not started.
    bool ReachedPoint() const;

    CoordObject m_coordinates;
    double m_dCurrentX = 0;
    double m_dCurrentY = 0;
    std::int16_t m_nStep = 0;
    std::string m_strName;
    bool m_bLoop = false;
    bool m_bDone = false;
    std::vector<std::int16_t> m_nXPoints;
    std::vector<std::int16_t> m_nYPoints;
    std::size_t m_nTarget = 0;
};
