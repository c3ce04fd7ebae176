// The photo wizard's four windows on the headless window system, driven by mouse events
// through the start-up windows' input routing: their captions, texts and parts, the photo
// chosen through the in-app chooser, points placed and scrolled on stage 2, the head nudged
// on stage 3, and stage 4 turning the personal cursor on; every refused step shows its
// message in its window.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "StartWindowsFixture.h"
#include "core/Globals.h"
#include "personalize/PhotoWizard.h"
#include "platform/Bitmap.h"
#include "ui/FileChooser.h"
#include "ui/KivDoctorPrompt.h"
#include "ui/ScopedEnvironment.h"
#include "ui/frmDone.h"
#include "ui/frmEditDoctorCursor.h"
#include "ui/frmOptionsMenu.h"
#include "ui/frmPartitionPicture.h"
#include "ui/frmSelectPicture.h"

namespace {

namespace fs = std::filesystem;
using kiv::RgbColor;

// Colours the windows and test pictures are checked against: every stage's background must be
// kBlack and every label's text kYellow; kRed is what stage 2 draws outline dots and segments in.
constexpr std::uint32_t kBlack = RgbColor(0, 0, 0);
constexpr std::uint32_t kYellow = RgbColor(255, 255, 192);
constexpr std::uint32_t kRed = RgbColor(255, 0, 0);
constexpr std::uint32_t kNavy = RgbColor(0, 0, 128);
constexpr std::uint32_t kBlue = RgbColor(0, 0, 255);
constexpr std::uint32_t kGreen = RgbColor(0, 160, 0);
// Not a colour: the pixels of a block differ.
constexpr std::uint32_t kMixed = 0xFF000000;

// A photo with a blue square "face" from (20, 10) to (44, 34) on green.
kiv::Bitmap FacePhoto(int width = 64, int height = 48) {
    // Green everywhere, then blue over columns 20 to 43 and rows 10 to 33, so at the default 64 ×
    // 48 the square lies wholly inside; ToStage3 clicks (20, 10), (44, 10), (44, 34), (20, 34),
    // the square's corners with the right and bottom ones one pixel past its last blue column and
    // row.
    kiv::Bitmap photo(width, height, kGreen);
    for (int y = 10; y < 34; ++y)
        for (int x = 20; x < 44; ++x) photo.SetPixel(x, y, kBlue);
    return photo;
}

// Every pixel its own colour.
kiv::Bitmap Gradient(int width, int height) {
    // Red follows the column and green the row, with blue (x + y) / 8, so a read that lands a row
    // or column off gets a different colour; (10, 20), for example, gets blue 30 / 8 = 3.
    kiv::Bitmap photo(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) photo.SetPixel(x, y, RgbColor(x, y, (x + y) / 8));
    return photo;
}

// Builds on StartWindowsFixture with a home folder holding Pictures, the suit picture the wizard
// puts the head on, and the prompt shown, so each test starts at the prompt, whose button 2 opens
// stage 1.
class PhotoWizardWindowsTest : public StartWindowsFixture {
protected:
    void SetUp() override {
        // The base SetUp runs first because m_base and m_data come from it.
        StartWindowsFixture::SetUp();
        m_pictures = m_base / "home" / "Pictures";
        fs::create_directories(m_pictures);
        // HOME points at the test's own folder, which is why the chooser opens in m_pictures, as
        // the stage 1 test checks.
        m_env.Set("HOME", (m_base / "home").string());
        m_env.Set("XDG_CONFIG_HOME", (m_base / "home" / ".config").string());
        // A plain navy 64 × 96 suit; stage 3's figure is 64 × 128 with the suit from row 32, so 32
        // + 96 fills it to the bottom row.
        kiv::Bitmap suit(64, 96, kNavy);
        const fs::path suitFile = m_data / "Info/GlobalReferences/images/person/doctorsuit.bmp";
        fs::create_directories(suitFile.parent_path());
        // An ASSERT in SetUp ends the setup, and gtest then skips the test body.
        ASSERT_TRUE(kiv::SaveBmpFile(suit, suitFile));
        // Rescanned only once the suit file has been written.
        kiv::Folder().Rescan();
        // Every test begins from the prompt being visible, which is also why each stage starts
        // hidden.
        Windows().Prompt().Show();
    }

    // EXPECT rather than ASSERT because the helper returns a value; the returned full path is what
    // Choice().PicturePath() is compared with.
    std::string PutPhoto(const std::string& name, const kiv::Bitmap& photo) {
        EXPECT_TRUE(kiv::SaveBmpFile(photo, m_pictures / name));
        return (m_pictures / name).string();
    }

