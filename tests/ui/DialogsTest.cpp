// The option, age-group and safe-mode dialogs: their layout, their buttons and what their
// OK and close do to the settings.
#include "StartWindowsFixture.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "ui/KivDoctorPrompt.h"
#include "ui/Look.h"
#include "ui/frmDifficultyMenu.h"
#include "ui/frmOptionsMenu.h"
#include "ui/frmProgressBar.h"
#include "ui/frmSafeMode.h"
#include "util/DataFiles.h"

namespace {

using kiv::RgbColor;

class DialogsTest : public StartWindowsFixture {};

// Each start window's size and background colour, and for the dialogs with an OK button the place
// of the OK picture.
TEST_F(DialogsTest, WindowsHaveTheirSizesColoursAndParts) {
    StartWindows& windows = Windows();
    const struct {
        kiv::Form* form;
        int width, height;
        std::uint32_t background;
        int okX, okY;  // 0, 0: no OK button
    } forms[] = {
        {&windows.Options(), 411, 484, RgbColor(255, 192, 128), 72, 344},
        {&windows.AgeGroup(), 411, 465, RgbColor(255, 192, 128), 72, 344},
        {&windows.SafeMode(), 452, 466, RgbColor(255, 192, 128), 96, 352},
        {&windows.Prompt(), 411, 556, RgbColor(128, 255, 128), 0, 0},
        {&windows.Loading(), 563, 209, RgbColor(128, 255, 128), 0, 0},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form->Title());
        EXPECT_EQ(f.form->Width(), f.width);
        EXPECT_EQ(f.form->Height(), f.height);
        EXPECT_EQ(f.form->Background(), f.background);
        // The pixel 5 rows up from the bottom edge, at mid-width, lies just inside the 4-pixel
        // bevel and so shows the plain background.
        EXPECT_EQ(f.form->Render().GetPixel(f.width / 2, f.height - 5), f.background);
        if (f.okX == 0) continue;
        // The normal OK picture is 1 and the lit one is 2, offset by one pixel right and down.
        // Pictures 3 to 8 are the title-button pairs, with close at 7, 41 pixels in from the right
        // edge.
        EXPECT_EQ(f.form->FirstTitleButton(), 2) << "pictures 3 to 8";
        EXPECT_EQ(f.form->Pictures().Count(), 8);
        EXPECT_EQ(f.form->Pictures().At(1).x, f.okX);
        EXPECT_EQ(f.form->Pictures().At(1).y, f.okY);
        EXPECT_EQ(f.form->Pictures().At(2).x, f.okX + 1);
        EXPECT_EQ(f.form->Pictures().At(2).y, f.okY + 1);
        EXPECT_EQ(f.form->Pictures().At(7).x, f.width - 41) << "close";
        EXPECT_EQ(f.form->Pictures().At(8).y, 10);
    }

    const struct {
        kiv::Form* form;
        const char* name;
        const char* text;
        int x, y;
        double points;
    } labels[] = {
        {&windows.Options(), "Label1", "Game Options...", 16, 16, 20.25},
        {&windows.AgeGroup(), "Label1", "Select Child's Age...", 24, 40, 20.25},
        {&windows.SafeMode(), "Label1",
         "If the game freezed the last time you played, please select \"Safe Mode\" and click "
         "\"Ok\"",
         48, 56, 14.25},
        {&windows.Prompt(), "Label1", "Please Select an Option...", 40, 56, 20.25},
        {&windows.Loading(), "Label1", "Loading Game...", 128, 8, 36},
        {&windows.Loading(), "lblPercentLoaded", "0% Loaded", 168, 120, 36},
        {&windows.Loading(), "Label2", "Kiv Doctor team\nkivdoctor.example", 440, 176, 9},
    };
    // Every label's text, position and size in points; all use Arial.
    for (const auto& l : labels) {
        const kiv::Label* label = l.form->FindLabel(l.name);
        ASSERT_NE(label, nullptr) << l.form->Title() << " " << l.name;
        EXPECT_EQ(label->Text(), l.text);
        EXPECT_EQ(label->X(), l.x) << l.text;
        EXPECT_EQ(label->Y(), l.y) << l.text;
        EXPECT_EQ(label->Font().points, l.points) << l.text;
        EXPECT_EQ(label->Font().family, "Arial");
    }

