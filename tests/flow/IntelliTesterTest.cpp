// The tester's recording file, its playback timing and looping, on a manual clock.

#include <memory>
#include <string>
#include <vector>

#include "TempProgramFolder.h"
#include "core/Globals.h"
#include "engine/EngineFixture.h"
#include "flow/IntelliTester.h"
#include "platform/Timers.h"

// Gives every test a tester whose playback advances only when Tick moves the manual clock, because
// the clock is installed as the time service before the tester is created and initialized.
class IntelliTesterTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        kiv::InstallTimeServices(&m_timers.GetClock(), &m_timers);
        m_tester = std::make_shared<IntelliTesterObj>();
        // Tick advances the clock by 100 per tick, the same value passed here, and the playback
        // test expects one step of playback on each Tick.
        m_tester->Initialize(100, &m_layer, 0);
        g_ptrIntelliTester = m_tester;
    }
    void TearDown() override {
        // Testing stops before the global pointer is cleared and the time services are removed, so
        // a tester still recording or playing is stopped while the clock it runs on is still
        // installed.
        m_tester->StopTesting();
        g_ptrIntelliTester.reset();
        kiv::InstallTimeServices(nullptr, nullptr);
        TempProgramFolder::TearDown();
    }
    void Tick(int ticks = 1) { m_timers.Advance(100LL * ticks); }

    kiv::ManualTimers m_timers;
    RecordingParent m_layer;
    std::shared_ptr<IntelliTesterObj> m_tester;
};

using Strings = std::vector<std::string>;

TEST_F(IntelliTesterTest, RecordingWritesEachActionAtOnceWithTheTicksBeforeIt) {
    const std::string file = (m_base / "play" / "session.txt").string();
    m_tester->Record(file);
    ASSERT_EQ(m_tester->Mode(), 1);
    m_tester->RecordUserAction("mouseclick_10_20");
    Tick(2);
    m_tester->RecordUserAction("mousemove_5_6");
    m_tester->RecordUserAction("mousemove_7_8");  // same tick: counter 0
    m_tester->RecordUserAction("exitondemand");   // not a mouse action
    // Each mouse action is written as seven lines ending in CRLF: B, a short code twice, the ticks
    // since the previous action, x, y and E. The click comes at 0 ticks, the first move after
    // Tick(2) gets 2, and the second move in the same tick gets 0; exitondemand writes nothing.
    const std::string expected =
        "B\r\nmc\r\nmc\r\n0\r\n10\r\n20\r\nE\r\n"
        "B\r\nmm\r\nmm\r\n2\r\n5\r\n6\r\nE\r\n"
        "B\r\nmm\r\nmm\r\n0\r\n7\r\n8\r\nE\r\n";
    EXPECT_EQ(Get(file), expected) << "readable before the recording ends";
    m_tester->StopTesting();
    EXPECT_EQ(m_tester->Mode(), 0);
    EXPECT_EQ(g_ptrIntelliTester, nullptr) << "unregistered";
    EXPECT_EQ(Get(file), expected);
}

TEST_F(IntelliTesterTest, PlaybackKeepsTheRecordedTiming) {
    const std::string file = (m_base / "session.txt").string();
    // The file uses LF line endings and an upper-case MC. Tick 1 plays the click (counter 1) and
    // the move (counter 0). Tick 2 plays nothing. Tick 3 plays the second click (counter 2). Tick
    // 4 ends playback and posts the message.
    Put(file,
        "B\nMC\nMC\n1\n10\n20\nE\n"
        "B\nmm\nmm\n0\n5\n6\nE\n"
        "B\nmc\nmc\n2\n7\n8\nE\n"
        "B\nmc\n");  // cut short: ignored
    ASSERT_TRUE(m_tester->Play(file));
    Tick();
    EXPECT_EQ(m_layer.messages, (Strings{"mouseclick_10_20", "mousemove_5_6"}))
        << "a counter of 0 plays in the same tick";
    Tick();
    EXPECT_EQ(m_layer.messages.size(), 2u);
    Tick();
    EXPECT_EQ(m_layer.messages.back(), "mouseclick_7_8");
    EXPECT_TRUE(m_messages.Messages().empty());
    Tick();
    EXPECT_EQ(m_tester->Mode(), 0);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].text, "IntelliTester has finished playing");
    // Once playback has finished, further ticks deliver no more actions.
    Tick(3);
    EXPECT_EQ(m_layer.messages.size(), 3u);
}

TEST_F(IntelliTesterTest, AFileNamedLoopPlaysForEver) {
    const std::string file = (m_base / "loop1.txt").string();
    // One action with a counter of 1, run for ten ticks, gives at least four deliveries only if
    // the loop restarts. Mode stays 2 throughout.
    Put(file, "B\nmc\nmc\n1\n1\n2\nE\n");
    ASSERT_TRUE(m_tester->Play(file));
    Tick(10);
    EXPECT_GE(m_layer.messages.size(), 4u);
    EXPECT_EQ(m_tester->Mode(), 2);
    // A file that does not exist makes Play return false, even while a loop is already playing.
    EXPECT_FALSE(m_tester->Play((m_base / "missing.txt").string()));
}
