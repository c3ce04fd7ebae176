// The real program, run headless on the small game of tests/fixtures/flow in a child
// process, where a room's script sends messages that used to bounce between the screen and
// the game logic until the stack ran out: the run must end normally.

#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramRunFixture.h"

class MessageRoutingRunTest : public ProgramRunFixture {
protected:
    void SetUp() override {
        ProgramRunFixture::SetUp();
        // The run is forked; a fresh process keeps the child clear of this one's threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    // The patient's script on a hand click, then a run that enters the patient's room and
    // clicks on the patient; exits with the program's exit code.
    void RunWithPatientScript(const std::string& lines) {
        Put(m_user / "Info/objects/patientpatientscript.txt",
            "begin\nif action = handmouseclick\n" + lines + "endif\nend\n");
        const std::string recording = (m_base / "room.txt").string();
        Put(recording,
            "B\ncs_floor1door1room\ncs_floor1door1room\n1\n0\n0\nE\n"
            "B\nmc\nmc\n1\n320\n220\nE\n");
        std::exit(
            RunOn(std::string(KIV_FIXTURES_DIR) + "/flow",
                  {"--headless", "--start", "--frames", "40", "--tester", "play", recording}));
    }
};

TEST_F(MessageRoutingRunTest, AHintNamedLikeASubGameReachesTheDoctor) {
    EXPECT_EXIT(RunWithPatientScript("mtp toobj_doctor_runstate_subgamehint\n"),
                testing::ExitedWithCode(0), "");
    EXPECT_EQ(Get(m_user / "general.txt").find("went round"), std::string::npos)
        << "delivered, not cut by the depth guard";
}

TEST_F(MessageRoutingRunTest, FloorDoneBeforeASubGameWaitsForTheRoom) {
    EXPECT_EXIT(RunWithPatientScript("mtp playfloordone\nmtp subgame_bobblerscreen\n"),
                testing::ExitedWithCode(0), "");
    EXPECT_EQ(Get(m_user / "general.txt").find("went round"), std::string::npos);
}
