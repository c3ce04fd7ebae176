#pragma once
// Stage 2 of the photo wizard: the photo at its natural size under three rows of heading,
// text and buttons, with scroll bars, and the face outline the parent clicks point by point
// around the face. Next cuts the face out and goes on to the doctor figure.

#include <optional>
#include <string>

#include "personalize/PhotoScrollLayout.h"
#include "personalize/WizardResult.h"
#include "ui/ScrollBar.h"
#include "ui/WizardStage.h"

class StartWindows;

class frmPartitionPicture : public WizardStage {
public:
    static constexpr int kWidth = 795;
    static constexpr int kHeight = 620;
    // The heading, the text and the row of buttons above the photo.
    static constexpr int kTextRowsHeight = 108;
    static constexpr int kBarThickness = 17;
    // Bar steps per notch of the mouse wheel.
    static constexpr int kWheelSteps = 3;
    enum Button { kPrevious = 1, kUndo = 2, kReset = 3, kNext = 4 };

    explicit frmPartitionPicture(StartWindows& windows);

    // Shows the stage, enabled, in the middle of the desktop, laid out for the photo loaded.
    void Open();
    // The layout for the photo, as on a resize: the bars' ranges, both at 0, the photo (with
    // its outline) at its place for 0.
    void LayOut();

    // The part of the window the photo shows in: under the text rows, left of and above the
    // bars.
    kiv::Box PhotoView() const;
    const kiv::ScrollBar& HorizontalBar() const { return m_horizontal; }
    const kiv::ScrollBar& VerticalBar() const { return m_vertical; }
    // Moves a bar as its own arrows and track do; the photo and outline follow.
    void ScrollTo(int horizontal, int vertical);

    // A press on the photo at window pixel (x, y) places a point; one off the photo does
    // nothing, and a point beyond the outline's most is refused with a message.
    void PressPhoto(int x, int y);
    // The buttons.
    void Previous();
    void UndoLine();
    void ResetLines();
    void Next();

protected:
    void ButtonPressed(int button) override;
    void BackgroundPressed(int x, int y) override;
    // A bar's thumb follows a drag; the wheel scrolls up and down (sideways on a photo
    // that is only too wide).
    void Dragged(int x, int y) override;
    void Released(int x, int y) override;
    void Wheel(int dx, int dy) override;
    void DrawShapes(kiv::Bitmap& canvas) const override;

private:
    PhotoScrollLayout Layout() const;

    kiv::ScrollBar m_horizontal{kiv::ScrollBar::Orientation::Horizontal};
    kiv::ScrollBar m_vertical{kiv::ScrollBar::Orientation::Vertical};
};
