#include "platform/ExecutablePath.h"

#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

TEST(ExecutablePath, ChoosesTheInstalledDataBesideTheProgramOnlyWhenItExists) {
    const std::set<std::string> folders = {"/opt/kiv/share/kivdoctor", "/usr/share/kivdoctor",
                                           "/share/kivdoctor"};
    struct Case {
        const char* executable;
        const char* chosen;
    } cases[] = {
        {"/opt/kiv/bin/kivdoctor", "/opt/kiv/share/kivdoctor"},
        {"/usr/bin/kivdoctor", "/usr/share/kivdoctor"},
        // The program file was replaced while it ran: the folder is still the same one.
        {"/usr/bin/kivdoctor (deleted)", "/usr/share/kivdoctor"},
        {"/kivdoctor", "/share/kivdoctor"},         // the root's parent is the root
        {"/home/ann/build/kivdoctor", "fallback"},  // a build tree: nothing installed beside
        {"/opt/kiv/bin/", "fallback"},              // not a file
        {"bin/kivdoctor", "fallback"},              // relative: nothing to anchor it to
        {"", "fallback"},                           // /proc/self/exe could not be read
    };
    for (const Case& c : cases) {
        const std::string chosen = kiv::ChooseDataRoot(
            c.executable, [&](const std::string& folder) { return folders.count(folder) > 0; },
            "fallback");
        EXPECT_EQ(chosen, c.chosen) << c.executable;
    }
}

TEST(ExecutablePath, IsTheRunningProgramsOwnFile) {
    const std::filesystem::path exe = kiv::ExecutablePath();
    EXPECT_TRUE(exe.is_absolute()) << exe;
    EXPECT_EQ(exe.filename(), "kiv_tests");
    EXPECT_TRUE(std::filesystem::is_regular_file(exe)) << exe;
}