    const struct {
        kiv::Form* form;
        std::size_t frame;
        const char* caption;
        int x, y;
        std::vector<std::string> options;
    } frames[] = {
        {&windows.Options(), 0, "Difficulty Level", 24, 64, {"Easy", "Normal", "Hard"}},
        {&windows.Options(), 1, "Your Child's Photo in the Game", 24, 144, {"Off", "On"}},
        {&windows.Options(),
         2,
         "Yes, I Want To Reset The Game And Start All Over Again",
         24,
         240,
         {"Yes", "No"}},
        {&windows.AgeGroup(),
         0,
         "Age Group",
         24,
         80,
         {"3 - 4 Years Old", "5 - 7 Years Old", "8+ Years Old"}},
        {&windows.SafeMode(), 0, "Game Mode", 48, 136, {"Safe Mode", "Normal Mode"}},
    };
    // Each option's box must lie inside its frame's area; both the top-left and the bottom-right
    // corner are checked.
    for (const auto& f : frames) {
        const kiv::OptionFrame& frame = f.form->Frames().at(f.frame);
        EXPECT_EQ(frame.Caption(), f.caption);
        EXPECT_EQ(frame.Area().x, f.x) << f.caption;
        EXPECT_EQ(frame.Area().y, f.y) << f.caption;
        std::vector<std::string> captions;
        for (const kiv::OptionButton& option : frame.Options()) {
            captions.push_back(option.caption);
            const kiv::Box box = frame.OptionBox(option);
            EXPECT_TRUE(frame.Area().Contains(box.x, box.y) &&
                        frame.Area().Contains(box.x + box.width - 1, box.y + box.height - 1))
                << option.caption << " inside its frame";
        }
        EXPECT_EQ(captions, f.options);
    }

    // The Options window has two links, one at (288,448) and one at (8,464).
    ASSERT_EQ(windows.Options().Links().size(), 2u);
    EXPECT_EQ(windows.Options().Links()[0].Text().X(), 288);
    EXPECT_EQ(windows.Options().Links()[0].Text().Y(), 448);
    EXPECT_EQ(windows.Options().Links()[1].Text().X(), 8);
    EXPECT_EQ(windows.Options().Links()[1].Text().Y(), 464);
}

// The bevel is 4 pixels wide, so every label extent, link and picture must fit within 4 pixels of
// each edge. The prompt is loaded first because its buttons are placed only on load.
TEST_F(DialogsTest, EveryPartFitsInsideTheBevelledFrame) {
    StartWindows& windows = Windows();
    ASSERT_TRUE(windows.Prompt().Load()) << "the prompt lays its buttons out when it loads";
    kiv::Form* forms[] = {&windows.Options(), &windows.AgeGroup(), &windows.SafeMode(),
                          &windows.Prompt(), &windows.Loading()};
    for (kiv::Form* form : forms) {
        const auto inside = [form](int x, int y, int w, int h) {
            return x >= 4 && y >= 4 && x + w <= form->Width() - 4 && y + h <= form->Height() - 4;
        };
        for (const kiv::Label& label : form->Labels()) {
            const kiv::TextExtent extent = label.Extent();
            EXPECT_TRUE(inside(label.X(), label.Y(), extent.width, extent.height))
                << form->Title() << ": " << label.Text();
        }
        for (const kiv::LinkLabel& link : form->Links()) {
            const kiv::TextExtent extent = link.Text().Extent();
            EXPECT_TRUE(inside(link.Text().X(), link.Text().Y(), extent.width, extent.height))
                << form->Title() << ": " << link.Text().Text();
        }
        for (int i = 1; i <= form->Pictures().Count(); ++i) {
            const kiv::Picture& picture = form->Pictures().At(i);
            EXPECT_TRUE(inside(picture.x, picture.y, picture.image.Width(), picture.image.Height()))
                << form->Title() << ": picture " << i;
        }
    }
}

