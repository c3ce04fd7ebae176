/*
 * Checks TestingObject, the event log. Each category is registered with a file under m_user and a
 * threshold, and messages of lower severity are dropped. The free LogEvent function writes only
 * while the game log made by CreateGameEventLog exists.
 */
#include "util/TestingObject.h"

#include "TempProgramFolder.h"

class EventLogTest : public TempProgramFolder {};

TEST_F(EventLogTest, WritesLinesThatReachTheThreshold) {
    Put(m_user / "general.txt", "last run\r\n");
    InstallNewFolder();
    TestingObject log;
    log.Initialize("general", "general.txt", nullptr, 10);
    // Initialize empties the file left by an earlier run before anything is logged.
    EXPECT_EQ(Get(m_user / "general.txt"), "") << "each run starts a fresh log";

    log.LogEvent("quiet", 0, "General");
    EXPECT_EQ(Get(m_user / "general.txt"), "") << "severity 0 is under the threshold";
    log.LogEvent("ten", 10, "General");
    // Category names match ignoring case. A message containing CR LF is written as it is and fills
    // two lines. An empty message still writes a line ending.
    log.LogEvent("two\r\nlines", 20, "GENERAL");
    log.LogEvent("", 20, "general");
    log.LogEvent("nowhere", 20, "other");  // never registered: ignored
    // From here on nothing reaches the file, even at severity 20.
    log.SetWriteToFile(false);
    log.LogEvent("off", 20, "general");
    EXPECT_EQ(Get(m_user / "general.txt"), "ten\r\ntwo\r\nlines\r\n\r\n");
}

TEST_F(EventLogTest, RegisterNewEventFileStartsWithItsHeading) {
    TestingObject log;
    // Threshold 0 lets severity 0 through. Unlike Initialize above, the file starts with a heading
    // line.
    log.RegisterNewEventFile("puzzle", "puzzle.txt", 0);
    log.LogEvent("tick", 0, "Puzzle");
    EXPECT_EQ(Get(m_user / "puzzle.txt"), "Initializing the Event Log\r\ntick\r\n");
}

TEST_F(EventLogTest, FreeLogEventNeedsTheGameLog) {
    LogEvent("before the game", 20, "General");  // no log yet: nothing, no crash
    EXPECT_FALSE(std::filesystem::exists(m_user / "general.txt"));

    CreateGameEventLog();
    LogEvent("during the game", 20, "General");
    // What the program folder notices now lands in the log too.
    kiv::Folder().Delete("\\..\\outside.txt");
    DropGameEventLog();
    // With the game log dropped, the free function writes nothing again, so the file ends with the
    // folder's line.
    LogEvent("after the game", 20, "General");
    EXPECT_EQ(Get(m_user / "general.txt"),
              "during the game\r\nPath leaves the program folder: \\..\\outside.txt\r\n");
}
