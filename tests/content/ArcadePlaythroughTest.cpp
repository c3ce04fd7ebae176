// The real program, headless, on the sample game at Normal: the sponge and the burn lotion
// from the tool room, the sponge on Ann, then the burn lotion opens the bobbler; the start
// card, every germ popped where no red cell or popped germ is, the game won, back in the
// room with Ann healed, the exit question and "yes". In virtual time the game's cells start
// and move the same way every run, so the recorded clicks find them.
// Recording: tests/fixtures/playthrough/floor1bobbler.txt.

#include <filesystem>
#include <string>

#include "PixelAssert.h"
#include "ProgramRunFixture.h"
#include "platform/Bitmap.h"

namespace {

const std::string kFixture = std::string(KIV_FIXTURES_DIR) + "/playthrough";

// As the other replays: close on one build, exact on another.
constexpr int kTolerance = 8;
constexpr int kDifferingPixelsAllowed = 800 * 600 / 200;

std::string Flattened(const std::string& text) {
    std::string flat;
    for (char c : text) {
        if (c == '\r') continue;
        flat += c == '\n' ? ' ' : c;
    }
    return flat;
}

}  // namespace

class ArcadePlaythroughTest : public ProgramRunFixture {};

TEST_F(ArcadePlaythroughTest, AnnIsHealedByTheBobblerGameWonInHerRoom) {
    const std::string shot = (m_base / "shot.png").string();
    ASSERT_EQ(RunOn(std::string(KIV_SOURCE_DIR) + "/data",
                    {"--headless", "--start", "--answer", "agegroup=normal", "--tester", "play",
                     kFixture + "/floor1bobbler.txt", "--frames", "1000", "--screenshot", shot}),
              0);
    EXPECT_EQ(Get(m_user / "GameRunning.txt"), "Off\r\n") << "a clean end";
    const std::string saved = Flattened(Get(m_user / "userdata.txt"));
    for (const char* expected :
         {"begin patientann better2 300 190 True end", "begin burnlotion empty 270 152 True end"}) {
        EXPECT_NE(saved.find(expected), std::string::npos) << expected << " in " << saved;
    }
    EXPECT_EQ(saved.find("burnlotiontool"), std::string::npos) << "the tool is used up";
    const std::string log = Get(m_user / "general.txt");
    EXPECT_EQ(log.find("Warning"), std::string::npos) << log;

    // The last frame: Ann happy in her room, the exit question up.
    std::optional<kiv::Bitmap> actual = kiv::LoadPictureFile(shot);
    std::optional<kiv::Bitmap> reference = kiv::LoadPictureFile(kFixture + "/floor1bobbler.png");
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
        const auto kept = std::filesystem::current_path() / "floor1bobbler-actual.png";
        std::filesystem::copy_file(shot, kept, std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << differing << " pixels differ from the reference; the frame is kept as "
                      << kept;
    }
}
