/*
 * Stage 3 of the wizard shows the composite of head and suit at kZoom magnification. Arrow buttons
 * around the figure nudge the head, and Back and Next buttons step through the wizard. The
 * composite itself lives in the PhotoWizard; this window only draws it and forwards moves. Back
 * returns to stage 2 after CompositeBack. Next asks CompositeNext and opens stage 4 only when that
 * step is done.
 */
#include "ui/frmEditDoctorCursor.h"

#include "personalize/PersonPictures.h"
#include "personalize/PhotoWizard.h"
#include "ui/Look.h"
#include "ui/Paint.h"
#include "ui/StartWindows.h"
#include "ui/frmDone.h"
#include "ui/frmPartitionPicture.h"

using kiv::Arial;

namespace {

constexpr int kCanvasWidth = DoctorComposite::kCanvasWidth;
constexpr int kCanvasHeight = DoctorComposite::kCanvasHeight;
constexpr std::uint32_t kCheckerLight = kiv::RgbColor(250, 250, 250);
constexpr std::uint32_t kCheckerDark = kiv::RgbColor(222, 222, 232);

}  // namespace

frmEditDoctorCursor::frmEditDoctorCursor(StartWindows& windows)
    : WizardStage(windows, "Move the Head Onto the Doctor's Suit", kWidth, kHeight) {
    AddLabel(kiv::WizardLabel("lblHeading", "Stage 3 of 4", kiv::WizardHeadingFont(), 24, 24));
    AddLabel(kiv::WizardLabel("lblText", "Move the face so that it aligns with the doctor's coat. ",
                              Arial(12, true), 24, 60, kWidth - 48));
    AddMessageLine(24, 448, kWidth - 48);

    // The arrows around the figure, each 6 pixels from its side.
    constexpr int kArrow = 36;
    constexpr int kGap = 6;
    // These sizes are in window pixels, since each canvas pixel is drawn kZoom pixels square.
    constexpr int kShownWidth = kCanvasWidth * kZoom;
    constexpr int kShownHeight = kCanvasHeight * kZoom;
    const kiv::ButtonLook arrow = kiv::WizardButtonLook(kArrow, kArrow, 12);
    const auto addArrow = [this, &arrow](kiv::ArrowDirection direction, int x, int y) {
        Pictures().AddButton(kiv::ArrowButtonPicture(direction, arrow, false),
                             kiv::ArrowButtonPicture(direction, arrow, true), x, y);
    };
    // Places each side arrow so that its centre lines up with the centre of the shown figure.
    const int middleX = kCanvasX + kShownWidth / 2 - kArrow / 2;
    const int middleY = kCanvasY + kShownHeight / 2 - kArrow / 2;
    addArrow(kiv::ArrowDirection::Up, middleX, kCanvasY - kGap - kArrow);
    addArrow(kiv::ArrowDirection::Down, middleX, kCanvasY + kShownHeight + kGap);
    addArrow(kiv::ArrowDirection::Left, kCanvasX - kGap - kArrow, middleY);
    addArrow(kiv::ArrowDirection::Right, kCanvasX + kShownWidth + kGap, middleY);

    const kiv::ButtonLook step = kiv::WizardButtonLook(168, 72, 20.25);
    const auto add = [this, &step](const char* caption, int x) {
        Pictures().AddButton(kiv::ButtonPicture(caption, step, false),
                             kiv::ButtonPicture(caption, step, true), x, 470);
    };
    add("Back", 24);
    // Next is placed with its right edge 24 pixels from the window's right edge.
    add("Next", kWidth - 24 - 168);
    AddTitleButtons(windows.Buttons());
    LayOutButtons();
}

void frmEditDoctorCursor::Open() {
    // Cleared on each open so that a refusal from an earlier visit does not show.
    SetMessage("");
    m_windows.OpenDialog(*this);
}

void frmEditDoctorCursor::MoveHead(int dx, int dy) {
    // One step is one canvas pixel, which is kZoom pixels on screen.
    m_windows.Wizard().Composite().MoveHead(dx, dy);
    Repaint();
}

void frmEditDoctorCursor::Back() {
    Hide();
    m_windows.Wizard().CompositeBack();
    // Stage 2 comes back enabled, while this stage is only hidden.
    frmPartitionPicture& outline = m_windows.PartitionPicture();
    outline.SetEnabled(true);
    outline.Show();
}

void frmEditDoctorCursor::Next() {
    // On a refusal, the message shows and the stage stays open.
    if (Finished(m_windows.Wizard().CompositeNext())) m_windows.Done().Open();
}

void frmEditDoctorCursor::ButtonPressed(int button) {
    switch (button) {
        case kUp:
            MoveHead(0, -1);
            break;
        case kDown:
            MoveHead(0, 1);
            break;
        case kLeft:
            MoveHead(-1, 0);
            break;
        case kRight:
            MoveHead(1, 0);
            break;
        case kBack:
            Back();
            break;
        case kNext:
            Next();
            break;
        default:
            break;
    }
}

void frmEditDoctorCursor::DrawShapes(kiv::Bitmap& canvas) const {
    // What the game will not show (the key colour) shows as a checkerboard, the usual sign
    // of "see-through".
    const kiv::Bitmap& figure = m_windows.Wizard().Composite().Canvas();
    // Loops over window pixels, each mapping back to a canvas pixel by integer division: with
    // kZoom 2, window pixel (5,3) reads canvas pixel (2,1).
    for (int y = 0; y < kCanvasHeight * kZoom; ++y) {
        for (int x = 0; x < kCanvasWidth * kZoom; ++x) {
            std::uint32_t color = figure.GetPixel(x / kZoom, y / kZoom);
            if (color == kiv::kKeyColor)
                color =
                    (x / kCheckerSquare + y / kCheckerSquare) % 2 ? kCheckerDark : kCheckerLight;
            canvas.SetPixel(kCanvasX + x, kCanvasY + y, color);
        }
    }
}