// With the OK picture moved to (0,100), the bevel is still drawn over it: grey 192 at x=1 and
// light 224 at x=3. From x=4 the picture's own pixel shows, at (4,50) in picture coordinates since
// the picture starts at y=100.
TEST_F(DialogsTest, TheBevelLiesOverThePictures) {
    frmSafeMode& dialog = Windows().SafeMode();
    kiv::Picture& ok = dialog.Pictures().At(1);
    ok.x = 0;
    ok.y = 100;
    const kiv::Bitmap canvas = dialog.Render();
    EXPECT_EQ(canvas.GetPixel(1, 150), RgbColor(192, 192, 192));
    EXPECT_EQ(canvas.GetPixel(3, 150), RgbColor(224, 224, 224));
    EXPECT_EQ(canvas.GetPixel(4, 150), ok.image.GetPixel(4, 50)) << "the picture beside it";
}

// The difficulty matches in any case, and both "normal" and "Medium" select optMedium. The reset
// choice goes back to optNo even when optYes was selected before.
TEST_F(DialogsTest, OptionsShowTheSettingsOfThisRunAndTheResetAtNo) {
    frmOptionsMenu& options = Windows().Options();
    const struct {
        const char* difficulty;
        bool photo;
        const char* chosen;
    } cases[] = {
        {"Easy", true, "optEasy"},      {"hard", false, "optHard"},
        {"normal", false, "optMedium"}, {"Normal", true, "optMedium"},
        {"Medium", false, "optMedium"},
    };
    for (const auto& c : cases) {
        g_strDifficulty = c.difficulty;
        g_bPhotoOn = c.photo;
        options.Reset().Select("optYes");
        options.SetChoicesFromSettings();
        EXPECT_EQ(options.Difficulty().Selected(), c.chosen) << c.difficulty;
        EXPECT_EQ(options.Photo().Selected(), c.photo ? "optOn" : "optOff");
        EXPECT_EQ(options.Reset().Selected(), "optNo");
    }
}

// Pressing a button on the hidden prompt does nothing. OK on the options stores the capitalised
// "Hard" and the photo flag in the globals, hides and disables the options, shows the prompt again
// and writes no file.
TEST_F(DialogsTest, OptionsOkChangesTheRunsSettingsAndWritesNothing) {
    StartWindows& windows = Windows();
    g_strDifficulty = "normal";
    g_bPhotoOn = false;
    Press(windows.Prompt(), 3);  // the options button, on a prompt not shown: nothing
    windows.Prompt().Show();
    Press(windows.Prompt(), 3);
    frmOptionsMenu& options = windows.Options();
    ASSERT_TRUE(options.Visible());
    EXPECT_FALSE(windows.Prompt().Visible());

    Choose(options, options.Difficulty(), "optHard");
    Choose(options, options.Photo(), "optOn");
    EXPECT_EQ(options.Difficulty().Selected(), "optHard");
    Press(options, 1);

    EXPECT_EQ(g_strDifficulty, "Hard");
    EXPECT_TRUE(g_bPhotoOn);
    EXPECT_FALSE(options.Visible());
    EXPECT_FALSE(options.Enabled());
    EXPECT_TRUE(windows.Prompt().Visible());
    EXPECT_FALSE(UserFileExists("DifficultyLevel.txt")) << "written by the next SaveOptions";
    EXPECT_FALSE(UserFileExists("Personalize.txt"));
}

