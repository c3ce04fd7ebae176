// The real program, headless, on the sample game at Normal and Hard, where a treatment opens
// an arcade game that must be won (and floor 2 at Easy, where it heals at once): each floor played
// from the intro until every patient of it is well (floor 1: Ann and Ben; floor 2: Robo, and Zoe
// through the lab's three boards; floor 3: Finn, Cosmo and Pia), and the whole game at Normal from
// the intro to the last patient at a child's pace. Each ends in the saved game the play leaves: the
// patients at their last state, the used treatments gone from the bar, the floors' charts and
// counter done. Recordings: tests/fixtures/playthrough (written by
// tools/playthrough/record_game.py).

#include <initializer_list>
#include <string>
#include <vector>

#include "ProgramRunFixture.h"
#include "ReplayChecks.h"

namespace {

const std::string kFixture = std::string(KIV_FIXTURES_DIR) + "/playthrough";

struct FloorReplay {
    const char* name;   // the recording <name>.txt and its last frame <name>.png
    const char* level;  // the age group answered at start-up
    int frames;         // past the recording's end (the "yes" that ends the game)
    std::vector<const char*> saved;
    std::vector<const char*> absent;
    // The halls' star tally: a star for each arcade game won and each patient made well.
    const char* tally;
};

void PrintTo(const FloorReplay& replay, std::ostream* os) { *os << replay.name; }

const std::vector<const char*> kFloor1Well = {"begin patientann healed 300 190 True end",
                                              "begin patientben healed 300 190 True end",
                                              "begin starchart twostars 610 20 True end"};
const std::vector<const char*> kFloor1UsedUp = {"burnlotiontool", "shoveltool", "bakingsodatool",
                                                "redoxygenmasktool"};

// Floor 2's chart follows its doors in the hall's saved state (floor 1's has its own).
const std::vector<const char*> kFloor2Well = {
    "begin patientrobo healed 300 190 True end", "begin patientzoe healed 600 20 True end",
    "begin invention3 invention3 270 170 True end",
    "begin liftdoor liftdoor 495 170 True end begin starchart twostars 610 20 True end"};
const std::vector<const char*> kFloor2UsedUp = {"batterytool", "bluewatertanktool",
                                                "redwatertanktool"};

const std::vector<const char*> kFloor3Well = {
    "begin patientfinn well 560 200 True end",
    "begin patientcosmo well 400 225 True end",
    "begin patientpia well 10 235 True end",
    "begin floor3count finished 0 0 True end",
    "begin stopsign empty 140 102 True end",
    "begin orangefireextinguisher empty 470 232 True end",
    "begin stripedfireextinguisher empty 420 362 True end"};

std::vector<const char*> Joined(std::initializer_list<std::vector<const char*>> parts) {
    std::vector<const char*> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace

class WholeFloorPlaythroughTest : public ProgramRunFixture,
                                  public ::testing::WithParamInterface<FloorReplay> {};

TEST_P(WholeFloorPlaythroughTest, EveryPatientIsWellAtTheEnd) {
    const FloorReplay& replay = GetParam();
    const std::string shot = (m_base / "shot.png").string();
    ASSERT_EQ(RunOn(std::string(KIV_SOURCE_DIR) + "/data",
                    {"--headless", "--start", "--answer", std::string("agegroup=") + replay.level,
                     "--tester", "play", kFixture + "/" + replay.name + ".txt", "--frames",
                     std::to_string(replay.frames), "--screenshot", shot}),
              0);
    EXPECT_EQ(Get(m_user / "GameRunning.txt"), "Off\r\n") << "a clean end";
    const std::string saved = Flattened(Get(m_user / "userdata.txt"));
    ExpectSavedGameHolds(saved, replay.saved, replay.absent);
    EXPECT_NE(saved.find(std::string("begin points ") + replay.tally + " "), std::string::npos)
        << replay.tally << " in " << saved;
    const std::string log = Get(m_user / "general.txt");
    EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
    ExpectFrameLike(shot, kFixture + "/" + replay.name + ".png", replay.name);
}

INSTANTIATE_TEST_SUITE_P(
    SampleGame, WholeFloorPlaythroughTest,
    ::testing::Values(
        // Ann: the sponge, the lotion (the bobbler); Ben: the shovel (the bobbler), the baking
        // soda (the shooter), the red mask (the breaker); two stars on the chart.
        FloorReplay{"floor1normalhealed", "normal", 5000, kFloor1Well, kFloor1UsedUp, "better6"},
        // Robo: the battery and the blue water tank (shooters), the red one (the bobbler);
        // Zoe: the lab's three boards, each invention's click bringing the next.
        FloorReplay{"floor2normalhealed", "normal", 4200, kFloor2Well, kFloor2UsedUp, "better5"},
        // Finn: the stop sign (the breaker), the drop sign (the bobbler), the roll sign (the
        // breaker); Cosmo: the green and blue extinguishers (shooters), the orange one (the
        // breaker); Pia: the purple, polka-dot and striped ones (shooters). The floor's
        // counter is finished; the cupboard's shelves the tools came from are empty.
        FloorReplay{"floor3normalhealed", "normal", 9000, kFloor3Well, {}, "better12"},
        // Hard: the same treatments and games (the shooter moves faster).
        FloorReplay{"floor1hardhealed", "hard", 4600, kFloor1Well, kFloor1UsedUp, "better6"},
        FloorReplay{"floor2hardhealed", "hard", 3600, kFloor2Well, kFloor2UsedUp, "better5"},
        FloorReplay{"floor3hardhealed", "hard", 9600, kFloor3Well, {}, "better12"},
        // Easy: Robo's tools heal at once; the lab's three easy boards heal Zoe.
        FloorReplay{"floor2easyhealed", "easy", 2400, kFloor2Well, kFloor2UsedUp, "better2"},
        // The whole game at Normal, floor after floor, at a child's pace: 16 games won.
        FloorReplay{"gamenormal", "normal", 15500, Joined({kFloor1Well, kFloor2Well, kFloor3Well}),
                    Joined({kFloor1UsedUp, kFloor2UsedUp}), "better23"}),
    [](const ::testing::TestParamInfo<FloorReplay>& info) { return std::string(info.param.name); });
