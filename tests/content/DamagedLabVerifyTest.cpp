// The verification walk on a damaged copy of the sample game's lab: every bad puzzle file,
// at either level, is named with its line and what is wrong, and the walk fails.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRunFixture.h"

using testing::HasSubstr;

namespace {

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << "\r\n";
}

// Index of the first line after `from` that reads `text`.
std::size_t Find(const std::vector<std::string>& lines, const std::string& text,
                 std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i] == text) return i;
    }
    return lines.size();
}

}  // namespace

class DamagedLabVerifyTest : public ProgramRunFixture {};

TEST_F(DamagedLabVerifyTest, EveryBadPuzzleFileIsNamedWithItsLine) {
    std::filesystem::copy(std::string(KIV_SOURCE_DIR) + "/data", m_data,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path normal = m_data / "Info/puzzles";
    const std::filesystem::path easy = m_data / "InfoEasy/puzzles";

    // Board 1 ends inside its first block.
    std::vector<std::string> one = ReadLines(normal / "Puzzle1.txt");
    one.resize(Find(one, "light") + 3);
    WriteLines(normal / "Puzzle1.txt", one);

    // Board 2: a column off the grid, a velocity that is not a number, a type without a look.
    std::vector<std::string> two = ReadLines(normal / "Puzzle2.txt");
    const std::size_t first = Find(two, "matter");  // the first block's type line
    two[first + 9] = "15";                          // its column
    const std::size_t second = Find(two, "endlayers", first) + 4;
    two[second + 1] = "ten";
    const std::size_t third = Find(two, "endlayers", second) + 4;
    two[third] = "wormpipe";
    WriteLines(normal / "Puzzle2.txt", two);

    // Board 3's Easy puzzle ends inside a block; the walk plays Normal but checks it too.
    std::vector<std::string> three = ReadLines(easy / "Puzzle3.txt");
    three.resize(Find(three, "goal") + 5);
    WriteLines(easy / "Puzzle3.txt", three);

    testing::internal::CaptureStdout();
    const int exitCode = RunOn(m_data.string(), {"--verify"});
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(exitCode, 1) << printed;
    EXPECT_THAT(printed, HasSubstr("Puzzle1.txt line"));
    EXPECT_THAT(printed, HasSubstr("the file ends inside the block of 'light'"));
    EXPECT_THAT(printed, HasSubstr("the grid position (15, 0) is off the 12 x 8 grid"));
    EXPECT_THAT(printed, HasSubstr("'ten' is not a number"));
    EXPECT_THAT(printed, HasSubstr("the type 'wormpipe' has no state in the piece data"));
    EXPECT_THAT(printed, HasSubstr("\\InfoEasy\\puzzles\\Puzzle3.txt line"));
    EXPECT_THAT(printed, HasSubstr("5 problem(s)"));
}