    // Input routed as the event loop does it, to the window under the pointer.
    void Send(kiv::Form& form, kiv::InputEvent event) {
        // Coordinates are the window's own; the id makes HandleInput deliver the event to this
        // form.
        event.windowId = form.PlatformWindow()->Id();
        Windows().HandleInput(event);
    }
    void Click(kiv::Form& form, int x, int y) {
        // Only a press is sent, with no release, and that is all a button or a photo point needs
        // here.
        Send(form, {kiv::InputEvent::Kind::MouseDown, x, y, kiv::MouseButton::Left});
    }
    // Presses at `from`, moves with the button held through `to`, lets go there.
    void Drag(kiv::Form& form, std::pair<int, int> from, std::pair<int, int> to) {
        using Kind = kiv::InputEvent::Kind;
        // The move goes straight to `to` in one event, so anything that follows the pointer sees
        // only that one jump.
        Send(form, {Kind::MouseDown, from.first, from.second, kiv::MouseButton::Left});
        Send(form, {Kind::MouseMove, to.first, to.second, kiv::MouseButton::Left});
        Send(form, {Kind::MouseUp, to.first, to.second, kiv::MouseButton::Left});
    }
    void TurnWheel(kiv::Form& form, int dx, int dy) {
        // No position is set on a wheel event; a negative wheelY scrolls down, as TurnWheel(stage,
        // 0, -1) raising the vertical bar shows.
        kiv::InputEvent wheel{kiv::InputEvent::Kind::Wheel};
        wheel.wheelX = dx;
        wheel.wheelY = dy;
        Send(form, wheel);
    }
    void ClickButton(kiv::Form& form, int button) {
        // Each button owns two entries in Pictures, and button n is drawn by entry 2n - 1; button
        // 2, for example, is entry 3, clicked at its centre.
        const kiv::Picture& picture = form.Pictures().At(2 * button - 1);
        Click(form, picture.x + picture.image.Width() / 2, picture.y + picture.image.Height() / 2);
    }
    // Close is the third title button: on stage 1, with three buttons of its own, the title
    // buttons start at 4, close is 6 and its picture is entry 11.
    void ClickClose(kiv::Form& form) { ClickButton(form, form.FirstTitleButton() + 2); }

    // Select, the file's row in the chooser (which starts in Pictures), Open.
    void ChooseThroughChooser(const std::string& name) {
        ClickButton(Stage1(), frmSelectPicture::kSelect);
        kiv::FileChooser& chooser = Stage1().Chooser();
        ASSERT_TRUE(chooser.Visible());
        // The row is found by its file name and clicked 40 pixels in and 5 down inside its box,
        // which selects it before Open is pressed.
        for (int row = 0; row < int(chooser.Entries().size()); ++row) {
            if (chooser.Entries()[row].name != name) continue;
            const kiv::Box box = chooser.RowBox(row);
            Click(chooser, box.x + 40, box.y + 5);
            ClickButton(chooser, chooser.OpenButton());
            return;
        }
        // FAIL returns only from this helper, so the caller goes on and its own checks report what
        // follows.
        FAIL() << name << " is not listed";
    }

    // From the prompt to stage 2 with the photo.
    void ToStage2(const std::string& name) {
        // The prompt's button 2 is the way into the wizard, and it hides the prompt.
        ClickButton(Windows().Prompt(), 2);
        ChooseThroughChooser(name);
        ClickButton(Stage1(), frmSelectPicture::kNext);
        ASSERT_TRUE(Stage2().Visible());
    }
    // Clicks the photo pixels of stage 2 (the photo not scrolled).
    void ClickPoints(const std::vector<std::pair<int, int>>& points) {
        // PhotoLeft and PhotoTop are where the photo's origin is in the window, so x and y here
        // are photo pixels.
        const FaceOutline& outline = Windows().Wizard().Outline();
        for (auto [x, y] : points) Click(Stage2(), outline.PhotoLeft() + x, outline.PhotoTop() + y);
    }
    void ToStage3() {
        // The face photo is small enough that stage 2 does not scroll, so the four clicks land on
        // the square's corners.
        PutPhoto("face.bmp", FacePhoto());
        ToStage2("face.bmp");
        ClickPoints({{20, 10}, {44, 10}, {44, 34}, {20, 34}});
        ClickButton(Stage2(), frmPartitionPicture::kNext);
        ASSERT_TRUE(Stage3().Visible());
    }

