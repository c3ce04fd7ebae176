#pragma once
// Stage 1 of the photo wizard: choose the child's photo. The select button opens the file
// chooser; the chosen photo shows stretched in a 160 × 120 preview; next goes on to the
// outline once a photo is chosen.

#include <memory>
#include <string>
#include <vector>

#include "platform/OutsideFileChooser.h"
#include "ui/FileChooser.h"
#include "ui/WizardStage.h"

class StartWindows;

class frmSelectPicture : public WizardStage {
public:
    static constexpr int kWidth = 411;
    static constexpr int kHeight = 556;
    // The preview's top-left corner.
    static constexpr int kPreviewX = 125;
    static constexpr int kPreviewY = 212;
    enum Button { kSelect = 1, kBack = 2, kNext = 3 };

    // `outside` (may be empty) is offered in the chooser as "Browse...".
    frmSelectPicture(StartWindows& windows, kiv::FileAsker outside);
    ~frmSelectPicture() override;

    // The file types offered, the first chosen at the start.
    static std::vector<kiv::FileFilter> PhotoFilters();

    // Shows the stage, enabled, at the prompt's place, without an old message.
    void Open();
    // The select button: the chooser over this window, which waits disabled. It starts
    // where it was left, the first time in the user's pictures folder.
    void SelectFile();
    // A file confirmed in a chooser becomes the photo and its preview; one that cannot be
    // read is refused with a message and the earlier photo stays.
    void PictureChosen(const std::string& path);
    // Back: the prompt again.
    void Back();
    // Next: the outline stage with the photo, once one is chosen.
    void Next();

    kiv::FileChooser& Chooser() { return *m_chooser; }

protected:
    void ButtonPressed(int button) override;
    void DrawShapes(kiv::Bitmap& canvas) const override;

private:
    std::unique_ptr<kiv::FileChooser> m_chooser;
};
