// A missing variant of a patient script, found at start-up before the event log exists,
// still reaches the event log and the content lint.

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRunFixture.h"

class ModeScriptsVerifyTest : public ProgramRunFixture {};

TEST_F(ModeScriptsVerifyTest, AMissingVariantIsAProblemOfTheLint) {
    // The small game of tests/fixtures/flow, with one variant gone.
    std::filesystem::copy(std::string(KIV_FIXTURES_DIR) + "/flow", m_data,
                          std::filesystem::copy_options::recursive);
    const std::string variant = "ShovelBobblerpatientillnessstatenormalmode.txt";
    ASSERT_TRUE(std::filesystem::remove(m_data / "Info/GlobalReferences/scripts" / variant));

    testing::internal::CaptureStdout();
    EXPECT_EQ(RunOn(m_data.string(), {"--verify"}), 1);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find(variant), std::string::npos) << printed;
    EXPECT_NE(printed.find("1 problem(s)"), std::string::npos) << printed;
    EXPECT_NE(Get(m_user / "general.txt").find("Warning: the mode script"), std::string::npos);
}
