// Frame skipping on the sample game: the recorded stretch of play of tests/fixtures/playthrough
// replayed headless twice, once skipping unchanged frames and once drawing every frame. At
// every checkpoint the two frames are the same pixel for pixel, while the skipping run draws
// only a part of the frames.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TempProgramFolder.h"
#include "core/GameSession.h"
#include "flow/GameLogicLayer.h"
#include "flow/IntelliTester.h"
#include "gfx/Graphics.h"
#include "platform/AudioServices.h"
#include "platform/Bitmap.h"
#include "platform/SdlGraphicsDevice.h"
#include "platform/Shutdown.h"
#include "platform/Timers.h"

namespace {

// The replay up to Ann healed, before the exit question is answered.
constexpr int kFrames = 330;
constexpr int kCheckEvery = 15;

struct Replay {
    std::vector<std::filesystem::path> shots;
    std::uint64_t framesDrawn = 0;
};

}  // namespace

class StillFramesTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_strAppPath = std::string(KIV_SOURCE_DIR) + "/data";
        kiv::InstallAudio(std::make_unique<kiv::AudioServices>(false));
    }
    void TearDown() override {
        SetTesterSwitch(TesterMode::Off, "");
        kiv::ClearShutdownRequest();
        kiv::InstallAudio(nullptr);
        TempProgramFolder::TearDown();
    }

    // One run of the game on a user folder of its own, in virtual time.
    Replay Play(const std::string& name, bool skipFrames) {
        Replay replay;
        const std::filesystem::path user = m_base / name;
        kiv::InstallFolder(std::make_unique<kiv::ProgramFolder>(g_strAppPath, user.string()));
        kiv::ManualTimers timers;
        kiv::InstallTimeServices(&timers.GetClock(), &timers);
        SetTesterSwitch(TesterMode::Play,
                        std::string(KIV_FIXTURES_DIR) + "/playthrough/floor1easy.txt");
        EXPECT_TRUE(StartUpGame(GameOptions{true, false}));
        auto* device = dynamic_cast<kiv::SdlGraphicsDevice*>(g_ptrDevice.get());
        EXPECT_NE(device, nullptr);
        if (device != nullptr) {
            device->SetFrameSkipping(skipFrames);
            const std::uint64_t drawnBefore = device->FramesDrawn();
            for (int frame = 1; frame <= kFrames; ++frame) {
                timers.Advance(GameLogicLayer::kFrameIntervalMs);
                if (frame % kCheckEvery != 0) continue;
                replay.shots.push_back(m_base / (name + "-" + std::to_string(frame) + ".png"));
                EXPECT_TRUE(device->Screenshot(replay.shots.back().string()));
            }
            replay.framesDrawn = device->FramesDrawn() - drawnBefore;
        }
        ShutDownGame();
        SetTesterSwitch(TesterMode::Off, "");
        kiv::InstallTimeServices(nullptr, nullptr);
        return replay;
    }
};

TEST_F(StillFramesTest, SkippingUnchangedFramesShowsWhatDrawingEveryFrameShows) {
    const Replay skipping = Play("skipping", true);
    const Replay everyFrame = Play("every", false);
    ASSERT_EQ(skipping.shots.size(), everyFrame.shots.size());
    for (std::size_t i = 0; i < skipping.shots.size(); ++i) {
        SCOPED_TRACE(skipping.shots[i].filename().string());
        std::optional<kiv::Bitmap> a = kiv::LoadPictureFile(skipping.shots[i].string());
        std::optional<kiv::Bitmap> b = kiv::LoadPictureFile(everyFrame.shots[i].string());
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->Width(), b->Width());
        ASSERT_EQ(a->Height(), b->Height());
        int differing = 0;
        for (int y = 0; y < a->Height(); ++y) {
            for (int x = 0; x < a->Width(); ++x) {
                if (a->GetPixel(x, y) != b->GetPixel(x, y)) ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
    }
    // The replay waits two seconds between clicks, mostly on still screens.
    EXPECT_GT(skipping.framesDrawn, 0u);
    EXPECT_LT(skipping.framesDrawn, static_cast<std::uint64_t>(kFrames) / 2);
}
