/*
 * Builds the doctor figure from the face and suit pictures, redraws it whenever the head moves,
 * and saves the canvas. CompositePicture runs first to fill the face and suit; DrawComposite and
 * MoveHead then rebuild the canvas from those two, and SaveDoctor writes whatever the canvas last
 * held.
 */
#include "personalize/DoctorComposite.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "personalize/PersonPictures.h"
#include "platform/Diagnostics.h"

namespace {

// The offsets are 16-bit: a button held down for ever stops at the end instead of wrapping
// round to the other side.
std::int16_t Moved(std::int16_t offset, int by) {
    // Example: offset 32760 moved by 100 gives 32767 rather than a negative wrap.
    return static_cast<std::int16_t>(
        std::clamp<std::int64_t>(std::int64_t{offset} + by, INT16_MIN, INT16_MAX));
}

std::optional<kiv::Bitmap> Load(std::string_view name) {
    std::optional<kiv::Bitmap> picture = kiv::LoadPersonPicture(name);
    if (!picture)
        kiv::ReportDiagnostic("The picture " + kiv::PersonPicturePath(name) +
                              " is missing or unreadable; the doctor figure is drawn without it");
    return picture;
}

}  // namespace

void DoctorComposite::CompositePicture() {
    m_nHeadOffsetX = 0;
    m_nHeadOffsetY = 0;
    // The holder is 32 × 32 whatever the file's size; what the file lacks stays transparent.
    m_face = kiv::Bitmap(kFaceSize, kFaceSize, kiv::kKeyColor);
    if (std::optional<kiv::Bitmap> face = Load(kiv::kFacePicture))
        m_face.Copy(0, 0, kFaceSize, kFaceSize, *face, 0, 0);
    std::optional<kiv::Bitmap> suit = Load(kiv::kSuitPicture);
    m_bHasSuit = suit.has_value();
    // Without a suit file m_suit becomes an empty bitmap and m_bHasSuit records its absence.
    m_suit = suit ? std::move(*suit) : kiv::Bitmap();
    DrawComposite();
}

void DoctorComposite::DrawComposite() {
    // The canvas is made anew each time, so the head's earlier position leaves no trace.
    m_canvas = kiv::Bitmap(kCanvasWidth, kCanvasHeight, kiv::kKeyColor);
    m_canvas.Copy(0, kSuitTop, kSuitWidth, kSuitHeight, m_suit, 0, 0);
    TransparentCopy(m_canvas, m_face, kHeadHomeX + m_nHeadOffsetX, m_nHeadOffsetY, kFaceSize,
                    kFaceSize, kiv::kKeyColor);
}

void DoctorComposite::MoveHead(int dx, int dy) {
    m_nHeadOffsetX = Moved(m_nHeadOffsetX, dx);
    m_nHeadOffsetY = Moved(m_nHeadOffsetY, dy);
    DrawComposite();
}

WizardResult DoctorComposite::SaveDoctor() const {
    return kiv::SavePersonPicture(kiv::kDoctorPicture, m_canvas) ? WizardResult::Done
                                                                 : WizardResult::SaveFailed;
}

void DoctorComposite::TransparentCopy(kiv::Bitmap& destination, const kiv::Bitmap& source, int x,
                                      int y, int width, int height, std::uint32_t keyColor) {
    destination.TransparentCopy(x, y, width, height, source, 0, 0, keyColor);
}
