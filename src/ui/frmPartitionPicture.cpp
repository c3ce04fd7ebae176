/*
 * Stage two of the photo wizard. The scroll bars are laid out from the photo's size through
 * PhotoScrollLayout, and the FaceOutline's photo position is kept in step with the bars. Presses
 * on the visible photo become outline points in photo pixels. A press goes first to the bars and
 * only then to the photo, while drags, releases and the wheel only move the bars. Drawing builds
 * the photo and outline lines on a bitmap the size of the view, then copies it onto the canvas.
 * Next goes on only when the wizard's OutlineNext result is finished.
 */
#include "ui/frmPartitionPicture.h"

#include <algorithm>

#include "personalize/PhotoWizard.h"
#include "platform/Windowing.h"
#include "ui/Look.h"
#include "ui/Paint.h"
#include "ui/StartWindows.h"
#include "ui/frmEditDoctorCursor.h"
#include "ui/frmSelectPicture.h"

using kiv::Arial;

namespace {

constexpr std::uint32_t kOutlineColor = kiv::RgbColor(255, 0, 0);
constexpr int kButtonsTop = 70;

kiv::Box BoxOf(const PixelRect& rect) { return {rect.left, rect.top, rect.width, rect.height}; }

}  // namespace

frmPartitionPicture::frmPartitionPicture(StartWindows& windows)
    : WizardStage(windows, "Draw Points Around the Face", kWidth, kHeight) {
    AddLabel(kiv::WizardLabel("lblHeading", " Stage 2 of 4", kiv::WizardHeadingFont(), 8, 6));
    AddLabel(kiv::WizardLabel(
        "lblText",
        "    Locate the face in the picture and click around the edges to form an outline. ",
        Arial(9.75, true), 8, 46));
    AddMessageLine(392, kButtonsTop + 2, 268);

    const kiv::ButtonLook look = kiv::WizardButtonLook(120, 32, 12);
    // Adds a normal and a pressed picture of each button on the row at kButtonsTop; the order
    // Previous, Undo, Reset, Next matches the Button enum values 1 to 4.
    const auto add = [this, &look](const char* caption, int x) {
        Pictures().AddButton(kiv::ButtonPicture(caption, look, false),
                             kiv::ButtonPicture(caption, look, true), x, kButtonsTop);
    };
    add("Previous", 8);
    add("Undo", 136);
    add("Reset", 264);
    // Right-aligned: 795 - 8 - 120 = 667.
    add("Next", kWidth - 8 - 120);
    AddTitleButtons(windows.Buttons());
    LayOutButtons();
    LayOut();
}

PhotoScrollLayout frmPartitionPicture::Layout() const {
    // Computed afresh on each call from the current photo's size, so a newly chosen photo gets its
    // own bar ranges.
    const kiv::Bitmap& photo = m_windows.Wizard().Outline().Photo();
    return PhotoScrollLayout(photo.Width(), photo.Height(),
                             {kWidth, kHeight, kBarThickness, kBarThickness, kTextRowsHeight});
}

void frmPartitionPicture::Open() {
    LayOut();
    SetMessage("");
    const kiv::WindowSystem& desktop = kiv::Windows();
    Move(std::max(0, (desktop.DesktopWidth() - kWidth) / 2),
         std::max(0, (desktop.DesktopHeight() - kHeight) / 2));
    SetEnabled(true);
    Show();
}

void frmPartitionPicture::LayOut() {
    const PhotoScrollLayout layout = Layout();
    m_horizontal.SetArea(BoxOf(layout.HorizontalBar()));
    m_vertical.SetArea(BoxOf(layout.VerticalBar()));
    m_horizontal.SetMax(layout.HorizontalMax());
    m_vertical.SetMax(layout.VerticalMax());
    m_horizontal.SetEnabled(layout.HorizontalEnabled());
    m_vertical.SetEnabled(layout.VerticalEnabled());
    // Both bars go back to 0, and the photo is moved to its place for 0, so the outline is drawn
    // against the photo's new position.
    m_horizontal.SetValue(0);
    m_vertical.SetValue(0);
    m_windows.Wizard().Outline().MovePhoto(layout.PhotoLeft(0), layout.PhotoTop(0));
    Repaint();
}

kiv::Box frmPartitionPicture::PhotoView() const {
    const kiv::Box& vertical = m_vertical.Area();
    const kiv::Box& horizontal = m_horizontal.Area();
    // The view runs from x 0 to the vertical bar's left edge, and from the text rows' bottom (108)
    // down to the horizontal bar's top.
    return {0, kTextRowsHeight, vertical.x, horizontal.y - kTextRowsHeight};
}

