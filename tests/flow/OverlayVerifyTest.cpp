// The verification walk covers the tool bar and the cursor layer, which are built at start-up
// rather than walked as screens: a script of each that names a missing state is reported.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramRunFixture.h"

using testing::HasSubstr;

class OverlayVerifyTest : public ProgramRunFixture {};

TEST_F(OverlayVerifyTest, ScriptsOfTheToolBarAndTheCursorLayerAreChecked) {
    std::filesystem::copy(std::string(KIV_SOURCE_DIR) + "/data", m_data,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path screens = m_data / "Info/screens";
    std::ofstream(screens / "tools/rightarrowclick.txt", std::ios::binary | std::ios::trunc)
        << "if action = not*\r\nelseif action = *mouseclick\r\nchange nosuchstate\r\nendif\r\n";
    std::ofstream(screens / "cursors/noclick.txt", std::ios::binary | std::ios::trunc)
        << "if action = not*\r\nelseif action = *mouseclick\r\nchange nosuchstate\r\nendif\r\n";

    testing::internal::CaptureStdout();
    const int exitCode = RunOn(m_data.string(), {"--verify"});
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(exitCode, 1) << printed;
    EXPECT_THAT(printed, HasSubstr("rightarrow Warning:"));
    EXPECT_THAT(printed, HasSubstr("exitno Warning:"));
}
