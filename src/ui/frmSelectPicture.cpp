/*
 * Stage one of the photo wizard. The constructor builds the labels, the three picture buttons and
 * the file chooser, which this stage owns. The select button disables the window and opens the
 * chooser, and both its confirm and cancel callbacks enable the window again. A confirmed path
 * goes through the wizard's PhotoChoice, and the result becomes the message line. Drawing frames
 * the preview area and fills it with the chosen preview or with dark grey.
 */
#include "ui/frmSelectPicture.h"

#include "personalize/PhotoChoice.h"
#include "personalize/PhotoWizard.h"
#include "platform/DesktopFiles.h"
#include "ui/KivDoctorPrompt.h"
#include "ui/Look.h"
#include "ui/Paint.h"
#include "ui/StartWindows.h"
#include "ui/frmPartitionPicture.h"

using kiv::Arial;

namespace {

constexpr const char* kCaption = "Personalize Kiv Doctor";

}  // namespace

frmSelectPicture::frmSelectPicture(StartWindows& windows, kiv::FileAsker outside)
    : WizardStage(windows, kCaption, kWidth, kHeight),
      m_chooser(std::make_unique<kiv::FileChooser>(kCaption, PhotoFilters(), std::move(outside))) {
    AddLabel(kiv::WizardLabel("lblHeading", "Stage 1 of 4", kiv::WizardHeadingFont(), 24, 24));
    AddLabel(kiv::WizardLabel("lblText", "Select a Picture", Arial(14.25, true), 24, 68));
    AddMessageLine(24, 352, kWidth - 48);

    const kiv::ButtonLook select = kiv::WizardButtonLook(264, 88, 20.25);
    const kiv::ButtonLook step = kiv::WizardButtonLook(168, 72, 20.25);
    const auto add = [this](const char* caption, const kiv::ButtonLook& look, int x, int y) {
        Pictures().AddButton(kiv::ButtonPicture(caption, look, false),
                             kiv::ButtonPicture(caption, look, true), x, y);
    };
    add("Choose a Photo", select, 72, 104);
    add("Back", step, 24, 456);
    // Right-aligned: 411 - 24 - 168 = 219.
    add("Next", step, kWidth - 24 - 168, 456);
    AddTitleButtons(windows.Buttons());
    LayOutButtons();
}

frmSelectPicture::~frmSelectPicture() = default;

std::vector<kiv::FileFilter> frmSelectPicture::PhotoFilters() {
    return {{"All Image Files (*.jpg, *.jpeg, *.bmp, *.gif)", "*.jpg;*.jpeg;*.bmp;*.gif"},
            {"JPEG Files (*.jpg, *.jpeg)", "*.jp*g"},
            {"Bitmap Files (*.bmp)", "*.bmp"},
            {"GIF Files (*.gif)", "*.gif"}};
}

void frmSelectPicture::Open() {
    SetMessage("");
    m_windows.OpenDialog(*this);
}

void frmSelectPicture::SelectFile() {
    // An empty current folder means the chooser has not been used yet, so it starts in the
    // pictures folder.
    const std::string folder =
        m_chooser->CurrentFolder().empty() ? kiv::PicturesFolder() : m_chooser->CurrentFolder();
    SetEnabled(false);
    // The chooser opens over this window's top-left corner.
    m_chooser->Move(Left(), Top());
    m_chooser->Open(
        folder,
        [this](const std::string& path) {
            // The window is enabled again before the path is handled, so the message appears on an
            // enabled window.
            SetEnabled(true);
            PictureChosen(path);
        },
        [this] { SetEnabled(true); });
}

void frmSelectPicture::PictureChosen(const std::string& path) {
    const WizardResult result = m_windows.Wizard().Choice().Choose(path);
    SetMessage(WizardMessage(result));
}

void frmSelectPicture::Back() {
    Hide();
    m_windows.Prompt().Show();
}

void frmSelectPicture::Next() {
    if (Finished(m_windows.Wizard().ChoiceNext())) m_windows.PartitionPicture().Open();
}

void frmSelectPicture::ButtonPressed(int button) {
    switch (button) {
        case kSelect:
            SelectFile();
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

void frmSelectPicture::DrawShapes(kiv::Bitmap& canvas) const {
    const PhotoChoice& choice = m_windows.Wizard().Choice();
    const int w = PhotoChoice::kPreviewWidth, h = PhotoChoice::kPreviewHeight;
    // The border lies one pixel outside the preview on every side, at (124, 211) and 2 pixels
    // larger each way.
    kiv::DrawRect(canvas, kPreviewX - 1, kPreviewY - 1, w + 2, h + 2, kiv::kWizardTextColor);
    if (choice.HasPicture()) {
        canvas.Copy(kPreviewX, kPreviewY, w, h, choice.Preview(), 0, 0);
    } else {
        kiv::FillRect(canvas, kPreviewX, kPreviewY, w, h, kiv::RgbColor(48, 48, 48));
    }
}
