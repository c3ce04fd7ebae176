#include "engine/SplineState.h"

#include "engine/ObjectFileContext.h"
#include "util/StringFunctions.h"
#include "util/TextCompare.h"

namespace {

std::vector<std::int16_t> ReadPoints(const ObjectFileReader& file, const std::string& line,
                                     int lineNumber) {
    std::vector<std::int16_t> points;
    for (const std::string& word : SplitWords(line, " ")) {
        points.push_back(file.Number(word, lineNumber));
    }
    return points;
}

}  // namespace

bool SplineState::ProcessDirective(ObjectFileReader& file) {
    std::string unused1, unused2, loop, name, step, xs, ys;
    if (!file.ReadRecordLines("path", "spline",
                              {&unused1, &unused2, &loop, &name, &step, &xs, &ys})) {
        return false;
    }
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
