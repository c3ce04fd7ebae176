// The character window: sized to its character, drawn every 100 ms on the key colour, and
// turned off for good when the game starts.
#include "ui/RoleModel.h"

#include <algorithm>
#include <set>
#include <utility>

#include "StartWindowsFixture.h"
#include "engine/FakeGameObject.h"
#include "platform/ProgramFolder.h"
#include "ui/KivDoctorPrompt.h"

namespace {

using kiv::RgbColor;

// The key colour that shapes the character window. Tests compare presented pixels with it, so any
// pixel equal to it is the see-through background.
constexpr std::uint32_t kKey = RgbColor(200, 200, 200);

// A 30 × 40 character that draws one dot per redraw, a column further each time.
class DotCharacter : public FakeGameObject {
public:
    std::int16_t width() override { return 30; }
    std::int16_t height() override { return 40; }
    // Each redraw puts one red dot in row offsetY + 5, at column offsetX + m_refreshes, and then
    // counts the redraw. For example, after three redraws the dots were drawn at columns 0, 1 and
    // 2, and only the last one survives if each redraw starts from a cleared surface.
    void Refresh(kiv::Bitmap* surface, std::int16_t offsetX, std::int16_t offsetY) override {
        surface->SetPixel(offsetX + m_refreshes, offsetY + 5, RgbColor(255, 0, 0));
        ++m_refreshes;
    }
    // The flag is ORed, so a later non-final release cannot clear a final release that was already
    // recorded.
    void Release(bool finalRelease) override { m_releasedFinally |= finalRelease; }

    int m_refreshes = 0;
    bool m_releasedFinally = false;
};

class RoleModelTest : public StartWindowsFixture {};

// With the "rolemodel" fixture, the character comes from its header. Its drawing surface is the
// role model's own surface, which is 120 × 200 here.
TEST_F(RoleModelTest, TheCharacterIsBuiltFromItsHeaderAndSizesTheWindow) {
    UseFixture("rolemodel");
    StartWindows& windows = Windows();
    ASSERT_TRUE(windows.Start());
    RoleModel& role = windows.Character();
    ASSERT_NE(role.Character(), nullptr);
    EXPECT_EQ(role.Character()->ObjectName(), "rolemodel");
    EXPECT_TRUE(role.Character()->ObjectOn());
    EXPECT_EQ(role.Character()->DrawingSurface(), &role.Surface());
    EXPECT_EQ(role.Surface().Width(), 120);
    EXPECT_EQ(role.Surface().Height(), 200);
    // The window is reached through the headless system, by the platform window's Id, to read what
    // the platform was told: the key colour and full opacity.
    kiv::HeadlessWindow* window = m_system.Find(role.PlatformWindow()->Id());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ColorKey(), kKey) << "shaped by the key colour";
    EXPECT_EQ(window->Opacity(), 255);
    EXPECT_NE(AnimatingObjects, nullptr);
}

// The character is set before Start, so Start keeps this one and sizes the window from its 30 ×
// 40, not from a loaded header.
TEST_F(RoleModelTest, EveryHundredMillisecondsTheCharacterIsDrawnOnTheKeyColour) {
    StartWindows& windows = Windows();
    auto character = std::make_shared<DotCharacter>();
    RoleModel& role = windows.Character();
    role.SetCharacter(character);
    ASSERT_TRUE(windows.Start());
    ASSERT_EQ(role.Character(), character.get()) << "the character given is kept";
    kiv::HeadlessWindow* window = m_system.Find(role.PlatformWindow()->Id());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Width(), 30);
    EXPECT_EQ(window->Height(), 40);
    EXPECT_TRUE(character->ObjectOn());

    // Redraws come on a 100 ms timer. At 99 ms nothing has been drawn and at 100 ms one redraw
    // has. After 200 ms more there are three redraws in all, with the last dot at column 2.
    m_timers.Advance(99);
    EXPECT_EQ(character->m_refreshes, 0);
    m_timers.Advance(1);
    EXPECT_EQ(character->m_refreshes, 1);
    m_timers.Advance(200);
    EXPECT_EQ(character->m_refreshes, 3);
    const kiv::Bitmap& shown = window->Presented();
    EXPECT_EQ(shown.GetPixel(2, 5), RgbColor(255, 0, 0));
    EXPECT_EQ(shown.GetPixel(0, 5), kKey) << "each redraw starts from the key colour";
    EXPECT_EQ(shown.GetPixel(10, 20), kKey);

    // TurnOff releases the character finally, turns it off, hides the window and stops the timer.
    // The 500 ms that follow add no redraw, and a second TurnOff has nothing left to do.
    role.TurnOff();
    EXPECT_TRUE(character->m_releasedFinally);
    EXPECT_FALSE(character->ObjectOn());
    EXPECT_FALSE(window->IsShown());
    m_timers.Advance(500);
    EXPECT_EQ(character->m_refreshes, 3) << "the redraw stopped";
    role.TurnOff();  // again: nothing left to do
}

