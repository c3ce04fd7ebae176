#pragma once
// The doctor figure: the cut-out face over the doctor's suit on a 64 × 128 canvas of the key
// colour, the head nudged pixel by pixel from its place centred above the suit, saved as the
// picture the personal cursor shows.

#include <cstdint>

#include "personalize/WizardResult.h"
#include "platform/Bitmap.h"

class DoctorComposite {
public:
    static constexpr int kCanvasWidth = 64;
    static constexpr int kCanvasHeight = 128;
    static constexpr int kFaceSize = 32;
    // The suit's part that is shown, and where on the canvas.
    static constexpr int kSuitWidth = 64;
    static constexpr int kSuitHeight = 96;
    static constexpr int kSuitTop = 32;
    // The head's left with no offset: centred over the suit.
    static constexpr int kHeadHomeX = 16;

    // Starts the figure: both offsets 0, the face and the suit read from their picture
    // files, then DrawComposite. A missing or unreadable picture leaves its part out (the
    // face holder stays the key colour) and is reported in the log.
    void CompositePicture();
    // Redraws the canvas: the key colour, the suit's 64 × 96 top-left area at (0, 32), the
    // face over it at (16 + offset x, offset y) with its key-colour pixels left out.
    void DrawComposite();
    // An arrow button: moves the head by (dx, dy) pixels and redraws.
    void MoveHead(int dx, int dy);
    // "Next": saves the canvas as the doctor picture.
    WizardResult SaveDoctor() const;

    // Copies the source's width × height top-left area onto the destination at (x, y),
    // leaving destination pixels alone where the source pixel is exactly `keyColor`.
    static void TransparentCopy(kiv::Bitmap& destination, const kiv::Bitmap& source, int x, int y,
                                int width, int height, std::uint32_t keyColor);

    std::int16_t HeadOffsetX() const { return m_nHeadOffsetX; }
    std::int16_t HeadOffsetY() const { return m_nHeadOffsetY; }
    bool HasSuit() const { return m_bHasSuit; }
    // The 32 × 32 face holder.
    const kiv::Bitmap& Face() const { return m_face; }
    // What is shown and saved.
    const kiv::Bitmap& Canvas() const { return m_canvas; }

private:
    std::int16_t m_nHeadOffsetX = 0;
    std::int16_t m_nHeadOffsetY = 0;
    bool m_bHasSuit = false;
    kiv::Bitmap m_face{kFaceSize, kFaceSize, kiv::kKeyColor};
    kiv::Bitmap m_suit;
    kiv::Bitmap m_canvas{kCanvasWidth, kCanvasHeight, kiv::kKeyColor};
};
