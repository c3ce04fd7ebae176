// The real program, headless, on the sample game at Easy, where each treatment heals at once:
// every step of Ann and Ben on floor 1, and of Robo on floor 2, with the tools fetched from the
// tool room and each put where it belongs (the lotion on Ann's arm, the shovel and the baking
// soda on Ben's tummy, a mask on his head, the battery in Robo's tummy, the water tanks on
// him). The click after the last step puts the patient's star on the hall's chart; the second
// star of a floor tells the game the floor is done. And a child who takes every tool finds
// the bag full after eight; at Normal, the lotion on Ann's head starts no game (the doctor
// says it goes on her arm). Recordings: tests/fixtures/playthrough.

#include <string>
#include <vector>

#include "ProgramRunFixture.h"
#include "ReplayChecks.h"

namespace {

const std::string kFixture = std::string(KIV_FIXTURES_DIR) + "/playthrough";

struct HealingReplay {
    const char* name;                // the recording <name>.txt and its last frame <name>.png
    std::vector<const char*> saved;  // in the saved game at the end
    std::vector<const char*> absent;
    const char* level = "easy";  // the age group answered at start-up
};

void PrintTo(const HealingReplay& replay, std::ostream* os) { *os << replay.name; }

}  // namespace

class HealingPlaythroughTest : public ProgramRunFixture,
                               public ::testing::WithParamInterface<HealingReplay> {};

TEST_P(HealingPlaythroughTest, EndsAsThePlayLeftIt) {
    const HealingReplay& replay = GetParam();
    const std::string shot = (m_base / "shot.png").string();
    ASSERT_EQ(RunOn(std::string(KIV_SOURCE_DIR) + "/data",
                    {"--headless", "--start", "--answer", std::string("agegroup=") + replay.level,
                     "--tester", "play", kFixture + "/" + replay.name + ".txt", "--frames", "3000",
                     "--screenshot", shot}),
              0);
    EXPECT_EQ(Get(m_user / "GameRunning.txt"), "Off\r\n") << "a clean end";
    const std::string saved = Flattened(Get(m_user / "userdata.txt"));
    ExpectSavedGameHolds(saved, replay.saved, replay.absent);
    const std::string log = Get(m_user / "general.txt");
    EXPECT_EQ(log.find("Warning"), std::string::npos) << log;

    // The last frame: where the play ended, the exit question up.
    ExpectFrameLike(shot, kFixture + "/" + replay.name + ".png", replay.name);
}

INSTANTIATE_TEST_SUITE_P(
    SampleGame, HealingPlaythroughTest,
    ::testing::Values(
        // Ann: the sponge, the lotion; Ben: the baking soda too soon (he says ouch, the doctor
        // "try again"), then the shovel, the baking soda, the red mask. The treatments are
        // used up, the sponge stays; two stars on floor 1's chart, and on every hall's tally
        // (no arcade game on Easy).
        HealingReplay{
            "floor1healed",
            {"begin patientann healed 300 190 True end", "begin patientben healed 300 190 True end",
             "begin starchart twostars 610 20 True end",
             "begin spongetool default 230 500 True end",
             "begin redoxygenmask empty 550 302 True end",
             "begin blueoxygenmask default 130 302 True end",
             "begin points better2 40 24 True end"},
            {"burnlotiontool", "shoveltool", "bakingsodatool", "redoxygenmasktool",
             "begin points default", "begin points better3"}},
        // Robo: the battery, the blue (cool) water tank, the red (warm) one; his star is the
        // first of floor 2's chart, Zoe still to help.
        HealingReplay{
            "floor2robo",
            {"begin patientrobo healed 300 190 True end",
             "begin floor2hall1 default 0 0 True begin labdoor labdoor 175 170 True "
             "end begin robodoor robodoor 335 170 True end begin liftdoor liftdoor "
             "495 170 True end begin starchart onestar 610 20 True end",
             "begin starchart default 610 20 True end", "begin points better1 40 24 True end"},
            {"batterytool", "bluewatertanktool", "redwatertanktool", "twostars",
             "begin points default", "begin points better2"}},
        // Nine shelves clicked in the tool room: the bar holds the hand, the book, its two
        // arrows and eight tools, so the ninth (the battery) stays on its shelf and the
        // doctor says the bag is full; the bar scrolls to its newest tools.
        HealingReplay{
            "floor1toomany",
            {"begin blueoxygenmask empty 130 302 True end",
             "begin battery default 270 302 True end", "begin handtool default 60 500 False end",
             "begin blueoxygenmasktool default 485 500 True end",
             "begin leftarrow left 15 500 True end"},
            {"batterytool"}},
        // The shovel taken, then the blue button: the bar is down to the hand, the shelves
        // full again, the book's place too, which gives the book back.
        HealingReplay{
            "floor1tidy",
            {"begin shovel default 130 20 True end", "begin medicalbook empty 550 156 True end",
             "begin medicalbooktool default 145 500 True end"},
            {"shoveltool"}},
        // Normal: the lotion on Ann's head (a region of her frame) opens no game; Ann as she
        // was, the lotion still in the bar, her room the last frame.
        HealingReplay{"floor1lotionhead",
                      {"begin patientann better1 300 190 True end",
                       "begin burnlotiontool default 315 500 True end"},
                      {"healed"},
                      "normal"}),
    [](const ::testing::TestParamInfo<HealingReplay>& info) {
        return std::string(info.param.name);
    });
