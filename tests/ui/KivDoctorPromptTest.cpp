// The program's start through the character window and the prompt: the settings read, the
// single copy, the crash check, and the ways on from the prompt.
#include "StartWindowsFixture.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/InstanceLock.h"
#include "ui/KivDoctorPrompt.h"
#include "ui/RoleModel.h"
#include "ui/frmDifficultyMenu.h"
#include "ui/frmOptionsMenu.h"
#include "ui/frmSafeMode.h"
#include "ui/frmSelectPicture.h"

namespace {

// Every test starts from the "rolemodel" fixture. m_windows.reset() starts a fresh set of windows
// inside one test.
class KivDoctorPromptTest : public StartWindowsFixture {
protected:
    void SetUp() override {
        StartWindowsFixture::SetUp();
        UseFixture("rolemodel");
    }
    void PutSetting(const std::string& name, const std::string& line) {
        // Settings files are written with CRLF endings, the form the program writes itself. The
        // rescan follows so that kiv::Folder() reflects the new file.
        Put(m_user / name, line + "\r\n");
        kiv::Folder().Rescan();
    }
};

TEST_F(KivDoctorPromptTest, FirstStartReadsDefaultsAndShowsThePromptBesideTheCharacter) {
    // Non-default globals are set first to show that Start overwrites them from the settings or
    // their defaults.
    g_bSafeMode = true;
    g_strDifficulty = "Hard";
    StartWindows& windows = Windows();
    ASSERT_TRUE(windows.Start());

    EXPECT_FALSE(g_bPhotoOn);
    // With no settings file, difficulty is "normal" and shows as optMedium. GameMode.txt is
    // written "Normal" at start.
    EXPECT_EQ(g_strDifficulty, "normal");
    EXPECT_EQ(g_nColorDepth, 32);
    EXPECT_FALSE(g_bSafeMode);
    EXPECT_EQ(g_nGameEdition, 3);
    EXPECT_EQ(UserFile("GameMode.txt"), "Normal\r\n");
    EXPECT_EQ(windows.Options().Difficulty().Selected(), "optMedium");
    EXPECT_TRUE(m_messages.Messages().empty());

    kiv::Window* character = windows.Character().PlatformWindow();
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->Width(), 120);
    EXPECT_EQ(character->Height(), 200);
    EXPECT_TRUE(character->IsShown());
    // The pair in the middle of the 1024 × 768 desktop.
    EXPECT_EQ(character->X(), (1024 - 120 - 411) / 2);
    EXPECT_EQ(character->Y(), (768 - 556) / 2);
    KivDoctorPrompt& prompt = windows.Prompt();
    EXPECT_TRUE(prompt.Visible());
    EXPECT_FALSE(windows.SafeMode().Visible());
    EXPECT_EQ(prompt.Left(), character->X() + 120);
    EXPECT_EQ(prompt.Top(), character->Y());
    EXPECT_EQ(WindowOf(prompt).X(), prompt.Left());
    EXPECT_TRUE(WindowOf(prompt).IsShown());
    EXPECT_EQ(WindowOf(prompt).Presented(), prompt.Render());

    // The prompt's pictures as laid out at load.
    const int positions[][2] = {{72, 104},      {72, 320},     {72, 416},
                                {411 - 105, 9}, {411 - 73, 9}, {411 - 41, 9}};
    // Button b owns pictures 2b-1 (normal) and 2b (lit). The lit one sits one pixel right and down
    // and starts hidden. The last three buttons are placed from the 411-pixel right edge.
    for (int button = 1; button <= 6; ++button) {
        const kiv::Picture& normal = prompt.Pictures().At(2 * button - 1);
        const kiv::Picture& lit = prompt.Pictures().At(2 * button);
        EXPECT_EQ(normal.x, positions[button - 1][0]) << "button " << button;
        EXPECT_EQ(normal.y, positions[button - 1][1]) << "button " << button;
        EXPECT_EQ(lit.x, normal.x + 1);
        EXPECT_EQ(lit.y, normal.y + 1);
        EXPECT_TRUE(normal.visible);
        EXPECT_FALSE(lit.visible);
    }
    ASSERT_EQ(prompt.Links().size(), 2u);
    EXPECT_EQ(prompt.Links()[0].Text().X(), 288);
    EXPECT_EQ(prompt.Links()[0].Text().Y(), 520);
    EXPECT_EQ(prompt.Links()[1].Text().X(), 8);
    EXPECT_EQ(prompt.Links()[1].Text().Y(), 536);
    EXPECT_EQ(prompt.Links()[1].Text().Text(), "support@kivdoctor.example");
}

