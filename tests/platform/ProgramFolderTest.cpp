/*
 * Checks how ProgramFolder resolves backslash or slash paths one component at a time, ignoring
 * case, over a shipped data root with a user root on top of it. Each test lays out files with Put
 * under m_data or m_user, installs a folder, then checks reads, writes, deletes and copies against
 * the disk through Get. The fixture collects diagnostics in m_reports between SetUp and TearDown,
 * so a test can count the warnings it expects. Failing renames are staged with SetRenameForTesting
 * to show that a refused write keeps the old file on disk while reads return the new bytes.
 */
#include "platform/ProgramFolder.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TempProgramFolder.h"
#include "platform/Diagnostics.h"

namespace fs = std::filesystem;

class ProgramFolderTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        // The sink captures this, so it must be cleared before the fixture is destroyed; a report
        // made after that would reach a vector that no longer exists.
        kiv::SetDiagnosticSink([this](std::string_view text) { m_reports.emplace_back(text); });
    }
    void TearDown() override {
        kiv::SetDiagnosticSink(nullptr);
        TempProgramFolder::TearDown();
    }
    std::vector<std::string> m_reports;
};

TEST_F(ProgramFolderTest, ResolvesEachComponentIgnoringCase) {
    Put(m_data / "Info" / "Screens" / "Hall" / "HallStates.txt", "hall");
    kiv::ProgramFolder& folder = InstallNewFolder();

    struct Case {
        const char* path;
        bool found;
    } cases[] = {
        {"\\Info\\Screens\\Hall\\HallStates.txt", true},
        {"\\info\\screens\\hall\\hallstates.txt", true},
        {"\\INFO\\SCREENS\\HALL\\HALLSTATES.TXT", true},
        {"/info/screens/hall/hallstates.txt", true},
        {"\\info\\\\screens\\.\\hall\\hallstates.txt", true},
        {"\\info\\screens\\hall", false},  // a folder is not a file
        {"\\info\\screens\\hall\\missing.txt", false},
        {"\\info\\screens\\..\\screens\\hall\\hallstates.txt", false},  // may not leave the root
    };
    // Each path is checked twice: bare through Exists, and with the app path in front through
    // ReadAll. Doubled separators and "." are passed over, but ".." fails even where it would lead
    // back inside the root.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(folder.Exists(c.path), c.found);
        EXPECT_EQ(folder.ReadAll(AppPath(c.path)).has_value(), c.found) << "with app path";
    }
    EXPECT_EQ(folder.ReadAll("\\info\\screens\\hall\\hallstates.txt").value_or(""), "hall");
}

TEST_F(ProgramFolderTest, StripsTheAppPathIgnoringCaseOnlyAsAWholeFolder) {
    Put(m_data / "a.txt", "a");
    kiv::ProgramFolder& folder = InstallNewFolder();
    std::string upper = g_strAppPath;
    // Upper-casing the whole app path shows that the prefix is matched without regard to case.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(folder.Exists(upper + "\\a.txt"));
    // The data root's name followed by more letters is another folder, not the root.
    EXPECT_FALSE(folder.Exists(g_strAppPath + "x\\a.txt"));
}

TEST_F(ProgramFolderTest, UserRootOverridesDataRootAndTakesAllWrites) {
    Put(m_data / "Info" / "Shared.txt", "shipped");
    Put(m_data / "Info" / "OnlyShipped.txt", "shipped");
    kiv::ProgramFolder& folder = InstallNewFolder();

    // The write lands in the user root, and from then on reads return the user's copy over the
    // shipped one.
    ASSERT_TRUE(folder.WriteAll("\\info\\shared.txt", "mine"));
    EXPECT_EQ(folder.ReadAll("\\Info\\Shared.txt").value_or(""), "mine");
    EXPECT_EQ(Get(m_data / "Info" / "Shared.txt"), "shipped") << "the data root is never written";
    // Missing user folders are created with the shipped spelling.
    EXPECT_TRUE(fs::is_regular_file(m_user / "Info" / "Shared.txt"));

    // The file exists only in the data root, so there is nothing to delete and the call reports
    // false.
    EXPECT_FALSE(folder.Delete("\\Info\\OnlyShipped.txt")) << "deletes act on the user root only";
    EXPECT_TRUE(folder.Exists("\\Info\\OnlyShipped.txt"));

    ASSERT_TRUE(folder.Delete("\\INFO\\SHARED.TXT"));
    EXPECT_EQ(folder.ReadAll("\\Info\\Shared.txt").value_or(""), "shipped")
        << "with the user's copy gone the shipped file shows again";

    // Neither Deep nor New exists in either root; the copy creates both in the user root.
    ASSERT_TRUE(folder.Copy("\\Info\\OnlyShipped.txt", "\\Deep\\New\\Copy.txt"));
    EXPECT_EQ(Get(m_user / "Deep" / "New" / "Copy.txt"), "shipped");
}

