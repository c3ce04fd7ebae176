/*
 * Tests how the settings globals (g_bPhotoOn, g_strDifficulty, g_nColorDepth, g_bSafeMode) are
 * read from and written to small text files in the user folder. Each test plants files with Put
 * under m_user, usually calls InstallNewFolder before reading, then checks the globals and,
 * through Get, the exact file contents. Values are written back in a fixed spelling followed by CR
 * LF. Missing, odd-cased, malformed or unreadable files fall back to defaults and never stop the
 * program.
 */
#include "core/Settings.h"

#include "TempProgramFolder.h"

namespace fs = std::filesystem;

class SettingsTest : public TempProgramFolder {};

TEST_F(SettingsTest, FirstStartWithoutFilesUsesTheDefaults) {
    // The globals start at non-default values, so the expectations prove that ReadSettingsFiles
    // overwrites them rather than leaving them alone.
    g_bPhotoOn = true;
    g_strDifficulty = "Hard";
    g_nColorDepth = 16;
    ReadSettingsFiles();
    ReadGameMode();
    EXPECT_FALSE(g_bPhotoOn);
    // The default difficulty held in memory is lowercase "normal", while SaveOptions writes it as
    // "Normal".
    EXPECT_EQ(g_strDifficulty, "normal");
    EXPECT_EQ(g_nColorDepth, 32);
    EXPECT_FALSE(g_bSafeMode);
    // When GameMode.txt is absent, ReadGameMode creates it with "Normal" and CR LF.
    EXPECT_EQ(Get(m_user / "GameMode.txt"), "Normal\r\n");
    EXPECT_FALSE(DialogModeExists());
    EXPECT_FALSE(CrashMarkerIsOn());
    EXPECT_TRUE(m_messages.Messages().empty()) << "missing settings are not an error";
}

TEST_F(SettingsTest, ReadsFirstLinesIgnoringCaseAndWritesBackCanonicalValues) {
    // Worked case: "Off", "Medium", "24" leaves photo off; "Medium" is unknown, so difficulty
    // falls back to "normal"; 24 is not 16 or 32, so depth becomes 32. This saves as
    // "Off|32|Normal".
    struct Case {
        const char* photo;
        const char* difficulty;
        const char* depth;
        bool photoOn;
        const char* readDifficulty;
        int readDepth;
        const char* saved;  // Personalize, GraphicsMode, DifficultyLevel as SaveOptions writes them
    } cases[] = {
        {"on", "hard", "16", true, "Hard", 16, "On|16|Hard"},
        {"ON\r\noff", "Easy", "32", true, "Easy", 32, "On|32|Easy"},
        {"Off", "Medium", "24", false, "normal", 32, "Off|32|Normal"},
        {"yes", "", "", false, "normal", 32, "Off|32|Normal"},
        {"", "EASY ", "16 ", false, "normal", 32, "Off|32|Normal"},  // lines are not trimmed
    };
    // Only the first line of a file counts, and it is compared ignoring case, so "ON\r\noff" reads
    // as on and "hard" reads as "Hard".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.photo) + "/" + c.difficulty + "/" + c.depth);
        Put(m_user / "Personalize.txt", c.photo);
        Put(m_user / "DifficultyLevel.txt", c.difficulty);
        Put(m_user / "GraphicsMode.txt", c.depth);
        InstallNewFolder();
        ReadSettingsFiles();
        EXPECT_EQ(g_bPhotoOn, c.photoOn);
        EXPECT_EQ(g_strDifficulty, c.readDifficulty);
        EXPECT_EQ(g_nColorDepth, c.readDepth);

        SaveOptions();
        std::string saved;
        for (const char* file : {"Personalize.txt", "GraphicsMode.txt", "DifficultyLevel.txt"}) {
            std::string content = Get(m_user / file);
            ASSERT_TRUE(content.size() >= 2 && content.ends_with("\r\n"))
                << file << ": " << content;
            // Each file's trailing CR LF is stripped, and the values are joined with "|" in the
            // order the Case comment gives.
            saved += (saved.empty() ? "" : "|") + content.substr(0, content.size() - 2);
        }
        EXPECT_EQ(saved, c.saved);
    }
}

