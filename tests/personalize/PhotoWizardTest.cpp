// The wizard from a chosen photo to the saved doctor figure.

#include "personalize/PhotoWizard.h"

#include "PhotoFixture.h"

namespace {

// Every test in this fixture has a 64 × 96 suit picture in RgbColor(0, 0, 128) shipped under
// kSuitPicture.
class PhotoWizardTest : public PhotoFixture {
protected:
    void SetUp() override {
        PhotoFixture::SetUp();
        Ship(kiv::kSuitPicture, kiv::Bitmap(64, 96, kiv::RgbColor(0, 0, 128)));
    }
};

TEST_F(PhotoWizardTest, FromPhotoToDoctorFigure) {
    PhotoWizard wizard;
    // Before any photo is chosen, stage 1's next refuses with NoPicture.
    EXPECT_EQ(wizard.ChoiceNext(), WizardResult::NoPicture);

    const kiv::Bitmap photo = Gradient(64, 48);
    const std::string path = WritePhoto("child.bmp", photo);
    ASSERT_EQ(wizard.Choice().Choose(path), WizardResult::Done);
    ASSERT_EQ(wizard.ChoiceNext(), WizardResult::Done);
    EXPECT_EQ(wizard.Outline().Photo().Width(), 64);

    EXPECT_EQ(wizard.OutlineNext(), WizardResult::NoPoints);
    // These four corners outline a 32 × 32 square of the photo, from (10, 5) to (42, 37).
    for (auto [x, y] : std::vector<std::pair<int, int>>{{10, 5}, {42, 5}, {42, 37}, {10, 37}})
        wizard.Outline().PlacePointAtPixel(x, y);
    ASSERT_EQ(wizard.OutlineNext(), WizardResult::Done);

    // Stage 3 starts on the face just saved, centred over the suit.
    DoctorComposite& figure = wizard.Composite();
    EXPECT_TRUE(SameBitmap(figure.Face(), Written(kiv::kFacePicture)));
    // The 32-wide face is centred on the 64-wide suit at x = (64 - 32) / 2 = 16, so the photo's
    // corner (10, 5) appears at canvas (16, 0).
    EXPECT_EQ(ColorText(figure.Canvas().GetPixel(16, 0)), ColorText(photo.GetPixel(10, 5)));
    EXPECT_EQ(ColorText(figure.Canvas().GetPixel(0, 0)), ColorText(kKey));
    EXPECT_EQ(ColorText(figure.Canvas().GetPixel(0, 32)), ColorText(kiv::RgbColor(0, 0, 128)));

    // Moving the head down one pixel puts that photo pixel at (16, 1) in the saved picture.
    figure.MoveHead(0, 1);
    ASSERT_EQ(wizard.CompositeNext(), WizardResult::Done);
    EXPECT_TRUE(SameBitmap(Written(kiv::kDoctorPicture), figure.Canvas()));
    EXPECT_EQ(ColorText(Written(kiv::kDoctorPicture).GetPixel(16, 1)),
              ColorText(photo.GetPixel(10, 5)));

    // Back from stage 3 starts the outline over; the photo stays.
    wizard.CompositeBack();
    EXPECT_EQ(wizard.Outline().PointCount(), 0);
    EXPECT_EQ(wizard.Outline().Photo().Width(), 64);
}

TEST_F(PhotoWizardTest, APhotoGoneBeforeStage2LeavesStage2AsItWas) {
    PhotoWizard wizard;
    const std::string first = WritePhoto("first.bmp", Gradient(64, 48));
    ASSERT_EQ(wizard.Choice().Choose(first), WizardResult::Done);
    ASSERT_EQ(wizard.ChoiceNext(), WizardResult::Done);
    wizard.Outline().PlacePointAtPixel(3, 4);

    const std::string second = WritePhoto("second.bmp", Gradient(20, 20));
    ASSERT_EQ(wizard.Choice().Choose(second), WizardResult::Done);
    // The choice succeeded while the file existed; removing it afterwards makes only next fail, at
    // reading time.
    std::filesystem::remove(second);
    EXPECT_EQ(wizard.ChoiceNext(), WizardResult::Unreadable);
    // A failed next leaves the stage 2 photo and points as they were.
    EXPECT_EQ(wizard.Outline().Photo().Width(), 64);
    EXPECT_EQ(wizard.Outline().PointCount(), 1);

    // Going on with the same photo clears the outline, as "next" of stage 1 always does.
    ASSERT_EQ(wizard.Choice().Choose(first), WizardResult::Done);
    ASSERT_EQ(wizard.ChoiceNext(), WizardResult::Done);
    EXPECT_EQ(wizard.Outline().PointCount(), 0);
}

}  // namespace
