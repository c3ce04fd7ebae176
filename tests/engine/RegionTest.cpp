// A region's own hit test: left and top edges inside, right and bottom edges outside.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Region.h"

namespace {

Region Make(const char* name, int x1, int y1, int x2, int y2) {
    Region region;
    region.SetName(name);
    region.SetX1(static_cast<std::int16_t>(x1));
    region.SetY1(static_cast<std::int16_t>(y1));
    region.SetX2(static_cast<std::int16_t>(x2));
    region.SetY2(static_cast<std::int16_t>(y2));
    return region;
}

}  // namespace

TEST(RegionTest, AreWeInRegionEdgesAndOverlaps) {
    // "left" and "right" share the edge x = 10; "middle" overlaps both; "flat" has no
    // height; "above" lies at negative coordinates.
    const std::vector<Region> regions = {
        Make("left", 0, 0, 10, 10),  Make("right", 10, 0, 20, 10), Make("middle", 5, 5, 15, 15),
        Make("flat", 0, 30, 20, 30), Make("above", -8, -6, -2, 0),
    };
    struct Case {
        int x, y;
        std::vector<std::string> in;  // the regions holding the point, in list order
    } cases[] = {
        {0, 0, {"left"}},              // top-left corner
        {9, 9, {"left", "middle"}},    // last pixel before the far edges
        {10, 0, {"right"}},            // the shared edge belongs to the right one
        {10, 5, {"right", "middle"}},  // on the shared edge inside "middle"
        {7, 7, {"left", "middle"}},    // inside an overlap
        {20, 5, {}},                   // right edge of "right"
        {12, 10, {"middle"}},          // bottom edge of "right"
        {15, 15, {}},                  // bottom-right corner of "middle"
        {4, 5, {"left"}},              // just left of "middle"
        {5, 30, {}},                   // a region with no height holds nothing
        {-8, -6, {"above"}},           // negative corners work the same
        {-2, -1, {}},
        {-3, -1, {"above"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        std::vector<std::string> in;
        for (const Region& r : regions) {
            if (r.AreWeInRegion(c.x, c.y)) in.push_back(r.Name());
        }
        EXPECT_EQ(in, c.in);
    }
}