// A reset chosen with Yes deletes five of the eight files and keeps Personalize.txt,
// GraphicsMode.txt and DialogMode.txt.
TEST_F(DialogsTest, OptionsResetDeletesTheSavedGameAndMostSettings) {
    for (const char* name :
         {"userdata.txt", "HelpSys.txt", "GameMode.txt", "DifficultyLevel.txt", "DialogMode2.txt",
          "Personalize.txt", "GraphicsMode.txt", "DialogMode.txt"}) {
        Put(m_user / name, "x\r\n");
    }
    InstallNewFolder();
    StartWindows& windows = Windows();
    windows.Prompt().Show();
    Press(windows.Prompt(), 3);
    frmOptionsMenu& options = windows.Options();
    Choose(options, options.Reset(), "optYes");
    PressClose(options);  // the close button does what OK does

    for (const char* gone : {"userdata.txt", "HelpSys.txt", "GameMode.txt", "DifficultyLevel.txt",
                             "DialogMode2.txt"}) {
        EXPECT_FALSE(UserFileExists(gone)) << gone;
    }
    for (const char* kept : {"Personalize.txt", "GraphicsMode.txt", "DialogMode.txt"}) {
        EXPECT_TRUE(UserFileExists(kept)) << kept;
    }
    EXPECT_FALSE(options.Visible());
    EXPECT_TRUE(windows.Prompt().Visible());
}

TEST_F(DialogsTest, AgeGroupOkSetsTheDifficultyOnceAndStartsTheGame) {
    const struct {
        const char* option;  // "" : none chosen
        const char* difficulty;
    } cases[] = {{"optEasy", "Easy"}, {"optMedium", "Normal"}, {"optHard", "Hard"}, {"", "Normal"}};
    // Each case starts over: DialogMode.txt removed, the folder installed again, the windows
    // rebuilt and the game counter zeroed, so the age group dialog appears again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        std::filesystem::remove(m_user / "DialogMode.txt");
        InstallNewFolder();
        m_windows.reset();
        m_gamesStarted = 0;
        StartWindows& windows = Windows();
        windows.Prompt().Show();
        Press(windows.Prompt(), 1);
        frmDifficultyMenu& age = windows.AgeGroup();
        ASSERT_TRUE(age.Visible()) << "no DialogMode.txt yet";
        EXPECT_FALSE(windows.Prompt().Visible());
        EXPECT_EQ(m_gamesStarted, 0);
        EXPECT_EQ(age.AgeGroup().Selected(), "") << "none chosen at first";

        // With no option chosen, OK still sets "Normal". OK writes DialogMode.txt as "On" and
        // DifficultyLevel.txt with a CRLF ending, then starts the game once.
        if (*c.option != '\0') Choose(age, age.AgeGroup(), c.option);
        Press(age, 1);
        EXPECT_EQ(g_strDifficulty, c.difficulty);
        EXPECT_EQ(UserFile("DialogMode.txt"), "On\r\n");
        EXPECT_FALSE(age.Visible());
        EXPECT_EQ(m_gamesStarted, 1) << "play again, now past the question";
        EXPECT_EQ(UserFile("DifficultyLevel.txt"), std::string(c.difficulty) + "\r\n");
    }
}

TEST_F(DialogsTest, AgeGroupCloseDoesWhatOkDoes) {
    StartWindows& windows = Windows();
    // The prompt's click handler is called directly, without going through the mouse.
    windows.Prompt().btnNormal_Click();
    Choose(windows.AgeGroup(), windows.AgeGroup().AgeGroup(), "optEasy");
    PressClose(windows.AgeGroup());
    EXPECT_EQ(g_strDifficulty, "Easy");
    EXPECT_TRUE(DialogModeExists());
    EXPECT_EQ(m_gamesStarted, 1);
}

