// The end of a game: everything is saved before the crash marker says the run ended, so a
// run that dies while saving is still offered safe mode next time.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempProgramFolder.h"
#include "core/GameSession.h"
#include "platform/AudioServices.h"
#include "platform/Timers.h"

class ShutdownOrderTest : public TempProgramFolder {
protected:
    // Loads the "flow" fixture and installs manual timers and an audio service. TearDown removes
    // them in reverse order.
    void SetUp() override {
        TempProgramFolder::SetUp();
        UseFixture("flow");
        kiv::InstallTimeServices(&m_timers.GetClock(), &m_timers);
        kiv::InstallAudio(std::make_unique<kiv::AudioServices>(false));
    }
    void TearDown() override {
        kiv::InstallAudio(nullptr);
        kiv::InstallTimeServices(nullptr, nullptr);
        TempProgramFolder::TearDown();
    }
    kiv::ManualTimers m_timers;
};

TEST_F(ShutdownOrderTest, TheCrashMarkerSaysOffOnlyAfterTheGameIsSaved) {
    ASSERT_TRUE(StartUpGame(GameOptions{true, false}));
    std::vector<std::string> written;
    // The hook records the destination name of every rename, in order, and still performs the
    // rename.
    kiv::Folder().SetRenameForTesting([&written](const char* from, const char* to) {
        written.push_back(std::filesystem::path(to).filename().string());
        return std::rename(from, to);
    });
    ShutDownGame();
    // Puts plain ::rename back before `written` goes out of scope, because the hook holds a
    // reference to it.
    kiv::Folder().SetRenameForTesting(::rename);
    ASSERT_FALSE(written.empty());
    // The crash marker must be the last file written.
    EXPECT_EQ(written.back(), "GameRunning.txt");
    EXPECT_EQ(Get(m_user / "GameRunning.txt"), "Off\r\n");
    std::vector<std::string> saved;
    // The saved game and the help flags must each be written, userdata.txt before HelpSys.txt.
    for (const std::string& name : written) {
        if (name == "userdata.txt" || name == "HelpSys.txt") saved.push_back(name);
    }
    EXPECT_EQ(saved, (std::vector<std::string>{"userdata.txt", "HelpSys.txt"}));
}