TEST_F(KivDoctorPromptTest, SettingsFilesAreReadIgnoringCase) {
    // Values are matched ignoring case and stored in their own spelling: "hard" becomes "Hard".
    PutSetting("Personalize.txt", "ON");
    PutSetting("DifficultyLevel.txt", "hard");
    PutSetting("GraphicsMode.txt", "16");
    ASSERT_TRUE(Windows().Start());
    EXPECT_TRUE(g_bPhotoOn);
    EXPECT_EQ(g_strDifficulty, "Hard");
    EXPECT_EQ(g_nColorDepth, 16);
    EXPECT_EQ(Windows().Options().Difficulty().Selected(), "optHard");
    EXPECT_EQ(Windows().Options().Photo().Selected(), "optOn");
}

TEST_F(KivDoctorPromptTest, AGameThatDidNotEndBringsTheSafeModeQuestionInstead) {
    // Only "on", in any case, counts as a game that did not end, and only outside safe mode. "yes"
    // and an empty file do not count.
    const struct {
        const char* marker;
        const char* gameMode;
        bool asked;
    } cases[] = {
        {"On", "Normal", true},   {"on", "Normal", true}, {"ON", "Normal", true},
        {"Off", "Normal", false}, {"", "Normal", false},  {"yes", "Normal", false},
        {"On", "Safe", false},  // safe mode already: nothing to ask
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.marker) + " / " + c.gameMode);
        m_windows.reset();
        PutSetting("GameRunning.txt", c.marker);
        PutSetting("GameMode.txt", c.gameMode);
        StartWindows& windows = Windows();
        ASSERT_TRUE(windows.Start());
        EXPECT_EQ(windows.SafeMode().Visible(), c.asked);
        EXPECT_EQ(windows.Prompt().Visible(), !c.asked);
        EXPECT_TRUE(windows.Character().PlatformWindow()->IsShown());
        if (c.asked) {
            // The question takes the prompt's place.
            EXPECT_EQ(windows.SafeMode().Left(), windows.Prompt().Left());
            EXPECT_EQ(windows.SafeMode().Top(), windows.Prompt().Top());
        }
    }
}

TEST_F(KivDoctorPromptTest, AHeadlessStartAnswersTheQuestionsAndStartsTheGame) {
    PutSetting("GameRunning.txt", "On");
    ASSERT_TRUE(m_answers.Add("agegroup=hard"));
    // Windows(true) is the headless start. The safe-mode question is answered with its preselected
    // choice and the age group from m_answers, in that order, as m_printed shows.
    StartWindows& windows = Windows(true);
    ASSERT_TRUE(windows.Start());
    EXPECT_TRUE(g_bSafeMode);
    EXPECT_EQ(UserFile("GameMode.txt"), "Safe\r\n");
    EXPECT_TRUE(windows.Prompt().Visible());

    windows.Prompt().btnNormal_Click();  // what --start does
    EXPECT_EQ(m_gamesStarted, 1);
    // The saved difficulty is the chosen Hard, while this run plays Easy because of safe mode.
    EXPECT_EQ(UserFile("DifficultyLevel.txt"), "Hard\r\n");
    EXPECT_EQ(g_strDifficulty, "Easy") << "safe mode plays at Easy";
    EXPECT_EQ(m_printed, (std::vector<std::string>{"answer safemode=safe (preselected)",
                                                   "answer agegroup=hard"}));
}