TEST_F(DialogsTest, SafeModeOkWritesSafeOnlyWhenSafeModeIsChosen) {
    // Although GameMode.txt under the app path says Normal, the dialog opens with optSafe
    // selected.
    WriteSingleLine(g_strAppPath + "\\GameMode.txt", "Normal");
    StartWindows& windows = Windows();
    frmSafeMode& safe = windows.SafeMode();
    EXPECT_EQ(safe.GameMode().Selected(), "optSafe") << "preselected";

    windows.OpenDialog(safe);
    Choose(safe, safe.GameMode(), "optNormal");
    // OK with Normal Mode clears g_bSafeMode, writes "Normal" with CRLF and shows the prompt
    // again.
    Press(safe, 1);
    EXPECT_FALSE(g_bSafeMode);
    EXPECT_EQ(UserFile("GameMode.txt"), "Normal\r\n");
    EXPECT_FALSE(safe.Visible());
    EXPECT_TRUE(windows.Prompt().Visible());

    // The prompt is hidden first so that its later visibility shows that close brought it back.
    windows.Prompt().Hide();
    windows.OpenDialog(safe);
    Choose(safe, safe.GameMode(), "optSafe");
    PressClose(safe);
    EXPECT_TRUE(g_bSafeMode);
    EXPECT_EQ(UserFile("GameMode.txt"), "Safe\r\n");
    EXPECT_TRUE(windows.Prompt().Visible());
}

// Windows(true) builds the headless windows, whose dialogs answer at once. Safe mode takes its
// preselected answer and the age group the given easy. The printed lines follow the order in which
// the dialogs were asked.
TEST_F(DialogsTest, HeadlessDialogsAnswerAtOnceAndSayWhat) {
    ASSERT_TRUE(m_answers.Add("agegroup=easy"));
    StartWindows& windows = Windows(true);
    windows.OpenDialog(windows.SafeMode());
    EXPECT_TRUE(g_bSafeMode) << "the preselected safe mode";
    EXPECT_FALSE(windows.SafeMode().Visible());
    EXPECT_TRUE(windows.Prompt().Visible());

    windows.Prompt().btnNormal_Click();
    EXPECT_EQ(m_gamesStarted, 1);
    EXPECT_EQ(UserFile("DifficultyLevel.txt"), "Easy\r\n");
    EXPECT_EQ(m_printed, (std::vector<std::string>{"answer safemode=safe (preselected)",
                                                   "answer agegroup=easy"}));
}

// Declining safe mode headlessly clears the flag and writes no GameMode.txt, unlike the windowed
// OK, which writes Normal.
TEST_F(DialogsTest, HeadlessSafeModeCanBeDeclined) {
    ASSERT_TRUE(m_answers.Add("safemode=normal"));
    StartWindows& windows = Windows(true);
    windows.OpenDialog(windows.SafeMode());
    EXPECT_FALSE(g_bSafeMode);
    EXPECT_FALSE(UserFileExists("GameMode.txt"));
    EXPECT_EQ(m_printed, (std::vector<std::string>{"answer safemode=normal"}));
}

// Button 3 only beeps and leaves the window at 411×484, shown and not minimised. Button 2
// minimises it without another beep.
TEST_F(DialogsTest, TitleButtonsMinimiseBeepAndNeverResize) {
    StartWindows& windows = Windows();
    frmOptionsMenu& options = windows.Options();
    windows.OpenDialog(options);
    kiv::HeadlessWindow& window = WindowOf(options);
    Press(options, 3);
    EXPECT_EQ(m_system.Beeps(), 1);
    EXPECT_EQ(window.Width(), 411);
    EXPECT_EQ(window.Height(), 484);
    EXPECT_TRUE(options.Visible());
    EXPECT_FALSE(window.IsMinimized());

    Press(options, 2);
    EXPECT_TRUE(window.IsMinimized());
    EXPECT_EQ(m_system.Beeps(), 1);
}

