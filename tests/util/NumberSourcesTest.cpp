// A number that is not one, or is out of range, is logged with the file and line it came
// from, whichever reader met it: an author cannot find "'abc' read as 0" among hundreds of
// files.

#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempProgramFolder.h"
#include "engine/EngineFixture.h"
#include "flow/IntelliTester.h"
#include "flow/ScreenKeeper.h"
#include "minigames/PuzzleFile.h"
#include "platform/Timers.h"
#include "registry/ObjectFactory.h"

using ::testing::HasSubstr;

// Installs manual timers and a game event log for every case, so a reader's complaint is written
// to the file that Log() returns.
class NumberSourcesTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        // Time services point at m_timers before anything runs. CreateGameEventLog opens the log
        // that the readers report to.
        kiv::InstallTimeServices(&m_timers.GetClock(), &m_timers);
        CreateGameEventLog();
    }
    void TearDown() override {
        // The time services are cleared before the base fixture tears down its folder.
        kiv::InstallTimeServices(nullptr, nullptr);
        TempProgramFolder::TearDown();
    }
    // Prefixes g_strAppPath, turning a program-relative path such as \Info\o\header.txt into the
    // full path a reader opens.
    std::string DataPath(const std::string& programPath) const {
        return g_strAppPath + programPath;
    }

    kiv::ManualTimers m_timers;
    RecordingParent m_layer;
};

TEST_F(NumberSourcesTest, EveryReaderNamesTheFileAndLine) {
    struct Case {
        const char* what;
        std::function<void()> read;
        std::string expected;
    };
    // The tester file sits in m_base, outside the program folder, so its log line carries the full
    // path. Files inside the folder are named by their program-relative path.
    const std::string tester = (m_base / "session.txt").string();
    const Case cases[] = {
        {"an object header's width",
         [&] {
             Put(m_data / "Info/o/header.txt",
                 "button\r\nthing\r\n2\r\n0\r\nabc\r\n40\r\n<CurrentDirectory>\\data.txt\r\n"
                 "<CurrentDirectory>\\children.txt\r\n\r\n");
             kiv::Folder().Rescan();
             if (auto object =
                     CreateGameObject(DataPath("\\Info\\o\\header.txt"), nullptr, &m_layer)) {
                 // Releases the object only when creation returned one; the log is checked either
                 // way.
                 object->Release(true);
             }
         },
         "\\Info\\o\\header.txt line 5: 'abc' is not a number"},
        {"a tester file's x",
         [&] {
             Put(tester,
                 "B\r\nmc\r\nmc\r\n1\r\n10\r\n20\r\nE\r\nB\r\nmc\r\nmc\r\n1\r\nabc\r\n"
                 "20\r\nE\r\n");
             IntelliTesterObj player;
             player.Initialize(100, &m_layer, 0);
             player.Play(tester);
             player.StopTesting();
         },
         tester + " line 12: 'abc' is not a number"},
        {"a saved game's y",
         [&] {
             Put(m_user / "userdata.txt",
                 "begin\r\nbegin\r\nhall\r\ndefault\r\n12\r\nabc\r\nTrue\r\nend\r\nend\r\n");
             kiv::Folder().Rescan();
             ScreenKeeper keeper;
             keeper.LoadGame("userdata.txt");
         },
         "\\userdata.txt line 6: 'abc' is not a number"},
        {"a puzzle piece's mass out of range",
         [&] {
             TextStream stream = TextStream::Reader(
                 "Puzzle\r\nx\r\n3\r\n5\r\nunused\r\nunused\r\n"
                 "object\r\npiece\r\ngoal\r\n10\r\n-10\r\n3\r\n4\r\n70000\r\nTrue\r\n"
                 "0.5\r\n1.5\r\n1\r\n2\r\n37\r\nliquid\r\nFalse\r\nordered\r\n"
                 "a\r\nb\r\nmytag\r\n-\r\nred\r\nendlayers\r\nend\r\n"
                 "object\r\nendobjectdefinitions\r\n");
             ReadPuzzleFile(stream, "\\Info\\p.txt", 0, 0, [](const std::string&) { return true; });
         },
         "\\Info\\p.txt line 14: Number '70000' is out of range, clamped to 32767"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only log text added after this point is searched, so a message from an earlier case
        // cannot satisfy a later one.
        const std::size_t before = Log().size();
        c.read();
        EXPECT_THAT(Log().substr(before), HasSubstr(c.expected));
    }
}
