// The shipped button pictures: laid on the window's colour, and the plain drawn button with
// one line on standard error for a picture that is missing, does not decode or has the
// wrong size.
#include "ui/ButtonPictures.h"

#include <sstream>

#include "StartWindowsFixture.h"
#include "ui/KivDoctorPrompt.h"
#include "ui/Look.h"
#include "ui/frmSafeMode.h"

namespace {

using kiv::RgbColor;

// The lines written, and how many of them name `file`.
std::vector<std::string> Lines(const std::string& text) {
    // Splits on newlines; a final newline adds no empty line.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
// The leading backslash anchors the match to the start of a file name in a path, so a name that
// only ends a longer file name is not counted.
int Naming(const std::vector<std::string>& lines, const std::string& file) {
    int count = 0;
    for (const std::string& line : lines) count += line.find("\\" + file) != std::string::npos;
    return count;
}

class ButtonPicturesTest : public StartWindowsFixture {
protected:
    void SetUp() override {
        StartWindowsFixture::SetUp();
        UseFixture("buttonpictures");
    }
};

// The shipped play.png matches the 264×200 look. Its key-coloured pixels are replaced by the
// window colour, so (0,0) and (3,3) show the prompt colour while (4,3) and (263,199) keep the
// picture's blue.
TEST_F(ButtonPicturesTest, AShippedPictureIsLaidOnTheWindowColour) {
    const kiv::ButtonLook look{264, 200, 36, RgbColor(255, 220, 90), kiv::kPromptColor};
    kiv::ButtonPictures pictures;
    ::testing::internal::CaptureStderr();
    const kiv::ButtonPair play = pictures.Button("play", "Let's Play!", look);
    const std::vector<std::string> said = Lines(::testing::internal::GetCapturedStderr());

    EXPECT_EQ(Naming(said, "play.png"), 0);
    ASSERT_EQ(play.normal.Width(), 264);
    ASSERT_EQ(play.normal.Height(), 200);
    EXPECT_EQ(play.normal.GetPixel(0, 0), kiv::kPromptColor) << "the key shows the window";
    EXPECT_EQ(play.normal.GetPixel(3, 3), kiv::kPromptColor);
    EXPECT_EQ(play.normal.GetPixel(4, 3), RgbColor(10, 120, 200));
    EXPECT_EQ(play.normal.GetPixel(263, 199), RgbColor(10, 120, 200));

    // On another window's colour the same file takes that colour.
    const kiv::ButtonLook onDialog{264, 200, 36, RgbColor(255, 220, 90), kiv::kDialogColor};
    EXPECT_EQ(pictures.Button("play", "Let's Play!", onDialog).normal.GetPixel(0, 0),
              kiv::kDialogColor);
}

TEST_F(ButtonPicturesTest, AnUnusablePictureIsDrawnPlainWithOneLineOnStandardError) {
    kiv::ButtonPictures pictures;
    const kiv::ButtonLook play{264, 200, 36, RgbColor(255, 220, 90), kiv::kPromptColor};
    const kiv::ButtonLook personalise{264, 88, 15.75, RgbColor(150, 200, 255), kiv::kPromptColor};
    ::testing::internal::CaptureStderr();
    const kiv::ButtonPair playPair = pictures.Button("play", "Let's Play!", play);
    const kiv::ButtonPair personalisePair =
        pictures.Button("personalise", "Put My Picture\nin the Game", personalise);
    const std::vector<std::string> said = Lines(::testing::internal::GetCapturedStderr());

    EXPECT_EQ(playPair.highlighted, kiv::ButtonPicture("Let's Play!", play, true));
    EXPECT_EQ(personalisePair.normal,
              kiv::ButtonPicture("Put My Picture\nin the Game", personalise, false));
    EXPECT_EQ(personalisePair.highlighted,
              kiv::ButtonPicture("Put My Picture\nin the Game", personalise, true));

    const struct {
        const char* file;
        const char* problem;
    } cases[] = {
        {"playlit.png", "is 10 x 10, not 264 x 200"},
        {"personalise.png", "does not decode"},
        {"personaliselit.png", "is not found"},
    };
    ASSERT_EQ(said.size(), 3u) << ::testing::PrintToString(said);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.file);
        ASSERT_EQ(Naming(said, each.file), 1) << ::testing::PrintToString(said);
        for (const std::string& line : said) {
            if (line.find(std::string("\\") + each.file) == std::string::npos) continue;
            EXPECT_NE(line.find("\\Info\\prompt\\"), std::string::npos) << line;
            EXPECT_NE(line.find(each.problem), std::string::npos) << line;
        }
    }

    // Asked again, the same pictures come without another word.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(pictures.Button("personalise", "Put My Picture\nin the Game", personalise).normal,
              personalisePair.normal);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Building all the start windows loads each title and OK button picture once and shares it. Each
// missing file gets a single line, although four windows use title buttons and three an OK button.
TEST_F(ButtonPicturesTest, TheWindowsShareTheirPicturesAndEachMissingOneIsToldOnce) {
    ::testing::internal::CaptureStderr();
    StartWindows& windows = Windows();
    const std::vector<std::string> said = Lines(::testing::internal::GetCapturedStderr());

    // Four windows have title buttons and three an OK button: still one line each.
    for (const char* file :
         {"ok.png", "oklit.png", "minimise.png", "minimiselit.png", "maximise.png",
          "maximiselit.png", "close.png", "closelit.png", "options.png", "optionslit.png"}) {
        EXPECT_EQ(Naming(said, file), 1) << file << ::testing::PrintToString(said);
    }
    EXPECT_EQ(Naming(said, "play.png"), 0);

    const kiv::Form& dialog = windows.SafeMode();
    // Pictures are numbered from 1 in normal and lit pairs; the close pair is the third after
    // FirstTitleButton. With FirstTitleButton 2 this gives 2×4−1 = 7 for normal and 8 for lit.
    const int close = 2 * (dialog.FirstTitleButton() + 2) - 1;
    EXPECT_EQ(dialog.Pictures().At(close).image,
              kiv::TitleButtonPicture(kiv::TitleGlyph::Close, kiv::kDialogColor, false));
    EXPECT_EQ(dialog.Pictures().At(close + 1).image,
              kiv::TitleButtonPicture(kiv::TitleGlyph::Close, kiv::kDialogColor, true));
    EXPECT_EQ(windows.Prompt().Pictures().At(1).image.GetPixel(100, 100), RgbColor(10, 120, 200))
        << "the prompt shows the usable play picture";
}

}  // namespace
