// Whole-file reads of ordinary paths (a tester recording, the desktop's folder settings, a
// photo): the bytes of a file, nothing for a missing file or a folder.
#include "platform/PlainFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(PlainFilesTest, ReadsAFileWholeAndNothingElse) {
    char pattern[] = "/tmp/kivplain-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    // Bigger than one read, with a NUL byte in it.
    std::string bytes(200000, 'x');
    bytes[70000] = '\0';
    std::ofstream(folder / "big.bin", std::ios::binary) << bytes;

    EXPECT_EQ(kiv::ReadPlainFile(folder / "big.bin"), bytes);
    EXPECT_EQ(kiv::ReadPlainFile(folder / "missing.txt"), std::nullopt);
    EXPECT_EQ(kiv::ReadPlainFile(folder), std::nullopt) << "a folder is not a file";
    fs::remove_all(folder);
}

}  // namespace