    frmSelectPicture& Stage1() { return Windows().SelectPicture(); }
    frmPartitionPicture& Stage2() { return Windows().PartitionPicture(); }
    frmEditDoctorCursor& Stage3() { return Windows().EditDoctorCursor(); }
    frmDone& Stage4() { return Windows().Done(); }
    // The picture the headless window last presented, which is what the pixel checks read.
    const kiv::Bitmap& Shown(kiv::Form& form) { return WindowOf(form).Presented(); }

    // Holds HOME and XDG_CONFIG_HOME as set in SetUp.
    ScopedEnvironment m_env;
    fs::path m_pictures;
};

TEST_F(PhotoWizardWindowsTest, StagesHaveTheirCaptionsSizesTextsAndButtons) {
    const struct {
        kiv::Form* form;
        const char* caption;
        int width, height;
        const char* heading;
        int buttons;  // before the title buttons
    } stages[] = {
        {&Stage1(), "Personalize Kiv Doctor", 411, 556, "Stage 1 of 4", 3},
        {&Stage2(), "Draw Points Around the Face", 795, 620, " Stage 2 of 4", 4},
        {&Stage3(), "Move the Head Onto the Doctor's Suit", 411, 556, "Stage 3 of 4", 6},
        {&Stage4(), "Thank You!", 411, 440, "Stage 4 of 4", 1},
    };
    // SCOPED_TRACE names the stage in any failure inside the loop.
    for (const auto& s : stages) {
        SCOPED_TRACE(s.caption);
        EXPECT_EQ(s.form->Title(), s.caption);
        EXPECT_EQ(WindowOf(*s.form).Width(), s.width);
        EXPECT_EQ(WindowOf(*s.form).Height(), s.height);
        EXPECT_EQ(s.form->Background(), kBlack);
        const kiv::Label* heading = s.form->FindLabel("lblHeading");
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->Text(), s.heading);
        EXPECT_EQ(heading->Font().family, "Arial Black");
        EXPECT_EQ(heading->Font().points, 20.25);
        EXPECT_TRUE(heading->Font().bold);
        for (const kiv::Label& label : s.form->Labels()) EXPECT_EQ(label.Color(), kYellow);
        // The title buttons are numbered right after the stage's own buttons.
        EXPECT_EQ(s.form->FirstTitleButton(), s.buttons + 1);
        // Entry 2 × (buttons + 3) - 1 is the close button's picture; for stage 4, with one button,
        // that is entry 7, and for a 411-wide window it sits at x 370.
        const kiv::Picture& close = s.form->Pictures().At(2 * (s.buttons + 3) - 1);
        EXPECT_EQ(close.x, s.width - 41);
        EXPECT_EQ(close.y, 9);
        // All four are hidden because only the prompt was shown in SetUp.
        EXPECT_FALSE(s.form->Visible());
    }

    EXPECT_EQ(Stage1().FindLabel("lblText")->Text(), "Select a Picture");
    EXPECT_EQ(Stage2().FindLabel("lblText")->Text(),
              "    Locate the face in the picture and click around the edges to form an "
              "outline. ");
    EXPECT_EQ(Stage3().FindLabel("lblText")->Text(),
              "Move the face so that it aligns with the doctor's coat. ");
    for (const char* name : {"lblDone", "lblRemember"}) {
        const kiv::Label* text = Stage4().FindLabel(name);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->Centred());
        EXPECT_EQ(text->Font().family, "Arial");
        EXPECT_EQ(text->Font().points, 14.25);
    }
    EXPECT_EQ(Stage4().FindLabel("lblDone")->Text(), "You are done!");
    EXPECT_EQ(Stage4().FindLabel("lblRemember")->Text(),
              "Remember, you can always turn off the photo-personalization feature in the "
              "\"Game Options\" menu. ");

    // Stage 1: select at the top, back bottom left, next bottom right; stage 2's buttons
    // in a row at the top, next at the right.
    const kiv::PictureButtons& one = Stage1().Pictures();
    // Select's picture sits above the preview; Back and Next share a row, Back to the left, and
    // that row lies more than 120 below the preview's top, that is, below the 160 × 120 preview.
    EXPECT_LT(one.At(1).y, frmSelectPicture::kPreviewY);
    EXPECT_LT(one.At(3).x, one.At(5).x);
    EXPECT_EQ(one.At(3).y, one.At(5).y);
    EXPECT_GT(one.At(3).y, frmSelectPicture::kPreviewY + 120);
    const kiv::PictureButtons& two = Stage2().Pictures();
    // All four of stage 2's buttons share the first one's y and end above the text rows, so they
    // never cover the photo.
    for (int button = 1; button <= 4; ++button) {
        EXPECT_EQ(two.At(2 * button - 1).y, two.At(1).y);
        EXPECT_LT(two.At(2 * button - 1).y + two.At(2 * button - 1).image.Height(),
                  frmPartitionPicture::kTextRowsHeight);
    }
    // Next ends 8 pixels short of the 795-wide window's right edge.
    EXPECT_EQ(two.At(7).x + two.At(7).image.Width(), 795 - 8);
}