TEST_F(KivDoctorPromptTest, ASecondCopyShowsItsMessageAndEndsBeforeTouchingAFile) {
    std::filesystem::create_directories(m_user);
    kiv::InstanceLock running(m_user / "KivDoctor.lock");
    ASSERT_EQ(running.GetState(), kiv::InstanceLock::State::Held);

    StartWindows& windows = Windows();
    // Start fails after one OK message and one end reason, before GameMode.txt is written.
    EXPECT_FALSE(windows.Start());
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].text, "Another version of Kiv Doctor is already running");
    EXPECT_EQ(m_messages.Messages()[0].title, "Kiv Doctor");
    EXPECT_EQ(m_messages.Messages()[0].buttons, kiv::MessageButtons::Ok);
    EXPECT_EQ(m_endReasons.size(), 1u);
    EXPECT_FALSE(UserFileExists("GameMode.txt"));
    EXPECT_FALSE(windows.Prompt().Visible());
}

TEST_F(KivDoctorPromptTest, TheLockIsHeldWhileThePromptExists) {
    ASSERT_TRUE(Windows().Start());
    kiv::InstanceLock second(m_user / "KivDoctor.lock");
    EXPECT_EQ(second.GetState(), kiv::InstanceLock::State::HeldByAnother);
    // Load again in the same process succeeds without the second-copy message. The lock is
    // released only when the windows are destroyed.
    EXPECT_TRUE(Windows().Prompt().Load()) << "loading again is not a second copy";
    EXPECT_TRUE(m_messages.Messages().empty());
    m_windows.reset();
    kiv::InstanceLock after(m_user / "KivDoctor.lock");
    EXPECT_EQ(after.GetState(), kiv::InstanceLock::State::Held);
}

TEST_F(KivDoctorPromptTest, PlaySavesTheSettingsThenSafeModePlaysEasy) {
    PutSetting("Personalize.txt", "on");
    PutSetting("DifficultyLevel.txt", "Hard");
    PutSetting("GraphicsMode.txt", "24");
    PutSetting("GameMode.txt", "Safe");
    PutSetting("DialogMode.txt", "On");
    StartWindows& windows = Windows();
    ASSERT_TRUE(windows.Start());
    ASSERT_TRUE(g_bSafeMode);

    // Button 1 is Play. With DialogMode.txt present it starts the game at once and saves the
    // settings.
    Press(windows.Prompt(), 1);
    EXPECT_EQ(m_gamesStarted, 1);
    EXPECT_EQ(UserFile("Personalize.txt"), "On\r\n");
    // GraphicsMode.txt read as 24 is saved as 32, and "on" is saved as "On".
    EXPECT_EQ(UserFile("GraphicsMode.txt"), "32\r\n");
    EXPECT_EQ(UserFile("DifficultyLevel.txt"), "Hard\r\n") << "the player's own choice is kept";
    EXPECT_EQ(g_strDifficulty, "Easy");
    EXPECT_TRUE(g_bUseDirect3D);
    EXPECT_TRUE(g_bFullScreen);
    EXPECT_FALSE(windows.Prompt().Visible());
    EXPECT_FALSE(windows.Prompt().Enabled());
    EXPECT_FALSE(windows.AgeGroup().Visible());

    RoleModel& character = windows.Character();
    // Starting the game releases the character, stops its redraw timer and hides its window.
    EXPECT_EQ(character.Character(), nullptr) << "released";
    EXPECT_EQ(character.RedrawTimer(), 0u);
    EXPECT_FALSE(character.PlatformWindow()->IsShown());
    EXPECT_FALSE(character.Enabled());

    // The event loop's quit is the game's business now.
    windows.HandleInput({kiv::InputEvent::Kind::Quit});
    EXPECT_TRUE(m_endReasons.empty());
}

