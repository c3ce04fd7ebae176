// The real program run headless on the small game of tests/fixtures/flow: start-up, frames
// in virtual time, a replayed recording, the saved game and crash marker at the end, the
// screenshot, and the content lint.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ProgramRunFixture.h"
#include "platform/Bitmap.h"

class ProgramRunTest : public ProgramRunFixture {
protected:
    int Run(std::vector<std::string> args) {
        return RunOn(std::string(KIV_FIXTURES_DIR) + "/flow", std::move(args));
    }
};

TEST_F(ProgramRunTest, HeadlessRunReplaysARecordingAndEndsCleanly) {
    const std::string recording = (m_base / "moves.txt").string();
    Put(recording, "B\nmm\nmm\n2\n100\n100\nE\nB\nmc\nmc\n1\n5\n5\nE\n");
    const std::string shot = (m_base / "shot.png").string();
    EXPECT_EQ(Run({"--headless", "--start", "--frames", "20", "--tester", "play", recording,
                   "--screenshot", shot}),
              0);
    EXPECT_EQ(Get(m_user / "GameRunning.txt"), "Off\r\n");
    EXPECT_NE(Get(m_user / "userdata.txt").find("introscreen"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(shot));
    const std::string log = Get(m_user / "general.txt");
    EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
    ASSERT_FALSE(m_messages.Messages().empty());
    EXPECT_EQ(m_messages.Messages().back().text, "IntelliTester has finished playing");
}

namespace {

std::string Move(int ticks, int x, int y) {
    return "B\nmm\nmm\n" + std::to_string(ticks) + "\n" + std::to_string(x) + "\n" +
           std::to_string(y) + "\nE\n";
}

bool SamePixels(const std::string& a, const std::string& b) {
    std::optional<kiv::Bitmap> first = kiv::LoadPictureFile(a);
    std::optional<kiv::Bitmap> second = kiv::LoadPictureFile(b);
    if (!first || !second || first->Width() != second->Width() ||
        first->Height() != second->Height()) {
        return false;
    }
    for (int y = 0; y < first->Height(); ++y) {
        for (int x = 0; x < first->Width(); ++x) {
            if (first->GetPixel(x, y) != second->GetPixel(x, y)) return false;
        }
    }
    return true;
}

}  // namespace

// Actions handed over while the run goes, between shots of chosen frames, act as the same
// actions played from a file: each shot is the frame a played run of that length ends on
// (the second move, at tick 8, is drawn from frame 17 on; the feed hands it over at frame
// 10, when the run has waited with nothing queued since the first move). An action whose moment has
// gone by fails.
TEST_F(ProgramRunTest, AFedRunShowsTheFramesOfTheSamePlayedRun) {
    const std::string played = (m_base / "moves.txt").string();
    Put(played, Move(3, 100, 100) + Move(5, 300, 200) + Move(4, 50, 400));
    const std::string fed = (m_base / "feed.txt").string();
    const auto shot = [&](const std::string& name) { return (m_base / name).string(); };
    Put(fed, Move(3, 100, 100) + "shot 10 " + shot("fed10.png") + "\n" + Move(5, 300, 200) +
                 "shot 16 " + shot("fed16.png") + "\nshot 17 " + shot("fed17.png") + "\n" +
                 Move(4, 50, 400) + "shot 30 " + shot("fed30.png") + "\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run({"--headless", "--start", "--frames", "40", "--tester", "feed", fed}), 0);
    const std::string answered = testing::internal::GetCapturedStdout();
    EXPECT_NE(answered.find("\nshot 10\nshot 16\nshot 17\nshot 30\n"), std::string::npos)
        << answered;
    const std::string fedSaved = Get(m_user / "userdata.txt");
    for (int frames : {10, 16, 17, 30}) {
        SCOPED_TRACE(frames);
        const std::string name = "played" + std::to_string(frames) + ".png";
        EXPECT_EQ(Run({"--headless", "--start", "--frames", std::to_string(frames), "--tester",
                       "play", played, "--screenshot", shot(name)}),
                  0);
        EXPECT_TRUE(SamePixels(shot("fed" + std::to_string(frames) + ".png"), shot(name)));
    }
    EXPECT_FALSE(SamePixels(shot("fed16.png"), shot("fed17.png"))) << "the second move between";
    EXPECT_EQ(Run({"--headless", "--start", "--frames", "40", "--tester", "play", played}), 0);
    EXPECT_EQ(Get(m_user / "userdata.txt"), fedSaved);

    struct Case {
        const char* fault;
        std::string feed;
        const char* told;
    };
    const Case cases[] = {
        {"an action too late",
         Move(3, 100, 100) + "shot 20 " + shot("late.png") + "\n" + Move(2, 300, 200),
         "has gone by"},
        {"a frame gone by", "shot 10 " + shot("a.png") + "\nshot 5 " + shot("b.png") + "\n",
         "frame 5 has gone by"},
        {"a frame never reached", "shot 50 " + shot("c.png") + "\n", "before frame 50"},
        {"a stray line", "click 5 5\n", "cannot read the line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Put(fed, c.feed);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Run({"--headless", "--start", "--frames", "40", "--tester", "feed", fed}), 1);
        testing::internal::GetCapturedStdout();
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.told), std::string::npos);
    }
}

TEST_F(ProgramRunTest, AnUnlimitedHeadlessRunMustHaveAnEnd) {
    // Nothing could end these: refused instead of spinning for ever.
    EXPECT_EQ(Run({"--headless"}), 2);
    EXPECT_EQ(Run({"--headless", "--start"}), 2);
    // A replay without the game started: nothing to replay into, the run ends at once.
    const std::string recording = (m_base / "moves.txt").string();
    Put(recording, "B\nmm\nmm\n2\n100\n100\nE\n");
    EXPECT_EQ(Run({"--headless", "--tester", "play", recording}), 0);
}

TEST_F(ProgramRunTest, AReplayWithoutAFrameCountEndsWhenPlaybackEndsOrFails) {
    // The recording never exits the game: the end of playback ends the run, saved as usual.
    const std::string recording = (m_base / "moves.txt").string();
    Put(recording, "B\nmm\nmm\n2\n100\n100\nE\nB\nmc\nmc\n1\n5\n5\nE\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run({"--headless", "--start", "--tester", "play", recording}), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("playback ended"), std::string::npos);
    EXPECT_EQ(Get(m_user / "GameRunning.txt"), "Off\r\n");
    EXPECT_NE(Get(m_user / "userdata.txt").find("introscreen"), std::string::npos);

    // A file that cannot be read (missing, or a folder) fails the run at once.
    for (const std::string& unreadable : {(m_base / "none.txt").string(), m_base.string()}) {
        SCOPED_TRACE(unreadable);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Run({"--headless", "--start", "--tester", "play", unreadable}), 1);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot play"), std::string::npos);
        EXPECT_EQ(Get(m_user / "GameRunning.txt"), "Off\r\n");
    }
}

TEST_F(ProgramRunTest, VerifyEndsByItselfWithOrWithoutHeadless) {
    EXPECT_EQ(Run({"--headless", "--verify"}), 0);
    EXPECT_EQ(Run({"--verify", "--headless"}), 0);
}

TEST_F(ProgramRunTest, AnUnwritableUserFolderIsToldOnceAndTheGamePlays) {
    // A user folder below a plain file cannot be made, whoever runs the tests.
    Put(m_base / "plain", "not a folder");
    const std::string data = std::string(KIV_FIXTURES_DIR) + "/flow";
    const std::string user = (m_base / "plain" / "user").string();
    std::vector<std::string> args = {"kivdoctor", "--data",     data,           "--user-dir",
                                     user,        "--headless", "--start",      "--frames",
                                     "5",         "--answer",   "agegroup=hard"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunProgram(static_cast<int>(argv.size()), argv.data()), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find("answer agegroup"), printed.rfind("answer agegroup"))
        << "asked once: " << printed;
    int told = 0;
    for (const auto& shown : m_messages.Messages()) {
        if (shown.text.find("cannot be written") != std::string::npos) {
            ++told;
            EXPECT_NE(shown.text.find(user), std::string::npos) << shown.text;
        }
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(g_strDifficulty, "Hard") << "the answer held in memory";
}

TEST_F(ProgramRunTest, TheScreenWalkEndsTheRunWithExitGame) {
    EXPECT_EQ(Run({"--headless", "--start", "--frames", "100000", "--walk", "screens"}), 0);
    const std::string log = Get(m_user / "general.txt");
    EXPECT_NE(log.find("Current Screen: bobblerscreen"), std::string::npos) << log;
    EXPECT_NE(log.find("Exiting Game"), std::string::npos);
    EXPECT_EQ(Get(m_user / "GameRunning.txt"), "Off\r\n");
}

TEST_F(ProgramRunTest, VerifyPassesCleanDataAndFailsOnAScriptThatDoesNotVerify) {
    EXPECT_EQ(Run({"--verify"}), 0);
    // A script line asking for a state the recorder does not have.
    Put(m_user / "Info/objects/recorderrecorderscript.txt",
        "begin\nif action = thermometermouseclick\nchange nosuchstate\nendif\nend\n");
    EXPECT_EQ(Run({"--verify"}), 1);
    EXPECT_NE(
        Get(m_user / "general.txt").find("recorder Warning: the state default has the script"),
        std::string::npos);
    EXPECT_EQ(Run({"--frames", "x"}), 2);
    EXPECT_EQ(Run({"--bogus"}), 2);
    // Headless, a walk nobody starts would end at once without a word.
    EXPECT_EQ(Run({"--headless", "--walk", "screens"}), 2);
}

// Slips in an object's own files are logged as the object loads; the walk counts them, so a
// game that shows a hole where a picture should be does not pass.
TEST_F(ProgramRunTest, VerifyCountsSlipsInAnObjectsFiles) {
    struct Case {
        const char* slip;
        const char* anims;
        const char* logged;
    };
    const Case cases[] = {
        {"a missing picture", "\\Info\\pics\\gone.bmp\n\\Info\\pics\\blockframes.txt\nshow\n100\n",
         "the picture \\Info\\pics\\gone.bmp is not found"},
        {"a word for a number",
         "\\Info\\pics\\block.bmp\n\\Info\\pics\\blockframes.txt\nshow\nten\n",
         "'ten' is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slip);
        Put(m_user / "Info/objects/recorderdata.txt",
            "\\Info\\objects\\recorderstates.txt\n\\Info\\objects\\recorderanims.txt\nnothing\n"
            "\\Info\\objects\\recorderscripts.txt\nunused\n");
        Put(m_user / "Info/objects/recorderanims.txt",
            std::string(c.anims) + "once\nnothing\nblock\nstatedone\n");
        testing::internal::CaptureStdout();
        EXPECT_EQ(Run({"--verify"}), 1);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find(c.logged), std::string::npos) << printed;
    }
}

TEST_F(ProgramRunTest, PrintDataDirReportsTheDataFolderGivenAnywhereOnTheLine) {
    const std::string data = std::string(KIV_FIXTURES_DIR) + "/flow";
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run({"--print-data-dir"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), data + "\n");
    // A --data after the diagnostic option is still the one reported, and the last one wins.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run({"--print-data-dir", "--data", m_data.string()}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), m_data.string() + "\n");
    EXPECT_FALSE(std::filesystem::exists(m_user / "general.txt"));  // nothing was started
}