TEST_F(PhotoWizardWindowsTest, Stage1ChoosesThePhotoAndRefusesBadInput) {
    const std::string good = PutPhoto("child.bmp", Gradient(200, 150));
    // A .jpg whose bytes are plain text, to be refused as unreadable.
    Put(m_pictures / "broken.jpg", "not a picture at all");
    KivDoctorPrompt& prompt = Windows().Prompt();
    ClickButton(prompt, 2);
    ASSERT_TRUE(Stage1().Visible());
    EXPECT_FALSE(prompt.Visible());

    // Next with no picture is refused, and the message shows both in Message() and in lblMessage.
    ClickButton(Stage1(), frmSelectPicture::kNext);
    EXPECT_EQ(Stage1().Message(), "Please select a picture first.");
    EXPECT_EQ(Stage1().FindLabel("lblMessage")->Text(), "Please select a picture first.");
    EXPECT_TRUE(Stage1().Visible());
    EXPECT_FALSE(Stage2().Visible());

    // The chooser over stage 1, which waits; a cancel changes nothing.
    ClickButton(Stage1(), frmSelectPicture::kSelect);
    kiv::FileChooser& chooser = Stage1().Chooser();
    EXPECT_TRUE(chooser.Visible());
    // The chooser opens at stage 1's left edge and disables stage 1 until it closes.
    EXPECT_EQ(chooser.Left(), Stage1().Left());
    EXPECT_EQ(chooser.CurrentFolder(), m_pictures.string());
    EXPECT_FALSE(Stage1().Enabled());
    // Cancelling re-enables stage 1 and leaves no picture chosen.
    ClickButton(chooser, chooser.CancelButton());
    EXPECT_FALSE(chooser.Visible());
    EXPECT_TRUE(Stage1().Enabled());
    EXPECT_FALSE(Windows().Wizard().Choice().HasPicture());

    ChooseThroughChooser("broken.jpg");
    EXPECT_EQ(Stage1().Message(),
              "This picture cannot be read. Please choose a JPEG, BMP or GIF picture.");
    EXPECT_FALSE(Windows().Wizard().Choice().HasPicture());

    // A good choice clears the earlier refusal message.
    ChooseThroughChooser("child.bmp");
    EXPECT_EQ(Stage1().Message(), "");
    EXPECT_EQ(Windows().Wizard().Choice().PicturePath(), good);
    // The preview, stretched to 160 × 120, in its place.
    const kiv::Bitmap& preview = Windows().Wizard().Choice().Preview();
    // The first pixel, the centre and the last pixel of the 160 × 120 preview, read back from the
    // window at its offset.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {80, 60}, {159, 119}})
        EXPECT_EQ(Shown(Stage1()).GetPixel(frmSelectPicture::kPreviewX + x,
                                           frmSelectPicture::kPreviewY + y),
                  preview.GetPixel(x, y));

    // A bad file after a good one keeps the good one.
    ChooseThroughChooser("broken.jpg");
    EXPECT_EQ(Windows().Wizard().Choice().PicturePath(), good);

    // Back hides stage 1 and shows the prompt again.
    ClickButton(Stage1(), frmSelectPicture::kBack);
    EXPECT_FALSE(Stage1().Visible());
    EXPECT_TRUE(prompt.Visible());

    ClickButton(prompt, 2);
    EXPECT_EQ(Stage1().Message(), "") << "a new visit starts without the old message";
    // Closing hides stage 1 and leaves it disabled, and the prompt comes back.
    ClickClose(Stage1());
    EXPECT_FALSE(Stage1().Visible());
    EXPECT_FALSE(Stage1().Enabled());
    EXPECT_TRUE(prompt.Visible());
}

