// The loading window: percentages from TimeToLoad.txt, one per tick, never past the last.
#include "ui/frmProgressBar.h"

#include "StartWindowsFixture.h"
#include "registry/GlobalRegistries.h"

namespace {

class ProgressBarTest : public StartWindowsFixture {
protected:
    void TearDown() override {
        m_loading.reset();
        StartWindowsFixture::TearDown();
    }
    frmProgressBar& Loading() {
        if (!m_loading) m_loading = std::make_unique<frmProgressBar>();
        return *m_loading;
    }
    std::string Percent() { return Loading().FindLabel("lblPercentLoaded")->Text(); }

    std::unique_ptr<frmProgressBar> m_loading;
};

TEST_F(ProgressBarTest, EachTickShowsTheNextPercentageAndStaysOnTheLast) {
    Put(m_data / "Info" / "TimeToLoad.txt", "12\r\n40\r\n100\r\n");
    frmProgressBar& loading = Loading();
    bool gameEnabled = false;
    loading.SetOnTurnedOff([&] { gameEnabled = true; });
    EXPECT_EQ(Percent(), "0% Loaded");
    EXPECT_EQ(loading.Bar().Width(), 0);

    loading.TurnOnProgressBar();
    EXPECT_TRUE(loading.Visible());
    EXPECT_EQ(loading.Ticks(), (std::vector<std::string>{"12", "40", "100"}));
    const struct {
        int counter;
        int width;
        const char* label;
    } ticks[] = {{1, 60, "12% loaded"},
                 {2, 200, "40% loaded"},
                 {3, 500, "100% loaded"},
                 {3, 500, "100% loaded"},
                 {3, 500, "100% loaded"}};
    for (const auto& tick : ticks) {
        loading.RegisterTick();
        EXPECT_EQ(loading.Counter(), tick.counter);
        EXPECT_EQ(loading.Bar().Width(), tick.width);
        EXPECT_EQ(Percent(), tick.label);
    }
    const kiv::Bitmap shown = WindowOf(loading).Presented();
    EXPECT_EQ(shown.GetPixel(24 + 250, 72 + 20), kiv::RgbColor(0, 0, 255)) << "the bar, shown";

    loading.TurnOffProgressBar();
    EXPECT_FALSE(loading.Visible());
    EXPECT_FALSE(loading.Enabled());
    EXPECT_TRUE(gameEnabled);
}

TEST_F(ProgressBarTest, WithoutTheFileNothingMovesAndNothingComplains) {
    frmProgressBar& loading = Loading();
    loading.TurnOnProgressBar();
    loading.RegisterTick();
    loading.RegisterTick();
    EXPECT_EQ(loading.Counter(), 0);
    EXPECT_EQ(Percent(), "0% Loaded");
    EXPECT_EQ(loading.Bar().Width(), 0);
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(ProgressBarTest, TheRegistriesTickItOnlyWhileItIsOn) {
    UseFixture("registry");  // two global sounds: two ticks
    Put(m_user / "Info" / "TimeToLoad.txt", "5\r\n10\r\n15\r\n20\r\n");
    kiv::Folder().Rescan();
    frmProgressBar& loading = Loading();
    loading.TurnOnProgressBar();
    LoadGlobalSoundStates();
    EXPECT_EQ(loading.Counter(), 2);
    EXPECT_EQ(Percent(), "10% loaded");

    loading.TurnOffProgressBar();
    g_cGlobalSoundStates.reset();
    LoadGlobalSoundStates();
    EXPECT_EQ(loading.Counter(), 2);
}

}  // namespace
