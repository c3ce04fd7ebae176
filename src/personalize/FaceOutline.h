#pragma once
// The face outline on the child's photo: points placed by clicks, the segments drawn between
// them, and the cut-out that turns the outlined face into a 32 × 32 picture on the key colour,
// saved as the face picture for the doctor figure.

#include <cstdint>
#include <string>
#include <vector>

#include "personalize/PolygonLine.h"
#include "personalize/WizardResult.h"
#include "platform/Bitmap.h"

// The box around the outline in photo pixels; the cut-out is maxX - minX by maxY - minY.
struct OutlineBounds {
    int minX = 0;
    int minY = 0;
    int maxX = 0;
    int maxY = 0;

    bool operator==(const OutlineBounds&) const = default;
};

class FaceOutline {
public:
    // The most points an outline holds.
    static constexpr int kMaxPoints = 99;
    // The cut-out face is this many pixels square.
    static constexpr int kFaceSize = 32;

    // Loads the photo to outline (JPEG, BMP or GIF) and clears the outline. A file that cannot
    // be read whole leaves the photo and the outline as they were.
    WizardResult LoadImage(const std::string& fileName);
    bool HasPhoto() const { return m_photo.Width() > 0 && m_photo.Height() > 0; }
    const kiv::Bitmap& Photo() const { return m_photo; }

    // The photo's top-left corner in the window.
    int PhotoLeft() const { return m_nPhotoLeft; }
    int PhotoTop() const { return m_nPhotoTop; }
    // Puts the photo's top-left corner at (left, top) in the window (scrolling, a new layout);
    // the drawn outline moves with it.
    void MovePhoto(int left, int top);
    // Moves every drawn segment by (dx, dy) pixels; the points on the photo stay.
    void ShiftOutline(int dx, int dy);

    // A press on the photo at (xTwips, yTwips) from its top-left corner: adds a point and the
    // segment to it from the previous point. Refused without a photo, beyond the photo's
    // edges, and when the outline already has kMaxPoints points.
    WizardResult PlacePoint(double xTwips, double yTwips);
    // The same for a press at pixel (x, y) of the photo.
    WizardResult PlacePointAtPixel(int x, int y) {
        return PlacePoint(double{kTwipsPerPixel} * x, double{kTwipsPerPixel} * y);
    }
    // Takes back the last point; with one or two points left, takes back all.
    void UndoLine();
    // Removes every point.
    void ResetLines();

    // The segments in the order placed, one per point.
    const std::vector<PolygonLine>& Lines() const { return m_aLines; }
    int PointCount() const { return static_cast<int>(m_aLines.size()); }
    // 1 + the number of points: the number the next segment gets.
    int NextLine() const { return PointCount() + 1; }

    // The box around the outline's points in photo pixels, each point rounded to a pixel. It
    // starts from (photo width, photo height, 0, 0), so it is empty without a point.
    OutlineBounds ComputeOutlineBounds() const;
    // The photo inside the outline, on the key colour, scaled to kFaceSize × kFaceSize. All
    // key colour when the outline covers no area.
    kiv::Bitmap CutOutFace() const;
    // "Next": cuts out the face, keeps it as Face() and saves it as the face picture.
    // Refused without a photo or a point.
    WizardResult Next();
    // The face the last Next cut out.
    const kiv::Bitmap& Face() const { return m_face; }

private:
    kiv::Bitmap m_photo;
    kiv::Bitmap m_face;
    std::vector<PolygonLine> m_aLines;
    int m_nPhotoLeft = 0;
    int m_nPhotoTop = 0;
};