TEST_F(PhotoWizardWindowsTest, Stage2PlacesPointsOnThePhotoWhileScrolled) {
    const kiv::Bitmap photo = Gradient(1000, 800);
    PutPhoto("big.bmp", photo);
    ToStage2("big.bmp");
    frmPartitionPicture& stage = Stage2();
    // Centred on a 1024 × 768 screen: (1024 - 795) / 2 = 114 and (768 - 620) / 2 = 74.
    EXPECT_EQ(stage.Left(), (1024 - 795) / 2);
    EXPECT_EQ(stage.Top(), (768 - 620) / 2);
    const FaceOutline& outline = Windows().Wizard().Outline();
    EXPECT_EQ(outline.PhotoLeft(), 0);
    // The photo starts below the text rows; since window row 400 shows photo row 275, PhotoTop is
    // 125 and kTextRowsHeight is 108.
    EXPECT_EQ(outline.PhotoTop(), 17 + frmPartitionPicture::kTextRowsHeight);
    // (1000 + 17 - 795) / 20 and (800 + 17 + 108 - 620) / 20, rounded.
    EXPECT_TRUE(stage.HorizontalBar().Enabled());
    EXPECT_EQ(stage.HorizontalBar().Max(), 11);
    EXPECT_EQ(stage.VerticalBar().Max(), 15);
    // With no scroll, window (300, 400) shows photo (300, 400 - 125).
    EXPECT_EQ(Shown(stage).GetPixel(300, 400), photo.GetPixel(300, 400 - 125));

    // Next with no outline is refused, and the window stays on stage 2.
    ClickButton(stage, frmPartitionPicture::kNext);
    EXPECT_EQ(stage.Message(), "Please click around the face to draw its outline first.");
    EXPECT_FALSE(Stage3().Visible());

    // Window (100, 200) is photo (100, 200 - 125) = (100, 75), stored scaled by 15 as (1500,
    // 1125).
    Click(stage, 100, 200);
    ASSERT_EQ(outline.PointCount(), 1);
    EXPECT_EQ(outline.Lines()[0].m_nTrueX1, 100 * 15);
    EXPECT_EQ(outline.Lines()[0].m_nTrueY1, 75 * 15);
    // (101, 201) is inside the dot drawn at (100, 200).
    EXPECT_EQ(Shown(stage).GetPixel(101, 201), kRed) << "the dot, 2 pixels wide";
    EXPECT_EQ(stage.Message(), "");

    // One step right: the photo 20 pixels left; a press lands 20 pixels further on it.
    const kiv::Box right = stage.HorizontalBar().EndArrow();
    // One arrow step is 20 pixels, so the photo shifts to -20 and window (300, 400) now shows
    // photo (320, 275).
    Click(stage, right.x + 3, right.y + 3);
    EXPECT_EQ(stage.HorizontalBar().Value(), 1);
    EXPECT_EQ(outline.PhotoLeft(), -20);
    EXPECT_EQ(Shown(stage).GetPixel(300, 400), photo.GetPixel(320, 275));
    EXPECT_EQ(outline.Lines()[0].m_OnScreen.x1, 80) << "the outline moves with the photo";
    // The same window point is now photo x 100 + 20 = 120, stored as 1800.
    Click(stage, 100, 200);
    ASSERT_EQ(outline.PointCount(), 2);
    EXPECT_EQ(outline.Lines()[1].m_nTrueX1, 120 * 15);
    // The segment runs on row 200 from the first point, now at x 80, to the second at x 100, so it
    // covers (90, 200).
    EXPECT_EQ(Shown(stage).GetPixel(90, 200), kRed) << "the segment between the two";
    const kiv::Box down = stage.VerticalBar().EndArrow();
    // One step down moves the photo up 20, to PhotoTop 105.
    Click(stage, down.x + 3, down.y + 3);
    EXPECT_EQ(outline.PhotoTop(), 125 - 20);
    const kiv::Box left = stage.HorizontalBar().StartArrow();
    // Back to PhotoLeft 0, the first point shows at x 100 and at y 75 + 105 = 180, while its
    // stored values never change.
    Click(stage, left.x + 3, left.y + 3);
    EXPECT_EQ(outline.Lines()[0].m_OnScreen.x1, 100);
    EXPECT_EQ(outline.Lines()[0].m_OnScreen.y1, 180);
    EXPECT_EQ(outline.Lines()[0].m_nTrueX1, 100 * 15) << "the points stay on the photo";

    // Presses on the text rows or the bars' corner place nothing.
    Click(stage, 700, 50);
    Click(stage, 790, 610);
    EXPECT_EQ(outline.PointCount(), 2);

    ClickButton(stage, frmPartitionPicture::kUndo);
    EXPECT_EQ(outline.PointCount(), 0) << "undo with two points takes both";
    // With three points, undo takes only the last one.
    ClickPoints({{10, 10}, {60, 10}, {60, 60}});
    ClickButton(stage, frmPartitionPicture::kUndo);
    EXPECT_EQ(outline.PointCount(), 2);
    ClickButton(stage, frmPartitionPicture::kReset);
    EXPECT_EQ(outline.PointCount(), 0);

    // The hundredth point is refused with a message.
    for (int i = 0; i < 100; ++i) ClickPoints({{10 + i * 7, 100 + (i % 2) * 50}});
    EXPECT_EQ(outline.PointCount(), 99);
    EXPECT_EQ(stage.Message(),
              "The outline has all the points it can hold. Undo a point or press Next.");
    // Undo drops to 98 points and clears the refusal message.
    ClickButton(stage, frmPartitionPicture::kUndo);
    EXPECT_EQ(stage.Message(), "");

    // Previous keeps the outline; stage 1's next starts it over.
    ClickButton(stage, frmPartitionPicture::kPrevious);
    EXPECT_FALSE(stage.Visible());
    EXPECT_TRUE(Stage1().Visible());
    EXPECT_TRUE(Stage1().Enabled());
    EXPECT_EQ(outline.PointCount(), 98);
    ClickButton(Stage1(), frmSelectPicture::kNext);
    EXPECT_TRUE(stage.Visible());
    EXPECT_EQ(outline.PointCount(), 0);
    EXPECT_EQ(stage.HorizontalBar().Value(), 0);

    // Closing disables stage 2 and brings back the prompt, enabled.
    ClickClose(stage);
    EXPECT_FALSE(stage.Visible());
    EXPECT_FALSE(stage.Enabled());
    EXPECT_TRUE(Windows().Prompt().Visible());
    EXPECT_TRUE(Windows().Prompt().Enabled());
}

