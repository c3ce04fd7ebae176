// The loading window: percentages from TimeToLoad.txt, one per tick, never past the last.
#include "ui/frmProgressBar.h"

#include "StartWindowsFixture.h"
#include "core/GameSession.h"
#include "flow/GameLogicLayer.h"
#include "gfx/Graphics.h"
#include "platform/AudioServices.h"
#include "platform/Timers.h"
#include "registry/GlobalRegistries.h"
#include "util/DataFiles.h"

namespace {

// The test makes its own loading window on first use. TearDown destroys it before the base fixture
// uninstalls the windows and timers.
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
    // Three percentages are written as lines with CRLF endings. Each tick shows the next line.
    Put(m_data / "Info" / "TimeToLoad.txt", "12\r\n40\r\n100\r\n");
    frmProgressBar& loading = Loading();
    bool gameEnabled = false;
    loading.SetOnTurnedOff([&] { gameEnabled = true; });
    // Before any tick, the label reads "0% Loaded" with a capital L, while ticks write "N%
    // loaded".
    EXPECT_EQ(Percent(), "0% Loaded");
    EXPECT_EQ(loading.Bar().Width(), 0);

    // TurnOnProgressBar shows the window and reads the file into Ticks. Each RegisterTick advances
    // Counter and sets the width to five times the percentage: 12 gives 60, 40 gives 200 and 100
    // gives 500. Ticks past the third line leave everything at 3, 500 and 100%.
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
    // (274, 92) lies inside a bar that is 500 wide, so the window must have presented the blue bar
    // and not just updated it.
    EXPECT_EQ(shown.GetPixel(24 + 250, 72 + 20), kiv::RgbColor(0, 0, 255)) << "the bar, shown";

    // TurnOffProgressBar hides and disables the window and calls the callback given to
    // SetOnTurnedOff.
    loading.TurnOffProgressBar();
    EXPECT_FALSE(loading.Visible());
    EXPECT_FALSE(loading.Enabled());
    EXPECT_TRUE(gameEnabled);
}

// The fixture has no TimeToLoad.txt. Ticks then leave the counter, the label and the bar unchanged
// and add no message.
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

// The "registry" fixture has two global sounds, so loading them ticks twice. The percentage file
// is put in the user root, and Rescan makes the folder see it. Two ticks reach the second line,
// 10.
TEST_F(ProgressBarTest, TheRegistriesTickItOnlyWhileItIsOn) {
    UseFixture("registry");  // two global sounds: two ticks
    Put(m_user / "Info" / "TimeToLoad.txt", "5\r\n10\r\n15\r\n20\r\n");
    kiv::Folder().Rescan();
    frmProgressBar& loading = Loading();
    loading.TurnOnProgressBar();
    LoadGlobalSoundStates();
    EXPECT_EQ(loading.Counter(), 2);
    EXPECT_EQ(Percent(), "10% loaded");

    // The states are cleared before the second load, so that load is a fresh one that would tick
    // if the bar still counted. The counter stays at 2 because the bar is off.
    loading.TurnOffProgressBar();
    g_cGlobalSoundStates.reset();
    LoadGlobalSoundStates();
    EXPECT_EQ(loading.Counter(), 2);
}

// The loading work that takes time is making the graphics device and building the first
// screen: a tick follows each, so the bar does not wait at its first percentage and then
// sit full, and the shipped percentages cover every tick of the sample game.
TEST_F(ProgressBarTest, TicksFollowTheSlowStepsOfTheSampleGame) {
    // Real start-up of the sample game runs with its own timers and audio, all uninstalled again
    // once the game is shut down.
    g_strAppPath = KIV_SOURCE_DIR "/data";
    kiv::InstallFolder(std::make_unique<kiv::ProgramFolder>(g_strAppPath, m_user.string()));
    kiv::ManualTimers timers;
    kiv::InstallTimeServices(&timers.GetClock(), &timers);
    kiv::InstallAudio(std::make_unique<kiv::AudioServices>(false));

    struct Tick {
        bool device;
        int sounds;
        bool screen;
    };
    // At each tick, the recorder stores whether the device exists, the number of global sounds (or
    // −1 while there are none yet), and whether a current screen exists.
    class Recorder : public LoadingWindow {
    public:
        void RegisterTick() override {
            const int sounds =
                g_cGlobalSoundStates ? static_cast<int>(g_cGlobalSoundStates->Count()) : -1;
            ticks.push_back(Tick{g_ptrDevice != nullptr, sounds,
                                 g_ptrGameLogicLayer && g_ptrGameLogicLayer->CurrentScreen()});
        }
        std::vector<Tick> ticks;
    } recorder;
    ASSERT_TRUE(StartUpGame(GameOptions{true, false}, &recorder));
    ShutDownGame();
    kiv::InstallAudio(nullptr);
    kiv::InstallTimeServices(nullptr, nullptr);

    // The first tick comes before the device and the second right after it, with no sounds loaded
    // yet. The last tick comes with the first screen.
    ASSERT_GE(recorder.ticks.size(), 3u);
    EXPECT_FALSE(recorder.ticks[0].device);
    EXPECT_TRUE(recorder.ticks[1].device && recorder.ticks[1].sounds == 0)
        << "the second tick comes as soon as the device is made";
    EXPECT_TRUE(recorder.ticks.back().screen) << "the last tick comes with the first screen";
    // The shipped TimeToLoad.txt must have one line per recorded tick and end at "100". Then the
    // bar fills exactly on the last tick and no tick goes unshown.
    int lines = 0;
    TextStream file = OpenTextStream(g_strAppPath + "\\Info\\TimeToLoad.txt", ForReading, false);
    std::string last;
    for (; !file.AtEndOfStream(); ++lines) last = file.ReadLine();
    EXPECT_EQ(lines, static_cast<int>(recorder.ticks.size()));
    EXPECT_EQ(last, "100");
}

}  // namespace
