// The start-up windows as they look with the sample game's button pictures, each compared
// with its reference picture under tests/fixtures/looks/.
#include <cmath>

#include "LookReference.h"
#include "StartWindowsFixture.h"
#include "personalize/PhotoWizard.h"
#include "platform/Bitmap.h"
#include "ui/KivDoctorPrompt.h"
#include "ui/frmDifficultyMenu.h"
#include "ui/frmDone.h"
#include "ui/frmEditDoctorCursor.h"
#include "ui/frmOptionsMenu.h"
#include "ui/frmPartitionPicture.h"
#include "ui/frmProgressBar.h"
#include "ui/frmSafeMode.h"
#include "ui/frmSelectPicture.h"

namespace {

// Every test here reads the sample game's data, so the windows use its button pictures.
class WindowLooksTest : public StartWindowsFixture {
protected:
    void SetUp() override {
        StartWindowsFixture::SetUp();
        UseSampleData();
    }
};

// Stderr is captured while the windows start and the loading bar takes four ticks. An empty
// capture means nothing was reported against the sample game's button pictures. Each form is then
// rendered and compared with the reference of the same name.
TEST_F(WindowLooksTest, EveryWindowLooksAsItsReference) {
    ::testing::internal::CaptureStderr();
    StartWindows& windows = Windows();
    ASSERT_TRUE(windows.Start());
    frmProgressBar& loading = windows.Loading();
    loading.TurnOnProgressBar();
    for (int tick = 0; tick < 4; ++tick) loading.RegisterTick();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "") << "every button picture of the sample game is usable";
    ASSERT_TRUE(m_messages.Messages().empty());

    const struct {
        const char* name;
        const kiv::Form& form;
    } cases[] = {
        {"prompt", windows.Prompt()},     {"options", windows.Options()},
        {"agegroup", windows.AgeGroup()}, {"safemode", windows.SafeMode()},
        {"loading", windows.Loading()},
    };
    for (const auto& each : cases) {
        EXPECT_TRUE(looks::LooksLike(each.form.Render(), each.name));
    }
    loading.TurnOffProgressBar();
}

// The pointer is moved 20 pixels into picture 1, which shows its highlighted partner, picture 2.
// The check uses what the window presented, not a fresh render.
TEST_F(WindowLooksTest, TheHighlightedPlayButtonLooksAsItsReference) {
    StartWindows& windows = Windows();
    ASSERT_TRUE(windows.Start());
    KivDoctorPrompt& prompt = windows.Prompt();
    const kiv::Picture& play = prompt.Pictures().At(1);
    prompt.MouseMove(play.x + 20, play.y + 20);
    ASSERT_TRUE(prompt.Pictures().At(2).visible);
    EXPECT_TRUE(looks::LooksLike(WindowOf(prompt).Presented(), "prompt-play-lit"));
}

// The face is the ellipse dx² · 4 + dy² · 3 < 160² · 4, with half-axes of 160 across and about 185
// down, centred on (450, 330). The sky brightens with y: (120, 190, 240) at the top row and (207,
// 224, 240) at row 699.
TEST_F(WindowLooksTest, TheWizardStagesLookAsTheirReferences) {
    // A 900 × 700 photo (it scrolls both ways): a round "face" on a sky gradient.
    kiv::Bitmap photo(900, 700);
    for (int y = 0; y < photo.Height(); ++y) {
        for (int x = 0; x < photo.Width(); ++x) {
            const int dx = x - 450, dy = y - 330;
            const bool face = dx * dx * 4 + dy * dy * 3 < 160 * 160 * 4;
            photo.SetPixel(x, y,
                           face ? kiv::RgbColor(240, 200, 160)
                                : kiv::RgbColor(120 + y / 8, 190 + y / 20, 240));
        }
    }
    const std::string path = (m_base / "photo.bmp").string();
    // The photo is saved as a BMP file in the temporary folder, and stage 1 loads it from that
    // path like a chosen file.
    ASSERT_TRUE(kiv::SaveBmpFile(photo, path));

    StartWindows& windows = Windows();
    ASSERT_TRUE(windows.Start());
    windows.Personalise();
    frmSelectPicture& stage1 = windows.SelectPicture();
    stage1.PictureChosen(path);
    ASSERT_EQ(stage1.Message(), "");
    EXPECT_TRUE(looks::LooksLike(stage1.Render(), "wizard-stage1"));

    stage1.Next();
    frmPartitionPicture& stage2 = windows.PartitionPicture();
    ASSERT_TRUE(stage2.Visible());
    stage2.ScrollTo(2, 4);
    const FaceOutline& outline = windows.Wizard().Outline();
    // Twelve presses are made at 30° steps around an ellipse with radii 150 × 175, inside the
    // drawn face. They are shifted by the outline's photo origin, and each press adds one outline
    // point, so twelve points are expected.
    for (int k = 0; k < 12; ++k) {
        const double angle = 6.283185307179586 * k / 12;
        stage2.PressPhoto(outline.PhotoLeft() + 450 + static_cast<int>(150 * std::cos(angle)),
                          outline.PhotoTop() + 330 + static_cast<int>(175 * std::sin(angle)));
    }
    ASSERT_EQ(outline.PointCount(), 12);
    EXPECT_TRUE(looks::LooksLike(stage2.Render(), "wizard-stage2"));

    stage2.Next();
    frmEditDoctorCursor& stage3 = windows.EditDoctorCursor();
    ASSERT_TRUE(stage3.Visible());
    stage3.MoveHead(0, 2);
    EXPECT_TRUE(looks::LooksLike(stage3.Render(), "wizard-stage3"));

    // Finishing stage 3 brings up the Done window, which is compared as the fourth stage.
    stage3.Next();
    EXPECT_TRUE(looks::LooksLike(windows.Done().Render(), "wizard-stage4"));
}

}  // namespace