TEST_F(PhotoWizardWindowsTest, Stage2ScrollsByTheWheelAndByDraggingTheThumb) {
    PutPhoto("big.bmp", Gradient(1000, 800));
    ToStage2("big.bmp");
    frmPartitionPicture& stage = Stage2();
    const FaceOutline& outline = Windows().Wizard().Outline();
    const kiv::ScrollBar& across = stage.HorizontalBar();
    const kiv::ScrollBar& upDown = stage.VerticalBar();
    Click(stage, 100, 200);
    ASSERT_EQ(outline.PointCount(), 1);

    // A notch down is three steps; the outline moves with the photo; the end stops it.
    TurnWheel(stage, 0, -1);
    EXPECT_EQ(upDown.Value(), 3);
    EXPECT_EQ(outline.PhotoTop(), 125 - 60);
    EXPECT_EQ(outline.Lines()[0].m_OnScreen.y1, 200 - 60);
    // Ten more notches would be 33 steps, but the bar stops at its maximum of 15; the sideways 2
    // notches give 6 steps across.
    TurnWheel(stage, 2, -10);
    EXPECT_EQ(upDown.Value(), 15);
    EXPECT_EQ(across.Value(), 6) << "a sideways wheel moves the other bar";
    // Ten notches up would go to -15, and the bar stops at 0.
    TurnWheel(stage, 0, 10);
    EXPECT_EQ(upDown.Value(), 0);

    // Taken by the thumb, the bar follows the pointer to the track's end and stays there.
    const kiv::Box thumb = across.Thumb();
    const kiv::Box end = across.EndArrow();
    // Dragged to just before the end arrow, the thumb reaches the maximum 11: PhotoLeft -220,
    // which puts the first point at -120, off the window.
    Drag(stage, {thumb.x + 2, thumb.y + 5}, {end.x - 1, thumb.y + 5});
    EXPECT_EQ(across.Value(), 11);
    EXPECT_EQ(outline.PhotoLeft(), -220);
    EXPECT_EQ(outline.Lines()[0].m_OnScreen.x1, 100 - 220);
    // This move comes after the drag's MouseUp, so the thumb does not follow it even with the
    // button flag set.
    Send(stage,
         {kiv::InputEvent::Kind::MouseMove, across.Area().x, thumb.y + 5, kiv::MouseButton::Left});
    EXPECT_EQ(across.Value(), 11) << "let go, the thumb follows no more";
    // A drag that starts on the photo places a point and scrolls nothing.
    Drag(stage, {300, 300}, {300, 500});
    EXPECT_EQ(outline.PointCount(), 2);
    EXPECT_EQ(upDown.Value(), 0);
    EXPECT_EQ(outline.Lines()[1].m_nTrueX1, (300 + 220) * 15);

    // A photo that is only too wide scrolls sideways by the ordinary wheel.
    PutPhoto("wide.bmp", Gradient(1000, 100));
    ClickButton(stage, frmPartitionPicture::kPrevious);
    ChooseThroughChooser("wide.bmp");
    ClickButton(Stage1(), frmSelectPicture::kNext);
    ASSERT_FALSE(upDown.Enabled());
    TurnWheel(stage, 0, -1);
    EXPECT_EQ(across.Value(), 3);
    EXPECT_EQ(outline.PhotoLeft(), -60);
}

