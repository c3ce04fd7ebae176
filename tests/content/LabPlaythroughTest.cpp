// The real program, headless, on the sample game: up the elevator to floor 2, into the lab,
// a mirror from the pie menu onto the first board and "start". At Easy and at Normal the
// light reaches the star: the board hides, the first invention shows and Zoe is one step
// better in the saved game. "start" with nothing placed changes nothing. The last frames
// are compared with the recorded ones. Recordings: tests/fixtures/playthrough.

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRunFixture.h"
#include "ReplayChecks.h"

namespace {

const std::string kFixture = std::string(KIV_FIXTURES_DIR) + "/playthrough";

struct LabRun {
    const char* name;                // the recording and its frame: <name>.txt, <name>.png
    const char* level;               // the age group answered at start-up
    std::vector<std::string> saved;  // lines of the saved game, joined by blanks
};

void PrintTo(const LabRun& run, std::ostream* out) { *out << run.name; }

}  // namespace

class LabPlaythroughTest : public ProgramRunFixture,
                           public ::testing::WithParamInterface<LabRun> {};

TEST_P(LabPlaythroughTest, TheFirstBoardEndsAsItShould) {
    const LabRun& run = GetParam();
    const std::string shot = (m_base / "shot.png").string();
    ASSERT_EQ(RunOn(std::string(KIV_SOURCE_DIR) + "/data",
                    {"--headless", "--start", "--answer", std::string("agegroup=") + run.level,
                     "--tester", "play", kFixture + "/" + run.name + ".txt", "--frames", "2000",
                     "--screenshot", shot}),
              0);
    EXPECT_EQ(Get(m_user / "GameRunning.txt"), "Off\r\n") << "a clean end";
    const std::string saved = Flattened(Get(m_user / "userdata.txt"));
    for (const std::string& expected : run.saved) {
        EXPECT_NE(saved.find(expected), std::string::npos) << expected << " in " << saved;
    }
    const std::string log = Get(m_user / "general.txt");
    EXPECT_EQ(log.find("Warning"), std::string::npos) << log;

    ExpectFrameLike(shot, kFixture + "/" + run.name + ".png", run.name);
}

INSTANTIATE_TEST_SUITE_P(
    Floor2, LabPlaythroughTest,
    ::testing::Values(
        LabRun{"floor2easy",
               "easy",
               {"begin Puzzle1 default 48 0 False", "begin invention1 invention1 270 170 True",
                "begin patientzoe better1 600 20 True", "begin start start 15 110 False"}},
        LabRun{"floor2normal",
               "normal",
               {"begin Puzzle1 default 48 0 False", "begin invention1 invention1 270 170 True",
                "begin patientzoe better1 600 20 True", "begin start start 15 110 False"}},
        LabRun{"floor2unsolved",
               "normal",
               {"begin Puzzle1 default 48 0 True", "begin invention1 invention1 270 170 False",
                "begin patientzoe default 600 20 True", "begin start start 15 110 True"}}),
    [](const ::testing::TestParamInfo<LabRun>& info) { return std::string(info.param.name); });
