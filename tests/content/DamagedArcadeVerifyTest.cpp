// The verification walk on a damaged copy of the sample game's arcade screens: a cell file
// too short to name its list, a missing cell data file and a formation point off the screen
// are each named with their file, and the walk fails.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramRunFixture.h"

using testing::HasSubstr;

class DamagedArcadeVerifyTest : public ProgramRunFixture {};

TEST_F(DamagedArcadeVerifyTest, EveryBadCellAndFormationFileIsNamed) {
    std::filesystem::copy(std::string(KIV_SOURCE_DIR) + "/data", m_data,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path screens = m_data / "Info/screens";
    std::ofstream(screens / "bobblerscreen/cellfile.txt", std::ios::binary | std::ios::trunc)
        << "germs\r\n30\r\n";
    ASSERT_TRUE(std::filesystem::remove(screens / "blinkerscreen/cell3data.txt"));
    std::ofstream(m_data / "Info/shooterdata.txt", std::ios::binary | std::ios::trunc)
        << "40 80 130 80 220 80 * 60 60 5000 60 *";

    testing::internal::CaptureStdout();
    const int exitCode = RunOn(m_data.string(), {"--verify"});
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(exitCode, 1) << printed;
    EXPECT_THAT(printed, HasSubstr("bobblerscreen\\cellfile.txt: the cell file has 2 lines"));
    EXPECT_THAT(printed, HasSubstr("blinkerscreen\\cell3data.txt: the cell data file is missing"));
    EXPECT_THAT(printed, HasSubstr("shooterdata.txt: the point 5000 60 is off the screen"));
    EXPECT_THAT(printed, HasSubstr("3 problem(s)"));
}
