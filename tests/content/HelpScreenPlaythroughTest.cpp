// The real program, headless, on the sample game's help screen, reached by the intro's "?"
// button: each part of the body chart touched earns a star that is still there after going
// back to the intro and in again; the green button's fresh start leaves no saved game behind;
// the intro's door button asks whether to leave. Recordings: tests/fixtures/playthrough.

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRunFixture.h"
#include "ReplayChecks.h"

namespace {

const std::string kFixture = std::string(KIV_FIXTURES_DIR) + "/playthrough";

}  // namespace

class HelpScreenPlaythroughTest : public ProgramRunFixture {
protected:
    // Replays <name>.txt at Easy until its actions are used up or it leaves the game.
    void Replay(const std::string& name) {
        EXPECT_EQ(RunOn(std::string(KIV_SOURCE_DIR) + "/data",
                        {"--headless", "--start", "--answer", "agegroup=easy", "--tester", "play",
                         kFixture + "/" + name + ".txt", "--screenshot", Shot()}),
                  0);
        EXPECT_EQ(Get(m_user / "GameRunning.txt"), "Off\r\n") << "a clean end";
        const std::string log = Get(m_user / "general.txt");
        EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
    }
    std::string Shot() const { return (m_base / "shot.png").string(); }
};

// Head, heart and tummy: three stars, kept by the screen when the child goes back to the
// intro (the back arrow returns to the screen before) and comes in again.
TEST_F(HelpScreenPlaythroughTest, EachPartOfTheBodyEarnsAStarThatStays) {
    Replay("helpstars");
    const std::string saved = Flattened(Get(m_user / "userdata.txt"));
    EXPECT_NE(saved.find("begin stars better3 40 200 True end"), std::string::npos) << saved;
    ExpectFrameLike(Shot(), kFixture + "/helpstars.png", "helpstars");
}

// The fresh start forgets the saved game and asks to leave; "yes" leaves without saving, so
// the next start is a new game.
TEST_F(HelpScreenPlaythroughTest, AFreshStartLeavesNoSavedGame) {
    Replay("helpfresh");
    EXPECT_FALSE(std::filesystem::exists(m_user / "userdata.txt"));
    EXPECT_TRUE(std::filesystem::exists(m_user / "HelpSys.txt"));
}

// The intro's door button shows the exit question over the intro.
TEST_F(HelpScreenPlaythroughTest, TheIntrosDoorButtonAsksWhetherToLeave) {
    Replay("introbye");
    ExpectFrameLike(Shot(), kFixture + "/introbye.png", "introbye");
}
