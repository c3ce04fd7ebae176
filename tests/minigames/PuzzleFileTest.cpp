// The puzzle file reader on its own: fields, rounding, layers, and damaged files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PuzzleFixture.h"
#include "minigames/PuzzleFile.h"
#include "util/DataFiles.h"
#include "util/StringFunctions.h"

namespace {

// Accepts every type name, so a block here is dropped for its type only when a case passes its own
// check.
bool AnyType(const std::string&) { return true; }

PuzzleFileContents Read(const std::string& text,
                        const std::function<bool(const std::string&)>& known = AnyType) {
    TextStream stream = TextStream::Reader(text);
    // The path is the file every problem reports, and 75 and 90 are added to a block's x and y
    // before rounding, so an x of 0.5 becomes 75.5 and then 76.
    return ReadPuzzleFile(stream, "\\Info\\p.txt", 75, 90, known);
}

// Lists the types of the blocks that were read, in file order, so a test can see which blocks
// survived.
std::vector<std::string> Types(const PuzzleFileContents& contents) {
    std::vector<std::string> types;
    for (const auto& piece : contents.pieces) types.push_back(piece.record.m_strType);
    return types;
}

// A block whose line `line` (1 = the type keyword) reads `text` instead.
std::string WithLine(const PieceSpec& spec, int line, const std::string& text) {
    std::string block = PuzzleBlock(spec);
    // With `line` 2 the replaced entry is index 3, the velocity x line, because indexes 0 and 1
    // hold "object" and "piece".
    std::vector<std::string> lines = SplitWords(block, "\r\n");
    lines[static_cast<std::size_t>(line + 1)] = text;  // after the two opening lines
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// The third and fourth lines are the rows (3) and columns (5) that ReadsEveryFieldOfABlock checks;
// these tests look at nothing in the others.
const std::string kHeader = "Puzzle\r\nx\r\n3\r\n5\r\nunused\r\nunused\r\n";
// An "object" line followed by "endobjectdefinitions" closes the list of blocks; the truncation
// cases show that a file without it is still read but reported.
const std::string kEnd = "object\r\nendobjectdefinitions\r\n";

}  // namespace

// After the type the block holds velocity x and y, acceleration x and y, mass, movable, x, y, grid
// column and row, temperature, state, visible, subtype, two more lines, the tag, a "-" line, then
// layers up to "endlayers" and "end".
TEST(PuzzleFileTest, ReadsEveryFieldOfABlock) {
    const std::string text = kHeader +
                             "object\r\npiece\r\ngoal\r\n10\r\n-10\r\n3\r\n4\r\n2.5\r\nTrue\r\n"
                             "0.5\r\n1.5\r\n11\r\n7\r\n37\r\nliquid\r\nFalse\r\nordered\r\n"
                             "a\r\nb\r\nmytag\r\n-\r\nred\r\nblue\r\nred\r\nendlayers\r\nend\r\n" +
                             kEnd;
    const PuzzleFileContents contents = Read(text);
    ASSERT_EQ(contents.pieces.size(), 1u);
    EXPECT_TRUE(contents.problems.empty());
    EXPECT_EQ(contents.rows, 3);
    EXPECT_EQ(contents.columns, 5);
    const PuzzlePieceMemento& r = contents.pieces[0].record;
    EXPECT_EQ(r.m_strType, "goal");
    EXPECT_EQ(r.m_nVelocityX, 10);
    EXPECT_EQ(r.m_nVelocityY, -10);
    EXPECT_EQ(r.m_nAccelerationX, 3);
    EXPECT_EQ(r.m_nAccelerationY, 4);
    EXPECT_EQ(r.m_nMass, 2) << "2.5 rounds half to even";
    EXPECT_TRUE(r.m_bMovable);
    EXPECT_EQ(r.m_nXPos, 76) << "0.5 + 75 = 75.5 rounds to 76";
    EXPECT_EQ(r.m_nYPos, 92) << "1.5 + 90 = 91.5 rounds to 92";
    // Column 11 and row 7 pass although the header gives 5 columns and 3 rows, because the grid
    // check uses a 12 x 8 grid, as the bad-block cases report.
    EXPECT_EQ(r.m_nGridPosX, 11);
    EXPECT_EQ(r.m_nGridPosY, 7);
    EXPECT_EQ(r.m_nTemperature, 37);
    EXPECT_EQ(r.m_strState, "liquid");
    EXPECT_FALSE(r.m_bVisible);
    EXPECT_EQ(r.m_strSubType, "ordered");
    // The two lines after the subtype read "a" and "b", yet the angle comes out 0 and no problem
    // is recorded.
    EXPECT_EQ(r.m_nAngle, 0);
    EXPECT_EQ(r.m_strTag, "mytag");
    std::vector<std::string> layers;
    for (const variable& layer : r.m_ptrLayers) layers.push_back(layer.m_pValue);
    // Layers keep their file order and their duplicates.
    EXPECT_EQ(layers, (std::vector<std::string>{"red", "blue", "red"}));
    // A block's line is that of its type keyword: six header lines, then "object" on 7 and "piece"
    // on 8, so "goal" is on 9.
    EXPECT_EQ(contents.pieces[0].line, 9);
}

TEST(PuzzleFileTest, BadBlocksAreSkippedWithTheirLineAndTheRestIsRead) {
    const PieceSpec lpipe{"lpipe", 1, 1};
    struct Case {
        std::string block;
        int problemLine;  // within the file
        const char* mentions;
    };
    // The bad block is the second of three, after the 6 header lines and the first block's 23
    // lines and its own 2 opening lines: its type keyword is on line 32.
    const Case cases[] = {
        {WithLine(lpipe, 2, "ten"), 33, "velocity x 'ten' is not a number"},
        {WithLine(lpipe, 8, "1,5"), 39, "the x '1,5' is not a number"},
        {WithLine(lpipe, 10, "12"), 41, "off the 12 x 8 grid"},
        {WithLine(lpipe, 11, "-1"), 41, "off the 12 x 8 grid"},
        {WithLine(lpipe, 11, "8"), 41, "off the 12 x 8 grid"},
        {WithLine(lpipe, 1, "teleporter"), 32, "'teleporter' has no state"},
    };
    for (const Case& c : cases) {
        // The bad block sits between two good ones, so the test sees that reading goes on after
        // it.
        const std::string text =
            kHeader + PuzzleBlock({"light"}) + c.block + PuzzleBlock({"goal", 2, 2}) + kEnd;
        const PuzzleFileContents contents =
            Read(text, [](const std::string& type) { return type != "teleporter"; });
        // The bad block is dropped whole, and the good blocks on either side are kept.
        EXPECT_EQ(Types(contents), (std::vector<std::string>{"light", "goal"})) << c.mentions;
        ASSERT_EQ(contents.problems.size(), 1u) << c.mentions;
        EXPECT_EQ(contents.problems[0].line, c.problemLine) << c.mentions;
        EXPECT_EQ(contents.problems[0].file, "\\Info\\p.txt");
        EXPECT_NE(contents.problems[0].what.find(c.mentions), std::string::npos)
            << contents.problems[0].what;
    }
}

TEST(PuzzleFileTest, ATruncatedFileKeepsTheWholeBlocksAndDropsThePartOne) {
    const std::string whole = kHeader + PuzzleBlock({"light"}) + PuzzleBlock({"goal", 2, 2});
    struct Case {
        std::size_t keep;  // characters of `whole` left
        std::vector<std::string> types;
        const char* what;
    };
    // Offset where the goal block begins; 30 characters past it falls inside that block.
    const std::size_t firstEnd = kHeader.size() + PuzzleBlock({"light"}).size();
    const Case cases[] = {
        {whole.size(), {"light", "goal"}, "without endobjectdefinitions"},
        {firstEnd + 30, {"light"}, "ends inside the block"},
        {whole.size() - 5, {"light", "goal"}, "without the closing line"},
        {kHeader.size() - 8, {}, "inside its six header lines"},
        {whole.size() - std::string("endlayers\r\nend\r\n").size(),
         {"light"},
         "ends inside the block"},
    };
    // Cutting the last 5 characters removes only "end\r\n" and both blocks stay; cutting 8 from
    // the header removes "unused\r\n", so no block is read.
    for (const Case& c : cases) {
        const PuzzleFileContents contents = Read(whole.substr(0, c.keep));
        EXPECT_EQ(Types(contents), c.types) << c.what;
        ASSERT_EQ(contents.problems.size(), 1u) << c.what;
        EXPECT_NE(contents.problems[0].what.find(c.what), std::string::npos)
            << contents.problems[0].what;
    }
}

TEST(PuzzleFileTest, HeaderCountsThatAreNotNumbersAreProblems) {
    const PuzzleFileContents contents =
        Read("P\r\nx\r\nthree\r\n5\r\nu\r\nu\r\n" + PuzzleBlock({"light"}) + kEnd);
    EXPECT_EQ(contents.rows, 0);
    EXPECT_EQ(contents.columns, 5);
    ASSERT_EQ(contents.problems.size(), 1u);
    EXPECT_EQ(contents.problems[0].line, 3);
    EXPECT_EQ(Types(contents), std::vector<std::string>{"light"});
}