void frmPartitionPicture::ScrollTo(int horizontal, int vertical) {
    // A disabled bar keeps its value, so a request to scroll an axis on which the photo already
    // fits is ignored.
    if (m_horizontal.Enabled()) m_horizontal.SetValue(horizontal);
    if (m_vertical.Enabled()) m_vertical.SetValue(vertical);
    const PhotoScrollLayout layout = Layout();
    // The photo is placed from the bars' values rather than from the arguments.
    m_windows.Wizard().Outline().MovePhoto(layout.PhotoLeft(m_horizontal.Value()),
                                           layout.PhotoTop(m_vertical.Value()));
    Repaint();
}

void frmPartitionPicture::PressPhoto(int x, int y) {
    FaceOutline& outline = m_windows.Wizard().Outline();
    // Presses on the text rows or the bars are dropped before any conversion to photo pixels.
    if (!PhotoView().Contains(x, y)) return;
    // Window to photo pixels: with the photo scrolled to left -100, a press at x 50 gives px 150.
    const int px = x - outline.PhotoLeft(), py = y - outline.PhotoTop();
    // A photo smaller than the view leaves margins inside it, and presses there place nothing.
    if (px < 0 || py < 0 || px >= outline.Photo().Width() || py >= outline.Photo().Height()) return;
    const WizardResult result = outline.PlacePointAtPixel(px, py);
    SetMessage(WizardMessage(result));
}

void frmPartitionPicture::Previous() {
    Hide();
    // Stage one is enabled again before it is shown.
    m_windows.SelectPicture().SetEnabled(true);
    m_windows.SelectPicture().Show();
}

void frmPartitionPicture::UndoLine() {
    m_windows.Wizard().Outline().UndoLine();
    SetMessage("");
}

void frmPartitionPicture::ResetLines() {
    m_windows.Wizard().Outline().ResetLines();
    SetMessage("");
}

void frmPartitionPicture::Next() {
    if (Finished(m_windows.Wizard().OutlineNext())) m_windows.EditDoctorCursor().Open();
}

void frmPartitionPicture::ButtonPressed(int button) {
    switch (button) {
        case kPrevious:
            Previous();
            break;
        case kUndo:
            UndoLine();
            break;
        case kReset:
            ResetLines();
            break;
        case kNext:
            Next();
            break;
        default:
            break;
    }
}

void frmPartitionPicture::BackgroundPressed(int x, int y) {
    // The bars get the press first; once the horizontal bar takes it, the vertical bar is not
    // asked.
    if (m_horizontal.Press(x, y) || m_vertical.Press(x, y)) {
        ScrollTo(m_horizontal.Value(), m_vertical.Value());
        return;
    }
    PressPhoto(x, y);
}

void frmPartitionPicture::Dragged(int x, int y) {
    if (m_horizontal.Drag(x, y) || m_vertical.Drag(x, y))
        ScrollTo(m_horizontal.Value(), m_vertical.Value());
}

void frmPartitionPicture::Released(int, int) {
    m_horizontal.Release();
    m_vertical.Release();
}

void frmPartitionPicture::Wheel(int dx, int dy) {
    // The wheel drives the vertical bar, or the horizontal one when the vertical is disabled. A
    // notch up (dy 1) scrolls -3 steps. When the vertical bar is disabled, both dy and dx move the
    // horizontal bar, and |= keeps the result of either.
    kiv::ScrollBar& upDown = m_vertical.Enabled() ? m_vertical : m_horizontal;
    bool moved = upDown.Scroll(-dy * kWheelSteps);
    moved |= m_horizontal.Scroll(dx * kWheelSteps);
    if (moved) ScrollTo(m_horizontal.Value(), m_vertical.Value());
}

void frmPartitionPicture::DrawShapes(kiv::Bitmap& canvas) const {
    const FaceOutline& outline = m_windows.Wizard().Outline();
    // The photo and its outline on a bitmap of the view, so neither runs into the text rows
    // or under the bars.
    const kiv::Box view = PhotoView();
    // Parts of the view the photo does not cover keep the wizard colour.
    kiv::Bitmap shown(view.width, view.height, kiv::kWizardColor);
    // The photo's position and the segment ends are in window pixels; taking away the view's
    // origin turns them into pixels of `shown`.
    const int left = outline.PhotoLeft() - view.x, top = outline.PhotoTop() - view.y;
    shown.Copy(left, top, outline.Photo().Width(), outline.Photo().Height(), outline.Photo(), 0, 0);
    for (const PolygonLine& line : outline.Lines()) {
        const ScreenSegment& s = line.m_OnScreen;
        kiv::DrawWideLine(shown, s.x1 - view.x, s.y1 - view.y, s.x2 - view.x, s.y2 - view.y,
                          kOutlineLineWidth, kOutlineColor);
    }
    canvas.Copy(view.x, view.y, view.width, view.height, shown, 0, 0);
    // The bars are drawn after the photo, so they lie on top of it.
    m_horizontal.Draw(canvas);
    m_vertical.Draw(canvas);
}
