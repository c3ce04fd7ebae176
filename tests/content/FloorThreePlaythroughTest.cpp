// The real program, headless, on the sample game's floor 3, reached by the elevator's key 3:
// the fire in Finn's cabin put out with three sprays and still out after leaving and coming
// back; a trail painted on the art room's canvas; a stay in the space room long enough for
// the shooting star to travel; the floor's three patients healed at Easy with the tools of
// its cupboard, which overfill the tool bar so that it scrolls; and at Normal, two of them
// made better through won arcade games. Recordings: tests/fixtures/playthrough (see its
// README).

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
    // Replays <name>.txt for `frames` frames at `level`; returns the saved game, flattened.
    std::string Replay(const std::string& name, int frames, const std::string& level = "normal") {
        const int result = RunOn(std::string(KIV_SOURCE_DIR) + "/data",
                                 {"--headless", "--start", "--answer", "agegroup=" + level,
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

// Three sprays of the hose, back to the hall and in again: the hose stays "out", and the
// frame shows the cabin without a flame (the exit question up).
TEST_F(FloorThreePlaythroughTest, TheFireGoesOutAndStaysOutAfterLeavingTheRoom) {
    const std::string saved = Replay("floor3fire", 600);
    // The hose puts out the room; Finn's own trouble is healed with the signs.
    for (const char* expected :
         {"begin hose out 60 300 True end", "begin patientfinn default 560 200 True end"}) {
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

namespace {

// The tool bar: tool icons of 80 x 80 at x = 60 + 85 n, y = 500; each icon's tile colour
// shows at its left edge, clear of the picture on it.
std::uint32_t SlotTile(const kiv::Bitmap& frame, int slot) {
    return frame.GetPixel(60 + 85 * slot + 8, 540);
}

}  // namespace

// Easy: nine of the cupboard's tools, in two trips, heal Finn with the stop, drop and roll
// signs, Cosmo and Pia with their extinguishers, each at once; all three end well, the
// shelves they came from empty, and the floor is done.
TEST_F(FloorThreePlaythroughTest, AtEasyTheFloorsThreePatientsAreHealedWithTheCupboardsTools) {
    const std::string saved = Replay("floor3easy", 2400, "easy");
    for (const char* expected :
         {"begin patientfinn well 560 200 True end", "begin patientcosmo well 400 225 True end",
          "begin patientpia well 10 235 True end", "begin stopsign empty 140 102 True end",
          "begin orangefireextinguisher empty 470 232 True end",
          "begin stripedfireextinguisher empty 420 362 True end",
          "begin redfireextinguisher default 110 232 True end",
          // the floor's count lives in its hall, so a continued game keeps it
          "begin floor3count finished 0 0 True end"}) {
        EXPECT_NE(saved.find(expected), std::string::npos) << expected << " in " << saved;
    }
    ExpectFrameLike(Shot(), kFixture + "/floor3easy.png", "floor3easy");
}

// The same session, stopped at four moments: six tools picked up overfill the bar, so its
// arrows show and the newest six are in view; the right arrow scrolls one on, the left
// arrow three back to the hand; the stop sign used on Finn leaves the bar.
TEST_F(FloorThreePlaythroughTest, TheCupboardsToolsOverfillTheToolBarSoItScrolls) {
    struct Moment {
        int frames;
        std::vector<std::pair<int, std::uint32_t>> tiles;  // slot, tile colour
        bool arrows;
    };
    const std::uint32_t hand = kiv::RgbColor(250, 236, 200);
    const std::uint32_t stop = kiv::RgbColor(255, 226, 226);
    const std::uint32_t drop = kiv::RgbColor(255, 246, 214);
    const std::uint32_t roll = kiv::RgbColor(226, 250, 226);
    const Moment moments[] = {
        {430, {{0, stop}, {1, drop}, {2, roll}}, true},  // six picked: hand and book scrolled out
        {470, {{0, drop}, {1, roll}}, true},             // the right arrow: one further
        {590, {{0, hand}, {2, stop}, {3, drop}}, true},  // the left arrow three times
        {730, {{0, hand}, {2, drop}, {3, roll}}, true},  // the stop sign used on Finn
    };
    const std::uint32_t arrowYellow = kiv::RgbColor(255, 214, 60);
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.frames);
        RunOn(std::string(KIV_SOURCE_DIR) + "/data",
              {"--headless", "--start", "--answer", "agegroup=easy", "--tester", "play",
               kFixture + "/floor3easy.txt", "--frames", std::to_string(m.frames), "--screenshot",
               Shot()});
        std::optional<kiv::Bitmap> frame = kiv::LoadPictureFile(Shot());
        ASSERT_TRUE(frame.has_value());
        for (const auto& [slot, tile] : m.tiles) {
            EXPECT_TRUE(ColorNear(SlotTile(*frame, slot), tile, 3, true)) << "slot " << slot;
        }
        EXPECT_EQ(ColorNear(frame->GetPixel(30, 540), arrowYellow, 3, true), m.arrows);
        std::filesystem::remove_all(m_user);
        std::filesystem::create_directories(m_user);
    }
}

// Normal: the purple extinguisher on Pia opens the shooter and the stop sign on Finn the
// breaker; both games won, each is one step better, and the tools are used up.
TEST_F(FloorThreePlaythroughTest, AtNormalPiaAndFinnAreMadeBetterThroughWonGames) {
    const std::string saved = Replay("floor3normal", 4000);
    for (const char* expected :
         {"begin patientpia better1 10 235 True end", "begin patientfinn better1 560 200 True end",
          "begin purplefireextinguisher empty 140 362 True end"}) {
        EXPECT_NE(saved.find(expected), std::string::npos) << expected << " in " << saved;
    }
    ExpectFrameLike(Shot(), kFixture + "/floor3normal.png", "floor3normal");
}
