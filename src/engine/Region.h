#pragma once
// A named rectangle of a frame, in the frame's own coordinates: the part of the picture
// (head, arm, belly …) that a click names.

#include <cstdint>
#include <string>
#include <vector>

class Region {
public:
    const std::string& Name() const { return m_strName; }
    void SetName(std::string name) { m_strName = std::move(name); }
    std::int16_t X1() const { return m_nX1; }
    void SetX1(std::int16_t value) { m_nX1 = value; }
    std::int16_t Y1() const { return m_nY1; }
    void SetY1(std::int16_t value) { m_nY1 = value; }
    std::int16_t X2() const { return m_nX2; }
    void SetX2(std::int16_t value) { m_nX2 = value; }
    std::int16_t Y2() const { return m_nY2; }
    void SetY2(std::int16_t value) { m_nY2 = value; }

    // X1 <= x < X2 and Y1 <= y < Y2: regions that share an edge do not both hold a point on
    // it. (An object's own region lookup includes all four edges instead.)
    bool AreWeInRegion(int x, int y) const {
        return m_nX1 <= x && x < m_nX2 && m_nY1 <= y && y < m_nY2;
    }

private:
    std::string m_strName;
    std::int16_t m_nX1 = 0;
    std::int16_t m_nY1 = 0;
    std::int16_t m_nX2 = 0;
    std::int16_t m_nY2 = 0;
};

// Reads a region file (the full path to open): five-line records of name, X1, Y1, X2, Y2,
// in file order. A file whose first line is "nothing" has no regions; a record the file
// ends in the middle of is logged and dropped. Names may repeat: overlapping rectangles
// are how a region takes a shape other than a rectangle.
std::vector<Region> ReadRegionFile(const std::string& path);
