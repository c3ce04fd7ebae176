#pragma once
// Stage 3 of the photo wizard: the cut-out face on the doctor's suit, nudged pixel by pixel
// with four arrow buttons until it sits on the collar; next saves the figure the game's
// personal cursor shows.

#include <string>
#include <string_view>

#include "ui/WizardStage.h"

class StartWindows;

class frmEditDoctorCursor : public WizardStage {
public:
    static constexpr int kWidth = 411;
    static constexpr int kHeight = 556;
    // The 64 × 128 figure is shown this many times enlarged, so a one-pixel nudge shows,
    // with its top-left corner here, in the middle of the window.
    static constexpr int kZoom = 2;
    static constexpr int kCanvasX = 141;
    static constexpr int kCanvasY = 146;
    // The see-through (key colour) parts show as a checkerboard of squares this big.
    static constexpr int kCheckerSquare = 8;
    enum Button { kUp = 1, kDown = 2, kLeft = 3, kRight = 4, kBack = 5, kNext = 6 };

    explicit frmEditDoctorCursor(StartWindows& windows);

    // Shows the stage, enabled, at the prompt's place, with the figure as it was composed.
    void Open();
    // An arrow: the head moves by (dx, dy) and the figure is drawn again.
    void MoveHead(int dx, int dy);
    // Back: the outline stage again, its outline cleared.
    void Back();
    // Next: the figure saved as the doctor picture, then the last stage.
    void Next();

protected:
    void ButtonPressed(int button) override;
    void DrawShapes(kiv::Bitmap& canvas) const override;
};