// This test reads the sample game's data, so the character is the junior doctor and starting up
// reports no messages.
TEST_F(RoleModelTest, TheSampleGamesJuniorDoctorWavesOnAManualClock) {
    UseSampleData();
    StartWindows& windows = Windows();
    ASSERT_TRUE(windows.Start());
    EXPECT_TRUE(m_messages.Messages().empty());
    RoleModel& role = windows.Character();
    ASSERT_NE(role.Character(), nullptr);
    EXPECT_EQ(role.Character()->ObjectName(), "juniordoctor");
    kiv::HeadlessWindow* window = m_system.Find(role.PlatformWindow()->Id());
    ASSERT_NE(window, nullptr);
    // The window takes the first frame's size; the prompt stands beside it.
    EXPECT_EQ(window->Width(), 220);
    EXPECT_EQ(window->Height(), 400);
    // The prompt's left edge is the character window's X plus its 220 width, so the two sit side
    // by side.
    EXPECT_EQ(windows.Prompt().Left(), window->X() + 220);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->ColorKey(), kKey);

    // The frames of the character's sheet, as the frame file lays them out.
    std::optional<std::string> bytes =
        kiv::Folder().ReadAll(AppPath("\\Info\\rolemodel\\juniordoctor.png"));
    ASSERT_TRUE(bytes.has_value());
    std::optional<kiv::Bitmap> sheet = kiv::DecodePicture(*bytes);
    ASSERT_TRUE(sheet.has_value());
    std::vector<kiv::Bitmap> frames;
    // The sheet lays the frames side by side, each 220 × 400. Frame i is cut from x = 220 × i, so
    // frame 3 starts at x = 660.
    for (int i = 0; i < 4; ++i) {
        kiv::Bitmap frame(220, 400);
        frame.Copy(0, 0, 220, 400, *sheet, 220 * i, 0);
        frames.push_back(frame);
    }

    // Every redraw shows one of them; the waving runs through all four and keeps going
    // after the end of its sequence (eight frames of 180 ms).
    std::vector<int> shown;
    // There are forty redraws of one interval each. Every presented picture must equal one of the
    // four cut frames pixel for pixel, and its index is recorded.
    for (int redraw = 0; redraw < 40; ++redraw) {
        m_timers.Advance(RoleModel::kRedrawIntervalMs);
        const kiv::Bitmap& picture = window->Presented();
        const auto found = std::find(frames.begin(), frames.end(), picture);
        ASSERT_NE(found, frames.end()) << "redraw " << redraw << " shows no frame of the sheet";
        shown.push_back(static_cast<int>(found - frames.begin()));
    }
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), frame), shown.end()) << "frame " << frame;
    }
    // If the last ten redraws show more than one distinct frame, the animation is still changing
    // after its first pass through the sequence.
    const std::vector<int> late(shown.end() - 10, shown.end());  // well past the first loop
    EXPECT_GT(std::set<int>(late.begin(), late.end()).size(), 1u) << "the waving loops";

    // Only the character shows: the corners are see-through, the middle is not.
    const kiv::Bitmap& picture = window->Presented();
    // All four corners of a 220 × 400 frame must be the key colour, so they are cut out by the
    // window's colour key.
    for (auto [x, y] : {std::pair{0, 0}, {219, 0}, {0, 399}, {219, 399}}) {
        EXPECT_EQ(picture.GetPixel(x, y), kKey) << x << ", " << y;
    }
    EXPECT_NE(picture.GetPixel(96, 106), kKey) << "the face";
    EXPECT_NE(picture.GetPixel(96, 260), kKey) << "the coat";
}

// Without fixture data, Start still succeeds and reports exactly one message, about
// patientobj.txt. No character window is made, and the prompt is centred alone: (1024 − 411) / 2 =
// 306.
TEST_F(RoleModelTest, WithoutACharacterThePromptStillComesUp) {
    StartWindows& windows = Windows();
    ASSERT_TRUE(windows.Start());
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_NE(m_messages.Messages()[0].text.find("patientobj.txt not found"), std::string::npos)
        << m_messages.Messages()[0].text;
    EXPECT_EQ(windows.Character().PlatformWindow(), nullptr);
    EXPECT_TRUE(windows.Prompt().Visible());
    EXPECT_EQ(windows.Prompt().Left(), (1024 - 411) / 2);
}

}  // namespace
