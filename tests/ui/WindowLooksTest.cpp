// The start-up windows as they look with the sample game's button pictures, each compared
// with its reference picture under tests/fixtures/looks/.
#include "LookReference.h"
#include "StartWindowsFixture.h"
#include "ui/KivDoctorPrompt.h"
#include "ui/frmDifficultyMenu.h"
#include "ui/frmOptionsMenu.h"
#include "ui/frmProgressBar.h"
#include "ui/frmSafeMode.h"

namespace {

class WindowLooksTest : public StartWindowsFixture {
protected:
    void SetUp() override {
        StartWindowsFixture::SetUp();
        UseSampleData();
    }
};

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

TEST_F(WindowLooksTest, TheHighlightedPlayButtonLooksAsItsReference) {
    StartWindows& windows = Windows();
    ASSERT_TRUE(windows.Start());
    KivDoctorPrompt& prompt = windows.Prompt();
    const kiv::Picture& play = prompt.Pictures().At(1);
    prompt.MouseMove(play.x + 20, play.y + 20);
    ASSERT_TRUE(prompt.Pictures().At(2).visible);
    EXPECT_TRUE(looks::LooksLike(WindowOf(prompt).Presented(), "prompt-play-lit"));
}

}  // namespace