// The 64 × 48 face photo fits, so both bars are disabled and an arrow click leaves PhotoLeft at 0.
TEST_F(PhotoWizardWindowsTest, ASmallPhotoDoesNotScroll) {
    PutPhoto("small.bmp", FacePhoto());
    ToStage2("small.bmp");
    const kiv::ScrollBar& bar = Stage2().HorizontalBar();
    EXPECT_FALSE(bar.Enabled());
    EXPECT_FALSE(Stage2().VerticalBar().Enabled());
    const kiv::Box right = bar.EndArrow();
    Click(Stage2(), right.x + 3, right.y + 3);
    EXPECT_EQ(Windows().Wizard().Outline().PhotoLeft(), 0);
    // Beside the photo is not on it.
    Click(Stage2(), 300, 140);
    EXPECT_EQ(Windows().Wizard().Outline().PointCount(), 0);
}

TEST_F(PhotoWizardWindowsTest, Stage3NudgesTheHeadAndSavesTheFigure) {
    ToStage3();
    frmEditDoctorCursor& stage = Stage3();
    EXPECT_FALSE(Stage2().Visible());
    // Stage 3 opens at the prompt's left edge, as stage 4 does later.
    EXPECT_EQ(stage.Left(), Windows().Prompt().Left());
    const DoctorComposite& figure = Windows().Wizard().Composite();
    // The figure as the window shows it, enlarged: every block of zoom × zoom pixels one
    // colour, the figure's own where it is not see-through, a light colour other than the
    // key where it is.
    auto shownFigure = [&] {
        // Each canvas pixel is compared with the zoom × zoom block at kCanvasX + x × zoom,
        // kCanvasY + y × zoom; a block that is not one colour becomes kMixed, which no canvas
        // pixel can match.
        const kiv::Bitmap shown = Shown(stage);
        const int zoom = frmEditDoctorCursor::kZoom;
        kiv::Bitmap part(64, 128);
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 64; ++x) {
                const int sx = frmEditDoctorCursor::kCanvasX + x * zoom;
                const int sy = frmEditDoctorCursor::kCanvasY + y * zoom;
                std::uint32_t color = shown.GetPixel(sx, sy);
                for (int i = 0; i < zoom * zoom; ++i)
                    if (shown.GetPixel(sx + i % zoom, sy + i / zoom) != color) color = kMixed;
                // See-through pixels may be shown in any light colour, each channel at least 200,
                // so that light colour is counted as the key colour.
                const bool seeThrough = figure.Canvas().GetPixel(x, y) == kiv::kKeyColor;
                const bool light = (color & 0xFF) >= 200 && (color >> 8 & 0xFF) >= 200 &&
                                   (color >> 16 & 0xFF) >= 200;
                if (seeThrough && color != kiv::kKeyColor && light) color = kiv::kKeyColor;
                part.SetPixel(x, y, color);
            }
        }
        return part;
    };
    EXPECT_EQ(shownFigure(), figure.Canvas());
    // The outline's corner (20, 10) lands at canvas (16, 0), so canvas (26, 10) is photo (30, 20),
    // inside the blue square.
    EXPECT_EQ(figure.Canvas().GetPixel(16 + 10, 10), kBlue) << "the face at (16, 0)";
    EXPECT_EQ(figure.Canvas().GetPixel(5, 40), kNavy) << "the suit at (0, 32)";

    const struct {
        int button, x, y;
    } moves[] = {{frmEditDoctorCursor::kRight, 1, 0},
                 {frmEditDoctorCursor::kRight, 2, 0},
                 {frmEditDoctorCursor::kDown, 2, 1},
                 {frmEditDoctorCursor::kLeft, 1, 1},
                 {frmEditDoctorCursor::kUp, 1, 0}};
    // Each arrow moves the head one pixel, and the offsets add up: right, right, down, left, up
    // ends at (1, 0).
    for (const auto& m : moves) {
        ClickButton(stage, m.button);
        EXPECT_EQ(figure.HeadOffsetX(), m.x);
        EXPECT_EQ(figure.HeadOffsetY(), m.y);
        EXPECT_EQ(shownFigure(), figure.Canvas());
    }

    // Back: stage 2 with its outline cleared; the head starts at home again.
    ClickButton(stage, frmEditDoctorCursor::kBack);
    EXPECT_FALSE(stage.Visible());
    EXPECT_TRUE(Stage2().Visible());
    EXPECT_EQ(Windows().Wizard().Outline().PointCount(), 0);
    ClickPoints({{20, 10}, {44, 10}, {44, 34}, {20, 34}});
    ClickButton(Stage2(), frmPartitionPicture::kNext);
    EXPECT_EQ(figure.HeadOffsetX(), 0);

    // A figure that cannot be saved stays, with the message.
    kiv::Folder().SetRenameForTesting([](const char*, const char*) { return -1; });
    ClickButton(stage, frmEditDoctorCursor::kNext);
    EXPECT_EQ(stage.Message(), "The picture could not be saved.");
    EXPECT_TRUE(stage.Visible());
    EXPECT_FALSE(Stage4().Visible());
    kiv::Folder().SetRenameForTesting(::rename);

    // With the head one pixel down, canvas (26, 11) is blue in the saved file.
    ClickButton(stage, frmEditDoctorCursor::kDown);
    ClickButton(stage, frmEditDoctorCursor::kNext);
    EXPECT_FALSE(stage.Visible());
    EXPECT_TRUE(Stage4().Visible());
    EXPECT_EQ(Stage4().Left(), Windows().Prompt().Left());
    // The figure is saved in the user folder, not in m_data where the suit is.
    std::optional<kiv::Bitmap> saved =
        kiv::LoadPictureFile(m_user / "Info/GlobalReferences/images/person/doctor.bmp");
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, figure.Canvas());
    EXPECT_EQ(saved->GetPixel(16 + 10, 11), kBlue);
}

