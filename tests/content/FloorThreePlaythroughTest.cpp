// The real program, headless, on the sample game's floor 3, reached by the elevator's key 3:
// the fire in Finn's cabin put out with three sprays and still out after leaving and coming
// back; a trail painted on the art room's canvas; a stay in the space room long enough for
// the shooting star to travel. Recordings: tests/fixtures/playthrough (see its README).

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRunFixture.h"
#include "ReplayChecks.h"
#include "platform/Bitmap.h"

namespace {

const std::string kFixture = std::string(KIV_FIXTURES_DIR) + "/playthrough";

// floor3space.txt opens the space room's door at 8 s and answers "yes" at 17 s, which
// saves the game; a frame is 50 ms.
constexpr int kFramesInTheSpaceRoom = (17 - 8) * 20;

}  // namespace

class FloorThreePlaythroughTest : public ProgramRunFixture {
protected:
    // Replays <name>.txt for `frames` frames at Normal; returns the saved game, flattened.
    std::string Replay(const std::string& name, int frames) {
        const int result = RunOn(std::string(KIV_SOURCE_DIR) + "/data",
                                 {"--headless", "--start", "--answer", "agegroup=normal",
                                  "--tester", "play", kFixture + "/" + name + ".txt", "--frames",
                                  std::to_string(frames), "--screenshot", Shot()});
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Get(m_user / "GameRunning.txt"), "Off\r\n") << "a clean end";
        const std::string log = Get(m_user / "general.txt");
        EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
        return Flattened(Get(m_user / "userdata.txt"));
    }
    std::string Shot() const { return (m_base / "shot.png").string(); }
};

// Three sprays of the hose, back to the hall and in again: the hose stays "out", Finn is
// well, and the frame shows the cabin without a flame (the exit question up).
TEST_F(FloorThreePlaythroughTest, TheFireGoesOutAndStaysOutAfterLeavingTheRoom) {
    const std::string saved = Replay("floor3fire", 600);
    for (const char* expected :
         {"begin hose out 60 300 True end", "begin patientfinn better1 560 200 True end"}) {
        EXPECT_NE(saved.find(expected), std::string::npos) << expected << " in " << saved;
    }
    ExpectFrameLike(Shot(), kFixture + "/floor3fire.png", "floor3fire");
}

// Every mouse report on the canvas paints the one pixel under it blue, and only that one:
// the pixels between two reports stay white.
TEST_F(FloorThreePlaythroughTest, EveryMouseReportOnTheCanvasPaintsOneBluePixel) {
    Replay("floor3art", 600);
    std::optional<kiv::Bitmap> frame = kiv::LoadPictureFile(Shot());
    ASSERT_TRUE(frame.has_value());
    const std::uint32_t blue = kiv::RgbColor(0, 0, 255);
    const std::uint32_t white = kiv::RgbColor(255, 255, 255);
    // The recorded moves: along y = 300 every 20 pixels, then up and to the right (the
    // last one lies under the cursor).
    std::vector<std::pair<int, int>> painted;
    for (int x = 200; x <= 600; x += 20) painted.push_back({x, 300});
    for (int i = 1; i < 10; ++i) painted.push_back({300 + i * 20, 300 - i * 15});
    for (const auto& [x, y] : painted) {
        EXPECT_TRUE(ColorNear(frame->GetPixel(x, y), blue, 2, true)) << x << ", " << y;
        EXPECT_TRUE(ColorNear(frame->GetPixel(x + 10, y), white, 2, true)) << x + 10 << ", " << y;
    }
}

// The shooting star sets out from the left edge when the room is shown and drifts one pixel
// to the right each frame; the saved game holds where it got to.
TEST_F(FloorThreePlaythroughTest, TheShootingStarTravelsAPixelAFrame) {
    const std::string saved = Replay("floor3space", 600);
    // "begin shootingstar default <x> 100 True" in the flattened saved game.
    const std::string head = "begin shootingstar default ";
    const std::size_t at = saved.find(head);
    ASSERT_NE(at, std::string::npos) << saved;
    std::istringstream fields(saved.substr(at + head.size()));
    int x = 0;
    int y = 0;
    std::string visible;
    ASSERT_TRUE(fields >> x >> y >> visible) << saved;
    EXPECT_EQ(y, 100);
    EXPECT_EQ(visible, "True");
    EXPECT_EQ(x, kFramesInTheSpaceRoom);
}