TEST_F(ProgramFolderTest, WritingAnotherCaseReplacesTheExistingFile) {
    Put(m_user / "Personalize.txt", "On\r\n");
    kiv::ProgramFolder& folder = InstallNewFolder();
    // The lower-case path must resolve to the existing Personalize.txt; the check that
    // personalize.txt is absent shows no second file was made beside it.
    ASSERT_TRUE(folder.WriteAll("\\personalize.txt", "Off\r\n"));
    EXPECT_EQ(Get(m_user / "Personalize.txt"), "Off\r\n");
    EXPECT_FALSE(fs::exists(m_user / "personalize.txt"));
}

TEST_F(ProgramFolderTest, KeepsItsIndexCurrentWithoutRescanning) {
    kiv::ProgramFolder& folder = InstallNewFolder();
    // This first lookup builds the index while the folders are still missing. The write, the
    // opened output and the delete below must each update it, because nothing scans the disk
    // again.
    EXPECT_FALSE(folder.Exists("\\Saves\\Game.txt"));  // indexes the (missing) folders
    ASSERT_TRUE(folder.WriteAll("\\Saves\\Game.txt", "x"));
    EXPECT_TRUE(folder.Exists("\\saves\\game.txt"));
    // The new file counts as existing as soon as its stream is open, before anything is written to
    // it.
    auto out = folder.OpenOutput("\\Saves\\Log.txt", true);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(folder.Exists("\\saves\\log.txt"));
    ASSERT_TRUE(folder.Delete("\\saves\\GAME.txt"));
    EXPECT_FALSE(folder.Exists("\\Saves\\Game.txt"));
}

TEST_F(ProgramFolderTest, WarnsOnceAboutNamesThatDifferOnlyInCase) {
    Put(m_data / "Info" / "Doctor.txt", "upper");
    Put(m_data / "Info" / "doctor.txt", "lower");
    kiv::ProgramFolder& folder = InstallNewFolder();
    // Each exact spelling finds its own file. DOCTOR.txt matches neither exactly and gets
    // Doctor.txt. Three reads produce a single report that names both files.
    EXPECT_EQ(folder.ReadAll("\\Info\\doctor.txt").value_or(""), "lower") << "exact match wins";
    EXPECT_EQ(folder.ReadAll("\\Info\\Doctor.txt").value_or(""), "upper") << "exact match wins";
    EXPECT_EQ(folder.ReadAll("\\Info\\DOCTOR.txt").value_or(""), "upper") << "else the first";
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_NE(m_reports[0].find("Doctor.txt, doctor.txt"), std::string::npos) << m_reports[0];
}

TEST_F(ProgramFolderTest, FailedRenameLeavesThePreviousFileWhole) {
    kiv::ProgramFolder& folder = InstallNewFolder();
    ASSERT_TRUE(folder.WriteAll("\\userdata.txt", "old game\r\n"));
    // Every rename now fails with EIO. The write goes to userdata.txt.tmp and then renames it, so
    // the failure happens after the new bytes are on disk.
    folder.SetRenameForTesting([](const char*, const char*) {
        errno = EIO;
        return -1;
    });
    EXPECT_FALSE(folder.WriteAll("\\userdata.txt", "new game\r\n"));
    EXPECT_EQ(Get(m_user / "userdata.txt"), "old game\r\n");
    EXPECT_FALSE(fs::exists(m_user / "userdata.txt.tmp")) << "the temporary file is cleaned up";
    EXPECT_FALSE(m_reports.empty()) << "the failure is reported";
}