TEST_F(PhotoWizardWindowsTest, Stage3CloseGoesBackToThePrompt) {
    ToStage3();
    // Closing stage 3 returns to the prompt without turning the personal cursor on.
    ClickClose(Stage3());
    EXPECT_FALSE(Stage3().Visible());
    EXPECT_FALSE(Stage3().Enabled());
    EXPECT_TRUE(Windows().Prompt().Visible());
    EXPECT_FALSE(g_bPhotoOn);
}

TEST_F(PhotoWizardWindowsTest, Stage4OkOrCloseTurnsThePersonalCursorOn) {
    // Both ways are run from a fresh g_bPhotoOn = false; each pass writes face.bmp again and walks
    // to stage 4.
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "close" : "OK");
        g_bPhotoOn = false;
        ToStage3();
        ClickButton(Stage3(), frmEditDoctorCursor::kNext);
        ASSERT_TRUE(Stage4().Visible());
        // Reaching stage 4 alone does not turn the cursor on; only OK or close does.
        EXPECT_FALSE(g_bPhotoOn);
        if (close) {
            ClickClose(Stage4());
        } else {
            ClickButton(Stage4(), 1);
        }
        EXPECT_TRUE(g_bPhotoOn);
        EXPECT_FALSE(Stage4().Visible());
        EXPECT_TRUE(Windows().Prompt().Visible());
        // Not written yet; it waits for the prompt's own save.
        EXPECT_FALSE(UserFileExists("Personalize.txt")) << "the prompt saves it with the others";
    }
    // The options dialog shows it; the prompt writes it when it saves its settings.
    ClickButton(Windows().Prompt(), 3);
    EXPECT_EQ(Windows().Options().Photo().Selected(), "optOn");
    // Quit makes the prompt save its settings, Personalize.txt among them, with a CRLF ending.
    Windows().HandleInput({kiv::InputEvent::Kind::Quit});
    EXPECT_EQ(UserFile("Personalize.txt"), "On\r\n");
}

}  // namespace
