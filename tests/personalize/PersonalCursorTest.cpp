// The whole way from the parent's photo to the child's face in the game, headless on the
// sample game: the prompt's personalise button, a photo chosen through the in-app chooser,
// the face outlined, the figure saved, stage 4 turning the personal cursor on, the prompt
// saving it on play; then a new run of the real program reads the setting and the saved
// figure, and its last frame shows the face where the person cursor follows the mouse.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "PixelAssert.h"
#include "core/Program.h"
#include "flow/IntelliTester.h"
#include "personalize/PhotoWizard.h"
#include "platform/Bitmap.h"
#include "platform/Shutdown.h"
#include "ui/FileChooser.h"
#include "ui/KivDoctorPrompt.h"
#include "ui/ScopedEnvironment.h"
#include "ui/StartWindowsFixture.h"
#include "ui/frmDone.h"
#include "ui/frmEditDoctorCursor.h"
#include "ui/frmPartitionPicture.h"
#include "ui/frmSelectPicture.h"

namespace {

namespace fs = std::filesystem;

const std::string kSample = std::string(KIV_SOURCE_DIR) + "/data";
constexpr std::uint32_t kBlue = kiv::RgbColor(0, 0, 255);
constexpr std::uint32_t kGreen = kiv::RgbColor(0, 160, 0);

class PersonalCursorTest : public StartWindowsFixture {
protected:
    void SetUp() override {
        StartWindowsFixture::SetUp();
        g_strAppPath = kSample;
        kiv::InstallFolder(std::make_unique<kiv::ProgramFolder>(kSample, m_user.string()));
        m_env.Set("HOME", (m_base / "home").string());
        m_env.Set("XDG_CONFIG_HOME", (m_base / "home" / ".config").string());
    }
    void TearDown() override {
        kiv::ClearShutdownRequest();
        SetTesterSwitch(TesterMode::Off, "");
        StartWindowsFixture::TearDown();
    }

    // A press as the event loop delivers it.
    void Click(kiv::Form& form, int x, int y) {
        ASSERT_TRUE(form.Visible()) << form.Title();
        kiv::InputEvent press{kiv::InputEvent::Kind::MouseDown, x, y, kiv::MouseButton::Left};
        press.windowId = form.PlatformWindow()->Id();
        Windows().HandleInput(press);
    }
    void ClickButton(kiv::Form& form, int button) {
        const kiv::Picture& picture = form.Pictures().At(2 * button - 1);
        Click(form, picture.x + picture.image.Width() / 2, picture.y + picture.image.Height() / 2);
    }
    void ClickRow(kiv::FileChooser& chooser, const std::string& name) {
        for (int row = 0; row < int(chooser.Entries().size()); ++row) {
            if (chooser.Entries()[row].name != name) continue;
            const kiv::Box box = chooser.RowBox(row);
            Click(chooser, box.x + 40, box.y + 5);
            return;
        }
        FAIL() << name << " is not listed in " << chooser.CurrentFolder();
    }

    ScopedEnvironment m_env;
};

TEST_F(PersonalCursorTest, TheChildsFaceFollowsTheMouseInTheGame) {
    // The parent's photo: a blue square "face" on green, in a folder of Pictures.
    kiv::Bitmap photo(120, 90, kGreen);
    for (int y = 20; y < 60; ++y)
        for (int x = 40; x < 80; ++x) photo.SetPixel(x, y, kBlue);
    const fs::path holiday = m_base / "home" / "Pictures" / "holiday";
    fs::create_directories(holiday);
    ASSERT_TRUE(kiv::SaveBmpFile(photo, holiday / "child.bmp"));

    // The sample's own figure has no blue where the face will be, so the frame below can
    // only show the wizard's.
    std::optional<kiv::Bitmap> shipped =
        kiv::LoadPictureFile(kSample + "/Info/GlobalReferences/images/person/doctor.bmp");
    ASSERT_TRUE(shipped);
    EXPECT_FALSE(ColorNear(shipped->GetPixel(32, 16), kBlue, 40, true));

    ASSERT_TRUE(m_answers.Add("agegroup=easy"));
    StartWindows& windows = Windows(true);
    ASSERT_TRUE(windows.Start());
    KivDoctorPrompt& prompt = windows.Prompt();
    ClickButton(prompt, 2);

    frmSelectPicture& stage1 = windows.SelectPicture();
    ClickButton(stage1, frmSelectPicture::kSelect);
    kiv::FileChooser& chooser = stage1.Chooser();
    EXPECT_EQ(chooser.CurrentFolder(), (m_base / "home" / "Pictures").string());
    ClickRow(chooser, "holiday");
    ClickRow(chooser, "child.bmp");
    ClickButton(chooser, chooser.OpenButton());
    EXPECT_EQ(windows.Wizard().Choice().PicturePath(), (holiday / "child.bmp").string());
    ClickButton(stage1, frmSelectPicture::kNext);

    frmPartitionPicture& stage2 = windows.PartitionPicture();
    const FaceOutline& outline = windows.Wizard().Outline();
    for (auto [x, y] : std::vector<std::pair<int, int>>{{40, 20}, {80, 20}, {80, 60}, {40, 60}})
        Click(stage2, outline.PhotoLeft() + x, outline.PhotoTop() + y);
    ASSERT_EQ(outline.PointCount(), 4);
    ClickButton(stage2, frmPartitionPicture::kNext);

    frmEditDoctorCursor& stage3 = windows.EditDoctorCursor();
    EXPECT_EQ(windows.Wizard().Composite().Canvas().GetPixel(16, 0), kBlue);
    ClickButton(stage3, frmEditDoctorCursor::kNext);
    ClickButton(windows.Done(), 1);
    EXPECT_TRUE(g_bPhotoOn);
    ASSERT_TRUE(prompt.Visible());

    // Play: the age group is answered, the settings saved, the game handed over.
    ClickButton(prompt, 1);
    EXPECT_EQ(m_gamesStarted, 1);
    EXPECT_EQ(UserFile("Personalize.txt"), "On\r\n");
    m_windows.reset();

    // A new run of the program: the mouse moves to (400, 300) two ticks in.
    const std::string moves = (m_base / "moves.txt").string();
    Put(moves, "B\nmm\nmm\n2\n400\n300\nE\n");
    const std::string shot = (m_base / "shot.png").string();
    std::vector<std::string> args = {"kivdoctor",     "--data",     kSample,    "--user-dir",
                                     m_user.string(), "--headless", "--start",  "--tester",
                                     "play",          moves,        "--frames", "40",
                                     "--screenshot",  shot};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    ASSERT_EQ(RunProgram(static_cast<int>(argv.size()), argv.data()), 0);

    // The figure's top-left at (400 - 82, 300 - 50); the 32 × 32 face at (16, 0) in it.
    std::optional<kiv::Bitmap> frame = kiv::LoadPictureFile(shot);
    ASSERT_TRUE(frame);
    const int left = 400 - 82 + 16, top = 300 - 50;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {16, 16}, {30, 30}})
        EXPECT_TRUE(ColorNear(frame->GetPixel(left + x, top + y), kBlue, 8, true))
            << "face pixel (" << x << ", " << y << ")";
    // Just outside the face: not the face.
    EXPECT_FALSE(ColorNear(frame->GetPixel(left - 4, top + 16), kBlue, 8, true));
    EXPECT_FALSE(ColorNear(frame->GetPixel(left + 16, top - 4), kBlue, 8, true));
}

}  // namespace