// Moving onto OK hides picture 1, shows the lit picture 2 and presents once. Moving straight to
// maximise puts OK back and lights 6. A label does not count as background, so 6 stays lit until
// the pointer reaches the background. A move that changes nothing presents nothing.
TEST_F(DialogsTest, ButtonsLightUpUnderThePointerAndActOnEitherPicture) {
    StartWindows& windows = Windows();
    frmSafeMode& safe = windows.SafeMode();
    windows.OpenDialog(safe);
    kiv::PictureButtons& pictures = safe.Pictures();
    const int before = WindowOf(safe).PresentCount();

    safe.MouseMove(100, 360);  // on OK
    EXPECT_FALSE(pictures.At(1).visible);
    EXPECT_TRUE(pictures.At(2).visible);
    EXPECT_EQ(WindowOf(safe).PresentCount(), before + 1) << "shown again";
    safe.MouseMove(pictures.At(5).x + 3, 12);  // straight onto maximise
    EXPECT_TRUE(pictures.At(1).visible);
    EXPECT_TRUE(pictures.At(6).visible);
    safe.MouseMove(60, 60);  // on the label: not the background
    EXPECT_TRUE(pictures.At(6).visible);
    safe.MouseMove(20, 440);  // the background
    EXPECT_TRUE(pictures.At(5).visible);
    EXPECT_FALSE(pictures.At(6).visible);
    const int after = WindowOf(safe).PresentCount();
    safe.MouseMove(21, 440);
    EXPECT_EQ(WindowOf(safe).PresentCount(), after) << "nothing changed, nothing drawn";

    safe.MouseMove(100, 360);
    // The offset (263,87) from the lit picture, which sits one pixel right and down, lands on a
    // point the normal picture does not cover.
    safe.MouseDown(pictures.At(2).x + 263, pictures.At(2).y + 87);  // only the lit picture
    EXPECT_FALSE(safe.Visible()) << "the highlighted picture acts as OK";
}

// A hidden dialog ignores the press, so the prompt stays hidden. A disabled dialog stays open and
// leaves g_bSafeMode false.
TEST_F(DialogsTest, HiddenOrDisabledDialogsTakeNoInput) {
    StartWindows& windows = Windows();
    frmSafeMode& safe = windows.SafeMode();
    Press(safe, 1);
    EXPECT_FALSE(windows.Prompt().Visible()) << "hidden: nothing happened";
    windows.OpenDialog(safe);
    safe.SetEnabled(false);
    Press(safe, 1);
    EXPECT_TRUE(safe.Visible());
    EXPECT_FALSE(g_bSafeMode);
}

// Only one link is highlighted at a time, shown by underline and italic; moving to the background
// clears it. Clicking the mail link opens nothing, while the web link's address is handed to the
// system once.
TEST_F(DialogsTest, OptionsLinksHighlightOneAtATimeAndOnlyTheWebOneOpens) {
    StartWindows& windows = Windows();
    frmOptionsMenu& options = windows.Options();
    windows.OpenDialog(options);
    const kiv::LinkLabel& web = options.Links()[0];
    const kiv::LinkLabel& mail = options.Links()[1];

    options.MouseMove(web.Text().X() + 5, web.Text().Y() + 5);
    EXPECT_TRUE(web.Highlighted());
    EXPECT_TRUE(web.Text().Font().underline && web.Text().Font().italic);
    options.MouseMove(mail.Text().X() + 5, mail.Text().Y() + 5);
    EXPECT_TRUE(mail.Highlighted());
    EXPECT_FALSE(web.Highlighted());
    EXPECT_FALSE(web.Text().Font().underline || web.Text().Font().italic);
    options.MouseMove(10, 140);  // the background
    EXPECT_FALSE(mail.Highlighted());

    options.MouseDown(mail.Text().X() + 5, mail.Text().Y() + 5);
    EXPECT_TRUE(m_system.OpenedUrls().empty()) << "the options' mail label only highlights";
    options.MouseDown(web.Text().X() + 5, web.Text().Y() + 5);
    EXPECT_EQ(m_system.OpenedUrls(), (std::vector<std::string>{"https://kivdoctor.example"}));
}

}  // namespace
