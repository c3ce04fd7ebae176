// The real program, headless, on the sample game at the "Easy" level, replaying a recorded
// stretch of play: to the tool room for the sponge, to Ann's room, the sponge on Ann, the
// exit question and "yes". The saved game, the hint flags, the crash marker, the event log
// and the last frame show what happened. Recording: tests/fixtures/playthrough.

#include <filesystem>
#include <string>
#include <vector>

#include "PixelAssert.h"
#include "ProgramRunFixture.h"
#include "platform/Bitmap.h"

namespace {

const std::string kFixture = std::string(KIV_FIXTURES_DIR) + "/playthrough";

// Per-channel difference above which a pixel counts as different, and how many pixels may
// differ: the software renderer is exact on one build, close on another.
constexpr int kTolerance = 8;
constexpr int kDifferingPixelsAllowed = 800 * 600 / 200;

// The saved game's lines with the line ends dropped, joined by blanks, for searching.
std::string Flattened(const std::string& text) {
    std::string flat;
    for (char c : text) {
        if (c == '\r') continue;
        flat += c == '\n' ? ' ' : c;
    }
    return flat;
}

}  // namespace

class PlaythroughTest : public ProgramRunFixture {
protected:
    int Run(std::vector<std::string> args) {
        return RunOn(std::string(KIV_SOURCE_DIR) + "/data", std::move(args));
    }
};

TEST_F(PlaythroughTest, FloorOneAtEasyHealsAnnWithTheSpongeAndExits) {
    const std::string shot = (m_base / "shot.png").string();
    ASSERT_EQ(Run({"--headless", "--start", "--answer", "agegroup=easy", "--tester", "play",
                   kFixture + "/floor1easy.txt", "--frames", "2000", "--screenshot", shot}),
              0);

    EXPECT_EQ(Get(m_user / "GameRunning.txt"), "Off\r\n") << "a clean end";
    EXPECT_EQ(Get(m_user / "DifficultyLevel.txt"), "Easy\r\n");
    const std::string saved = Flattened(Get(m_user / "userdata.txt"));
    for (const char* expected :
         {"begin patientann better1 300 190 True end", "begin sponge empty 130 156 True end",
          "begin spongetool default 230 500 True end"}) {
        EXPECT_NE(saved.find(expected), std::string::npos) << expected << " in " << saved;
    }
    // Hints seen: the medical book, the patient room, the tool room and the tool item; not
    // the elevator.
    EXPECT_EQ(Get(m_user / "HelpSys.txt"), "True\r\nTrue\r\nTrue\r\nFalse\r\nTrue\r\n");
    const std::string log = Get(m_user / "general.txt");
    EXPECT_EQ(log.find("Warning"), std::string::npos) << log;

    // The last frame: Ann better, the sponge in the bar and in hand, the exit question up.
    std::optional<kiv::Bitmap> actual = kiv::LoadPictureFile(shot);
    std::optional<kiv::Bitmap> reference = kiv::LoadPictureFile(kFixture + "/floor1easy.png");
    ASSERT_TRUE(actual && reference);
    ASSERT_EQ(actual->Width(), reference->Width());
    ASSERT_EQ(actual->Height(), reference->Height());
    int differing = 0;
    for (int y = 0; y < actual->Height(); ++y) {
        for (int x = 0; x < actual->Width(); ++x) {
            if (!ColorNear(actual->GetPixel(x, y), reference->GetPixel(x, y), kTolerance, true)) {
                ++differing;
            }
        }
    }
    if (differing > kDifferingPixelsAllowed) {
        const auto kept = std::filesystem::current_path() / "floor1easy-actual.png";
        std::filesystem::copy_file(shot, kept, std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << differing << " pixels differ from the reference; the frame is kept as "
                      << kept;
    }
}
