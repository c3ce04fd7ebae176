#include "engine/Region.h"

#include "engine/ObjectFileContext.h"
#include "util/TextCompare.h"

std::vector<Region> ReadRegionFile(const std::string& path) {
    std::vector<Region> regions;
    ObjectFileReader file(path);
    std::string pending;
    // An empty file leaves every frame that names it a picture nothing on which can be
    // clicked.
    if (!file.FirstRecord(pending,
                          "the region file is empty, so no part of the frames that name it can "
                          "be clicked; put back its records (a name and four numbers each), or "
                          "write nothing for the region file in the frame file")) {
        return regions;
    }

    for (;;) {
        std::string x1, y1, x2, y2;
        if (!file.ReadRecordLines("region", pending, {&x1, &y1, &x2, &y2})) break;
        Region& region = regions.emplace_back();
        region.SetName(pending);
        // The record is read whole first; the line numbers let a log line point at a number.
        const int y2Line = file.LineNumber();
        region.SetX1(file.Number(x1, y2Line - 3));
        region.SetY1(file.Number(y1, y2Line - 2));
        region.SetX2(file.Number(x2, y2Line - 1));
        region.SetY2(file.Number(y2, y2Line));
        if (!file.Next(pending)) break;
    }
    return regions;
}