TEST_F(KivDoctorPromptTest, PlayAsksTheAgeGroupWhileDialogModeIsMissing) {
    StartWindows& windows = Windows();
    ASSERT_TRUE(windows.Start());
    // Without DialogMode.txt, Play shows the age-group question instead: no game starts and no
    // difficulty is saved.
    Press(windows.Prompt(), 1);
    EXPECT_TRUE(windows.AgeGroup().Visible());
    EXPECT_FALSE(windows.Prompt().Visible());
    EXPECT_EQ(m_gamesStarted, 0);
    EXPECT_FALSE(UserFileExists("DifficultyLevel.txt"));
}

TEST_F(KivDoctorPromptTest, TheCloseButtonEndsWithoutSaving) {
    PutSetting("Personalize.txt", "on");
    StartWindows& windows = Windows();
    ASSERT_TRUE(windows.Start());
    // Changing the global shows the close saves nothing: the file keeps its original lowercase
    // "on".
    g_bPhotoOn = false;
    PressClose(windows.Prompt());
    EXPECT_EQ(m_endReasons.size(), 1u);
    EXPECT_EQ(UserFile("Personalize.txt"), "on\r\n");
    EXPECT_FALSE(UserFileExists("DifficultyLevel.txt"));
    EXPECT_FALSE(UserFileExists("GraphicsMode.txt"));
    EXPECT_EQ(windows.Character().Character(), nullptr);
    EXPECT_FALSE(windows.Character().PlatformWindow()->IsShown());
    EXPECT_EQ(m_gamesStarted, 0);
}

TEST_F(KivDoctorPromptTest, ClosedByTheSystemTheSettingsAreSaved) {
    StartWindows& windows = Windows();
    ASSERT_TRUE(windows.Start());
    // A system quit saves the current values, writing "hard" as "Hard" and the defaults "Off" and
    // "32".
    g_strDifficulty = "hard";
    windows.HandleInput({kiv::InputEvent::Kind::Quit});
    EXPECT_EQ(m_endReasons.size(), 1u);
    EXPECT_EQ(UserFile("DifficultyLevel.txt"), "Hard\r\n");
    EXPECT_EQ(UserFile("Personalize.txt"), "Off\r\n");
    EXPECT_EQ(UserFile("GraphicsMode.txt"), "32\r\n");
    EXPECT_EQ(windows.Character().Character(), nullptr);
}

TEST_F(KivDoctorPromptTest, TheDesktopsCloseActsAsTheWindowsOwnCloseButton) {
    StartWindows& windows = Windows();
    ASSERT_TRUE(windows.Start());
    // Close events are routed by windowId.
    kiv::InputEvent close{kiv::InputEvent::Kind::Close};
    // A close for a hidden dialog changes nothing.
    close.windowId = windows.Options().PlatformWindow()->Id();
    windows.HandleInput(close);
    EXPECT_TRUE(m_endReasons.empty());
    EXPECT_TRUE(windows.Prompt().Visible());

    // The age question's close is its OK.
    Press(windows.Prompt(), 1);
    ASSERT_TRUE(windows.AgeGroup().Visible());
    close.windowId = windows.AgeGroup().PlatformWindow()->Id();
    windows.HandleInput(close);
    EXPECT_FALSE(windows.AgeGroup().Visible());
    // Closing the age-group question writes DialogMode.txt and starts the game, as its OK does.
    EXPECT_TRUE(DialogModeExists());
    EXPECT_EQ(m_gamesStarted, 1);

    // The prompt's close ends the program, as its close button does.
    m_windows.reset();
    StartWindows& again = Windows();
    ASSERT_TRUE(again.Start());
    close.windowId = again.Prompt().PlatformWindow()->Id();
    again.HandleInput(close);
    ASSERT_EQ(m_endReasons.size(), 1u);
    EXPECT_EQ(m_endReasons.front(), "the prompt was closed");
    EXPECT_FALSE(again.Prompt().Visible());

    // The character beside the prompt has a window of its own: its close is the close of
    // the window in front, the prompt.
    m_windows.reset();
    m_endReasons.clear();
    StartWindows& third = Windows();
    ASSERT_TRUE(third.Start());
    // The character window's close is routed to the prompt and gives the prompt's end reason.
    close.windowId = third.Character().PlatformWindow()->Id();
    third.HandleInput(close);
    ASSERT_EQ(m_endReasons.size(), 1u);
    EXPECT_EQ(m_endReasons.front(), "the prompt was closed");
}

