#include "personalize/FaceOutline.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "personalize/PersonPictures.h"
#include "personalize/PhotoChoice.h"
#include "personalize/PhotoRaster.h"
#include "util/Numbers.h"

namespace {

// Twips to whole pixels, halves to even.
int ToPixels(std::int32_t twips) {
    return static_cast<int>(kiv::RoundHalfEven(static_cast<double>(twips) / kTwipsPerPixel));
}

}  // namespace

WizardResult FaceOutline::LoadImage(const std::string& fileName) {
    std::optional<kiv::Bitmap> photo = PhotoChoice::LoadPhoto(fileName);
    if (!photo) return WizardResult::Unreadable;
    m_photo = std::move(*photo);
    ResetLines();
    return WizardResult::Done;
}

void FaceOutline::MovePhoto(int left, int top) {
    ShiftOutline(left - m_nPhotoLeft, top - m_nPhotoTop);
    m_nPhotoLeft = left;
    m_nPhotoTop = top;
}

void FaceOutline::ShiftOutline(int dx, int dy) {
    for (PolygonLine& line : m_aLines) {
        line.m_OnScreen.x1 += dx;
        line.m_OnScreen.y1 += dy;
        line.m_OnScreen.x2 += dx;
        line.m_OnScreen.y2 += dy;
    }
}

WizardResult FaceOutline::PlacePoint(double xTwips, double yTwips) {
    if (!HasPhoto()) return WizardResult::NoPicture;
    if (PointCount() >= kMaxPoints) return WizardResult::OutlineFull;
    // Beyond any photo (or not a number): refused before rounding, so the twips fit.
    if (!(std::abs(xTwips) < 1e9 && std::abs(yTwips) < 1e9)) return WizardResult::OffPhoto;

    PolygonLine line;
    line.m_nTrueX1 = static_cast<std::int32_t>(kiv::RoundHalfEven(xTwips));
    line.m_nTrueY1 = static_cast<std::int32_t>(kiv::RoundHalfEven(yTwips));
    // On the photo, its right and bottom edges included.
    const int x = ToPixels(line.m_nTrueX1);
    const int y = ToPixels(line.m_nTrueY1);
    if (x < 0 || y < 0 || x > m_photo.Width() || y > m_photo.Height())
        return WizardResult::OffPhoto;

    line.m_OnScreen.x1 = x + m_nPhotoLeft;
    line.m_OnScreen.y1 = y + m_nPhotoTop;
    if (m_aLines.empty()) {
        line.m_nTrueX2 = line.m_nTrueX1;
        line.m_nTrueY2 = line.m_nTrueY1;
        line.m_OnScreen.x2 = line.m_OnScreen.x1;
        line.m_OnScreen.y2 = line.m_OnScreen.y1;
    } else {
        const PolygonLine& previous = m_aLines.back();
        line.m_nTrueX2 = previous.m_nTrueX1;
        line.m_nTrueY2 = previous.m_nTrueY1;
        line.m_OnScreen.x2 = previous.m_OnScreen.x1;
        line.m_OnScreen.y2 = previous.m_OnScreen.y1;
    }
    m_aLines.push_back(line);
    return WizardResult::Done;
}

void FaceOutline::UndoLine() {
    // A single segment left would be a dot on its own; it goes with its neighbour.
    if (m_aLines.size() <= 2)
        m_aLines.clear();
    else
        m_aLines.pop_back();
}

void FaceOutline::ResetLines() { m_aLines.clear(); }

OutlineBounds FaceOutline::ComputeOutlineBounds() const {
    OutlineBounds box{m_photo.Width(), m_photo.Height(), 0, 0};
    for (const PolygonLine& line : m_aLines) {
        const int x1 = ToPixels(line.m_nTrueX1), x2 = ToPixels(line.m_nTrueX2);
        const int y1 = ToPixels(line.m_nTrueY1), y2 = ToPixels(line.m_nTrueY2);
        box.minX = std::min({box.minX, x1, x2});
        box.maxX = std::max({box.maxX, x1, x2});
        box.minY = std::min({box.minY, y1, y2});
        box.maxY = std::max({box.maxY, y1, y2});
    }
    return box;
}

kiv::Bitmap FaceOutline::CutOutFace() const {
    const OutlineBounds box = ComputeOutlineBounds();
    const int w = box.maxX - box.minX;
    const int h = box.maxY - box.minY;
    // No area: nothing of the photo shows, and there is nothing to scale from.
    if (w <= 0 || h <= 0) return kiv::Bitmap(kFaceSize, kFaceSize, kiv::kKeyColor);

    // The polygon filled white on black (the cut) and black on the key colour (the mask):
    // cut AND photo keeps the photo inside and black outside, OR mask turns the outside into
    // the key colour.
    kiv::Bitmap cut(w, h, 0);
    kiv::Bitmap mask(w, h, kiv::kKeyColor);
    std::vector<kiv::PixelPoint> points;
    points.reserve(m_aLines.size());
    for (const PolygonLine& line : m_aLines)
        points.push_back(
            {ToPixels(line.m_nTrueX1) - box.minX, ToPixels(line.m_nTrueY1) - box.minY});
    cut.FillPolygon(points, kiv::RgbColor(255, 255, 255));
    mask.FillPolygon(points, 0);
    cut.And(0, 0, w, h, m_photo, box.minX, box.minY);
    cut.Or(0, 0, w, h, mask, 0, 0);
    return PhotoRaster::Resize(cut, w, h, kFaceSize, kFaceSize);
}

WizardResult FaceOutline::Next() {
    if (!HasPhoto()) return WizardResult::NoPicture;
    if (m_aLines.empty()) return WizardResult::NoPoints;
    kiv::Bitmap face = CutOutFace();
    if (!kiv::SavePersonPicture(kiv::kFacePicture, face)) return WizardResult::SaveFailed;
    m_face = std::move(face);
    return WizardResult::Done;
}