// Files edited on another system end their lines in CR LF, or in CR alone.
TEST_F(SettingsTest, AStrayCarriageReturnEndsTheValue) {
    // Every value here ends at its first CR, so "Easy\rHard\r" reads as "Easy", and "easy\r" is
    // read back in the spelling "Easy".
    for (const char* difficulty : {"Easy\r", "Easy\r\n", "Easy\r\r\n", "Easy\rHard\r", "easy\r"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(difficulty)));
        Put(m_user / "DifficultyLevel.txt", difficulty);
        Put(m_user / "Personalize.txt", "On\r\r\n");
        Put(m_user / "GameMode.txt", "Safe\r");
        Put(m_user / "GameRunning.txt", "On\rOff");
        InstallNewFolder();
        g_strDifficulty = "normal";
        g_bPhotoOn = false;
        ReadSettingsFiles();
        ReadGameMode();
        EXPECT_EQ(g_strDifficulty, "Easy");
        EXPECT_TRUE(g_bPhotoOn);
        EXPECT_TRUE(g_bSafeMode);
        EXPECT_TRUE(CrashMarkerIsOn());
    }
}

// File names are matched ignoring case, so SaveOptions rewrites the existing lowercase file
// instead of creating a second one.
TEST_F(SettingsTest, OtherLetterCaseOfAFileNameIsTheSameFile) {
    Put(m_user / "personalize.txt", "On");
    InstallNewFolder();
    ReadSettingsFiles();
    EXPECT_TRUE(g_bPhotoOn);
    g_bPhotoOn = false;
    SaveOptions();
    EXPECT_EQ(Get(m_user / "personalize.txt"), "Off\r\n");
    EXPECT_FALSE(fs::exists(m_user / "Personalize.txt"));

    Put(m_user / "HelpSys.txt", "flags");
    InstallNewFolder();
    ResetSettings();  // deletes "Helpsys.txt"
    EXPECT_FALSE(fs::exists(m_user / "HelpSys.txt"));
}

// A reset deletes these five progress files but leaves the in-memory values of this run unchanged.
TEST_F(SettingsTest, ResetDeletesProgressButKeepsPhotoGraphicsAndDialogMode) {
    for (const char* file :
         {"userdata.txt", "HelpSys.txt", "GameMode.txt", "DifficultyLevel.txt", "DialogMode2.txt",
          "Personalize.txt", "GraphicsMode.txt", "DialogMode.txt", "GameRunning.txt"}) {
        Put(m_user / file, "x");
    }
    InstallNewFolder();
    g_strDifficulty = "Hard";
    ResetSettings();
    EXPECT_EQ(g_strDifficulty, "Hard") << "this run's values stay";
    for (const char* gone : {"userdata.txt", "HelpSys.txt", "GameMode.txt", "DifficultyLevel.txt",
                             "DialogMode2.txt"}) {
        EXPECT_FALSE(fs::exists(m_user / gone)) << gone;
    }
    for (const char* kept :
         {"Personalize.txt", "GraphicsMode.txt", "DialogMode.txt", "GameRunning.txt"}) {
        EXPECT_TRUE(fs::exists(m_user / kept)) << kept;
    }
    ReadGameMode();
    EXPECT_EQ(Get(m_user / "GameMode.txt"), "Normal\r\n") << "recreated on the next start";
}

TEST_F(SettingsTest, SafeModeAndCrashMarker) {
    WriteSafeGameMode();
    ReadGameMode();
    EXPECT_TRUE(g_bSafeMode);

    struct Case {
        const char* marker;
        bool on;
    } cases[] = {{"on", true},   {"ON", true}, {"On\r\nOff", true},
                 {"yes", false}, {"", false},  {"Off", false}};
    for (const Case& c : cases) {
        Put(m_user / "GameRunning.txt", c.marker);
        InstallNewFolder();
        EXPECT_EQ(CrashMarkerIsOn(), c.on) << "marker '" << c.marker << "'";
    }
    WriteCrashMarker(true);
    EXPECT_EQ(Get(m_user / "GameRunning.txt"), "On\r\n");
    WriteCrashMarker(false);
    EXPECT_EQ(Get(m_user / "GameRunning.txt"), "Off\r\n");
    WriteDialogMode();
    EXPECT_TRUE(DialogModeExists());
}

// A folder that sits where a settings file belongs cannot be read, so difficulty falls back to
// "normal". The failed save of that file is reported, and the remaining files are still written.
TEST_F(SettingsTest, UnreadableOrUnwritableFilesNeverStopTheProgram) {
    // A folder where a settings file should be can be neither read nor replaced.
    fs::create_directories(m_user / "DifficultyLevel.txt" / "inside");
    fs::create_directories(m_user / "Personalize.txt" / "inside");
    InstallNewFolder();
    g_strDifficulty = "Hard";
    ReadSettingsFiles();
    EXPECT_EQ(g_strDifficulty, "normal");
    SaveOptions();  // reported, not fatal
    EXPECT_EQ(Get(m_user / "GraphicsMode.txt"), "32\r\n") << "the other files are still written";
}
