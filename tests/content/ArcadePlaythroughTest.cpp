// The real program, headless, on the sample game at Normal, from the patients' rooms: the
// tools from the tool room, the tool on the patient opens an arcade game, the game is played
// to its end, won or lost, the room is back with the patient as the game left them, the exit
// question and "yes". In virtual time the games' cells start and move the same way every run
// (a game is seeded by the moment it opens), so the recorded clicks find them. A patient's
// later step starts from a saved game that has them there.
// Recordings: tests/fixtures/playthrough/ (see its README).

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRunFixture.h"
#include "ReplayChecks.h"

namespace {

const std::string kFixture = std::string(KIV_FIXTURES_DIR) + "/playthrough";

struct ArcadeReplay {
    const char* name;  // the recording <name>.txt and its last frame <name>.png
    int frames;
    std::vector<const char*> saved;   // in the saved game at the end
    std::vector<const char*> absent;  // not in it
    const char* savedGame = nullptr;  // a saved game to start from, beside the recordings
};

void PrintTo(const ArcadeReplay& replay, std::ostream* os) { *os << replay.name; }

}  // namespace

class ArcadePlaythroughTest : public ProgramRunFixture,
                              public ::testing::WithParamInterface<ArcadeReplay> {};

TEST_P(ArcadePlaythroughTest, EndsInThePatientsRoomAsTheGameLeftThem) {
    const ArcadeReplay& replay = GetParam();
    const std::string shot = (m_base / "shot.png").string();
    if (replay.savedGame != nullptr) {
        std::filesystem::create_directories(m_user);
        std::filesystem::copy_file(kFixture + "/" + replay.savedGame, m_user / "userdata.txt");
    }
    ASSERT_EQ(RunOn(std::string(KIV_SOURCE_DIR) + "/data",
                    {"--headless", "--start", "--answer", "agegroup=normal", "--tester", "play",
                     kFixture + "/" + replay.name + ".txt", "--frames",
                     std::to_string(replay.frames), "--screenshot", shot}),
              0);
    EXPECT_EQ(Get(m_user / "GameRunning.txt"), "Off\r\n") << "a clean end";
    const std::string saved = Flattened(Get(m_user / "userdata.txt"));
    ExpectSavedGameHolds(saved, replay.saved, replay.absent);
    const std::string log = Get(m_user / "general.txt");
    EXPECT_EQ(log.find("Warning"), std::string::npos) << log;

    // The last frame: the patient in their room with the tool cursor, the exit question up.
    ExpectFrameLike(shot, kFixture + "/" + replay.name + ".png", replay.name);
}

INSTANTIATE_TEST_SUITE_P(
    SampleGame, ArcadePlaythroughTest,
    ::testing::Values(
        // Won: Ann healed, the burn lotion used up; the click after it (the exit question's
        // "yes") gives her star on the hall's chart. Every hall's tally has a star for the
        // game won and one for Ann made well.
        ArcadeReplay{
            "floor1bobbler",
            1000,
            {"begin patientann healed 300 190 True end", "begin burnlotion empty 270 156 True end",
             "begin starchart onestar 610 20 True end", "begin points better2 40 24 True end"},
            {"burnlotiontool", "begin points default", "begin points better3"}},
        // Ben's first step, the shovel, opens the same bobbler game at the same moment: won,
        // Ben is out of the sand with a sore tummy, the shovel used up.
        ArcadeReplay{
            "floor1benbobbler",
            1000,
            {"begin patientben better1 300 190 True end", "begin shovel empty 130 20 True end",
             "begin starchart default", "begin points better1 40 24 True end"},
            {"shoveltool", "begin points default", "begin points better2"}},
        // Lost: Ann as she was, the burn lotion still in the tool bar.
        ArcadeReplay{"floor1bobblerlost",
                     700,
                     {"begin patientann better1 300 190 True end",
                      "begin burnlotiontool default 315 500 True end"},
                     {"better2", "begin points better"}},
        // Ben's last step, from a saved game where only his cough is left: won, Ben healed,
        // the mask used up, his star on the chart.
        ArcadeReplay{
            "floor1breaker",
            3348,
            {"begin patientben healed 300 190 True end",
             "begin blueoxygenmask empty 130 302 True end",
             "begin starchart onestar 610 20 True end", "begin points better2 40 24 True end"},
            {"blueoxygenmasktool", "begin points default", "begin points better3"},
            "benbetter2.userdata.txt"},
        // Lost: the paddle left alone, the ball lost three times with the replay button
        // between; Ben as he was, the mask still in the tool bar.
        ArcadeReplay{"floor1breakerlost",
                     600,
                     {"begin patientben better2 300 190 True end",
                      "begin blueoxygenmasktool default 230 500 True end"},
                     {"healed", "better3"},
                     "benbetter2.userdata.txt"},
        // No game: from a saved game where Ben has had his shovel (its shelf empty) and has
        // a sore tummy, the battery on him is the wrong tool, so at Normal he starts over,
        // back in the sand; the shovel's empty place gives the shovel again, in hand.
        ArcadeReplay{
            "floor1startover",
            1000,
            {"begin patientben default 300 190 True end",
             "begin shoveltool default 315 500 True end", "begin shovel empty 130 20 True end"},
            {"better1"},
            "benbetter1.userdata.txt"},
        // Won: Robo charged (and now too hot), the battery used up.
        ArcadeReplay{
            "floor2shooter",
            816,
            {"begin patientrobo better1 300 190 True end", "begin battery empty 270 302 True end",
             "begin points better1 40 24 True end"},
            {"batterytool", "begin points default", "begin points better2"}},
        // Lost: the player left alone, hit twice by the germs' drops; Robo as he was.
        ArcadeReplay{"floor2shooterlost",
                     880,
                     {"begin patientrobo default 300 190 True end",
                      "begin batterytool default 230 500 True end"},
                     {"better1"}}),
    [](const ::testing::TestParamInfo<ArcadeReplay>& info) {
        return std::string(info.param.name);
    });