// The game goes on with what it wrote, though the disk did not take it.
TEST_F(ProgramFolderTest, AWriteTheDiskRefusedIsReadBackFromMemoryUntilDeleted) {
    Put(m_data / "Info" / "Shipped.txt", "shipped");
    kiv::ProgramFolder& folder = InstallNewFolder();
    ASSERT_TRUE(folder.WriteAll("\\userdata.txt", "old game"));
    folder.SetRenameForTesting([](const char*, const char*) {
        errno = ENOSPC;
        return -1;
    });
    // The three refused writes cover an existing user file (spelled in another case), a shipped
    // file and a new file.
    EXPECT_FALSE(folder.WriteAll("\\USERDATA.TXT", "new game"));
    EXPECT_FALSE(folder.WriteAll("\\Info\\Shipped.txt", "changed"));
    EXPECT_FALSE(folder.WriteAll("\\Info\\New.txt", "new"));
    EXPECT_EQ(Get(m_user / "userdata.txt"), "old game");
    EXPECT_EQ(folder.ReadAll("\\userdata.txt").value_or(""), "new game");
    EXPECT_EQ(folder.ReadAll("\\info\\shipped.txt").value_or(""), "changed");
    EXPECT_TRUE(folder.Exists("\\Info\\New.txt"));
    // A file held only in memory still counts as belonging to the user root.
    EXPECT_TRUE(folder.InUserRoot("\\Info\\New.txt"));

    EXPECT_TRUE(folder.Delete("\\Info\\New.txt"));
    EXPECT_FALSE(folder.Exists("\\Info\\New.txt"));
    // Deleting the memory copy of a shipped file makes the shipped bytes show again.
    EXPECT_TRUE(folder.Delete("\\Info\\Shipped.txt"));
    EXPECT_EQ(folder.ReadAll("\\Info\\Shipped.txt").value_or(""), "shipped");

    // With the real rename restored, the next write reaches the disk and replaces the copy held in
    // memory.
    folder.SetRenameForTesting(std::rename);
    ASSERT_TRUE(folder.WriteAll("\\userdata.txt", "newest game"));
    EXPECT_EQ(folder.ReadAll("\\userdata.txt").value_or(""), "newest game");
    EXPECT_EQ(Get(m_user / "userdata.txt"), "newest game");
}

// A start copies a dozen scripts for the difficulty: those already in place are not
// written again (the rename that a write ends with is never reached).
TEST_F(ProgramFolderTest, ACopyOverTheSameBytesWritesNothing) {
    Put(m_data / "Info" / "Easy.txt", "easy");
    Put(m_data / "Info" / "Hard.txt", "hard");
    kiv::ProgramFolder& folder = InstallNewFolder();
    ASSERT_TRUE(folder.Copy("\\Info\\Easy.txt", "\\Info\\Active.txt"));
    int renames = 0;
    folder.SetRenameForTesting([&renames](const char* from, const char* to) {
        ++renames;
        return std::rename(from, to);
    });
    // The bytes already match, so the write stops before its rename and the counter stays at 0.
    EXPECT_TRUE(folder.Copy("\\Info\\Easy.txt", "\\Info\\Active.txt"));
    EXPECT_EQ(renames, 0);
    EXPECT_TRUE(folder.Copy("\\Info\\Hard.txt", "\\Info\\Active.txt"));
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(Get(m_user / "Info" / "Active.txt"), "hard");
    // A copy of a shipped file to its own name puts it in the user root.
    EXPECT_TRUE(folder.Copy("\\Info\\Easy.txt", "\\Info\\Easy.txt"));
    EXPECT_EQ(renames, 2);
    EXPECT_EQ(Get(m_user / "Info" / "Easy.txt"), "easy");
}

TEST_F(ProgramFolderTest, DeletesReadOnlyFiles) {
    kiv::ProgramFolder& folder = InstallNewFolder();
    ASSERT_TRUE(folder.WriteAll("\\GameMode.txt", "Safe\r\n"));
    // Mode 0444 makes the file read-only for everyone; Delete must remove it anyway.
    ASSERT_EQ(::chmod((m_user / "GameMode.txt").c_str(), 0444), 0);
    EXPECT_TRUE(folder.Delete("\\GameMode.txt"));
    EXPECT_FALSE(fs::exists(m_user / "GameMode.txt"));
}