TEST_F(KivDoctorPromptTest, PersonaliseAndOptionsTakeThePromptsPlace) {
    StartWindows& windows = Windows();
    ASSERT_TRUE(windows.Start());
    // Button 2 shows the picture stage and button 3 shows the options. Each takes the prompt's
    // position and hides the prompt.
    Press(windows.Prompt(), 2);
    frmSelectPicture& stage1 = windows.SelectPicture();
    EXPECT_TRUE(stage1.Visible());
    EXPECT_TRUE(stage1.Enabled());
    EXPECT_EQ(stage1.Left(), windows.Prompt().Left());
    EXPECT_EQ(stage1.Top(), windows.Prompt().Top());
    EXPECT_FALSE(windows.Prompt().Visible());

    stage1.Hide();
    windows.Prompt().Show();
    g_strDifficulty = "Easy";
    Press(windows.Prompt(), 3);
    EXPECT_TRUE(windows.Options().Visible());
    EXPECT_TRUE(windows.Options().Enabled());
    // The options show the difficulty of this run, not the one read at start.
    EXPECT_EQ(windows.Options().Difficulty().Selected(), "optEasy") << "this run's setting";
    EXPECT_EQ(windows.Options().Left(), windows.Prompt().Left());
    EXPECT_FALSE(windows.Prompt().Visible());
}

TEST_F(KivDoctorPromptTest, InputReachesTheWindowItBelongsTo) {
    StartWindows& windows = Windows();
    ASSERT_TRUE(windows.Start());
    KivDoctorPrompt& prompt = windows.Prompt();
    const kiv::Picture& play = prompt.Pictures().At(1);
    kiv::InputEvent move{kiv::InputEvent::Kind::MouseMove, play.x + 10, play.y + 10};
    // An event carrying another window's id changes nothing here.
    move.windowId = prompt.PlatformWindow()->Id() + 100;
    windows.HandleInput(move);
    EXPECT_TRUE(play.visible) << "another window's event";
    move.windowId = prompt.PlatformWindow()->Id();
    windows.HandleInput(move);
    // Hovering the Play button hides its normal picture.
    EXPECT_FALSE(play.visible);

    kiv::InputEvent press = move;
    press.kind = kiv::InputEvent::Kind::MouseDown;
    press.button = kiv::MouseButton::Left;
    // A left press there acts as Play, and with no DialogMode.txt it shows the age-group question.
    windows.HandleInput(press);
    EXPECT_TRUE(windows.AgeGroup().Visible());
}

TEST_F(KivDoctorPromptTest, LinkLabelsOpenTheWebSiteAndANewMail) {
    StartWindows& windows = Windows();
    ASSERT_TRUE(windows.Start());
    KivDoctorPrompt& prompt = windows.Prompt();
    // Hovering highlights each link, and a press opens its address through m_system: the web site
    // and then a new mail. The prompt stays open.
    for (const kiv::LinkLabel& link : prompt.Links()) {
        prompt.MouseMove(link.Text().X() + 4, link.Text().Y() + 4);
        EXPECT_TRUE(link.Highlighted());
        prompt.MouseDown(link.Text().X() + 4, link.Text().Y() + 4);
    }
    EXPECT_EQ(m_system.OpenedUrls(),
              (std::vector<std::string>{"https://kivdoctor.example",
                                        "mailto:support@kivdoctor.example"}));
    EXPECT_TRUE(prompt.Visible());
}

}  // namespace
