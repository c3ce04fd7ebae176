// Problems met in the middle of play, in a saved game and in the arcade games' cells, on
// copies of the sample game: each message names the file and line to look at, in one line
// of the event log (or of --verify's report).

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRunFixture.h"

namespace {

namespace fs = std::filesystem;

const std::string kPlaythrough = std::string(KIV_FIXTURES_DIR) + "/playthrough";

// Reads in binary so the "\r\n" line ends survive, which the Replace patterns below depend on; a
// file that cannot be opened yields "".
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the parent folders first, because the user folder may have just been removed; any
// earlier content is truncated.
void WriteAll(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Changes only the first occurrence of `from`. If it is absent, the ASSERT fails the test and
// returns from this function, so the file is left untouched.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadAll(file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    WriteAll(file, text.replace(at, from.size(), to));
}

// The first line of `text` holding every piece; "" when none does.
std::string LineWithAll(const std::string& text, const std::vector<const char*>& pieces) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // std::getline keeps a trailing '\r', which does not matter here because pieces are
        // matched anywhere in the line; an empty `pieces` list matches the first line.
        bool all = true;
        for (const char* piece : pieces) all = all && line.find(piece) != std::string::npos;
        if (all) return line;
    }
    return "";
}

// One case: a description for the trace, the spoiling step, which kind of run shows the problem,
// and the pieces that must share a line of output.
struct Damage {
    const char* what;
    // Done to the copy's Info folder and to the user folder before the run.
    std::function<void(const fs::path& info, const fs::path& user)> apply;
    bool verify;  // --verify; otherwise the help screen's stars are played (Easy)
    std::vector<const char*> expected;  // all in one line
};

}  // namespace

class ProblemPlaceTest : public ProgramRunFixture {};

TEST_F(ProblemPlaceTest, EachProblemNamesItsFileAndLine) {
    const std::vector<Damage> damages = {
        {"a word for the points a script line gives, read when the line runs",
         [](const fs::path& info, const fs::path&) {
             // The script is only read when its line runs, so the problem surfaces during the
             // replayed clicks on the body chart, not at start-up.
             Replace(info / "screens/helpscreen/bodyclick.txt", "addpoints_body_1",
                     "addpoints_body_one");
         },
         false,
         {"Warning: \\Info\\screens\\helpscreen\\bodyclick.txt line 4 (run by ",
          "'one' is not a number"}},
        {"a word for a mouse position a script line sends",
         [](const fs::path& info, const fs::path&) {
             Replace(info / "screens/helpscreen/bodyclick.txt",
                     "mtp toobj_stars_incrementstate\r\nelseif action = *mouseclickheart",
                     "mtp mousemove_ten_300\r\nelseif action = *mouseclickheart");
         },
         false,
         {"Warning: \\Info\\screens\\helpscreen\\bodyclick.txt line 5 (run by ",
          "'ten' is not a number"}},
        {"a saved game's visibility that is not a truth value",
         [](const fs::path&, const fs::path& user) {
             // A hand-written saved game whose seventh line, "maybe", is the visibility field the
             // expected message points at.
             WriteAll(
                 user / "userdata.txt",
                 "begin\r\nbegin\r\nhelpscreen\r\ndefault\r\n0\r\n0\r\nmaybe\r\nend\r\nend\r\n");
         },
         false,
         {"\\userdata.txt line 7: visibility 'maybe' is not a boolean"}},
        {"a breaker cell's state naming an animation its cell does not have",
         [](const fs::path& info, const fs::path&) {
             Replace(info / "screens/blinkerscreen/cell3states.txt", "brick3", "brick9");
         },
         true,
         {"\\Info\\screens\\blinkerscreen\\cell3data.txt Warning: the state default has the "
          "animation brick9, which does not verify "
          "(\\Info\\screens\\blinkerscreen\\cell3states.txt line 1)"}},
    };
    // Each case starts from a fresh copy of the data and an empty user folder, so no damage
    // carries over into the next case.
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        const fs::path copy = m_base / "copy";
        fs::remove_all(copy);
        fs::remove_all(m_user);
        fs::copy(std::string(KIV_SOURCE_DIR) + "/data", copy, fs::copy_options::recursive);
        damage.apply(copy / "Info", m_user);
        // Stdout is captured because --verify prints its report there, while problems met during
        // play go to general.txt; the two are joined and searched together.
        testing::internal::CaptureStdout();
        if (damage.verify) {
            // --verify ends with 1 when the damaged cell fails to verify.
            EXPECT_EQ(RunOn(copy.string(), {"--verify"}), 1);
        } else {
            EXPECT_EQ(RunOn(copy.string(), {"--headless", "--start", "--answer", "agegroup=easy",
                                            "--tester", "play", kPlaythrough + "/helpstars.txt"}),
                      0);
        }
        const std::string printed =
            testing::internal::GetCapturedStdout() + ReadAll(m_user / "general.txt");
        // Every expected piece must be in the same line, so the file, the line number and the
        // problem are reported together.
        EXPECT_NE(LineWithAll(printed, damage.expected), "") << printed;
        // Clears the shutdown request and the tester switch that a run leaves set, so the next
        // case's run starts without them.
        kiv::ClearShutdownRequest();
        SetTesterSwitch(TesterMode::Off, "");
    }
}
