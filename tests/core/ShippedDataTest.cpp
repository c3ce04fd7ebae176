// The shipped data must hold no file the program writes or deletes: writes and deletes act
// on the user's folder only, so a shipped copy would survive every delete.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/ProgramFolder.h"

namespace {

std::vector<std::string> ShippedStateFiles(const std::string& dataRoot) {
    kiv::ProgramFolder shipped(dataRoot, "");
    std::vector<std::string> found;
    for (const std::string& file : ProgramWrittenFiles()) {
        if (shipped.Exists(file)) found.push_back(file);
    }
    return found;
}

}  // namespace

TEST(ShippedData, HoldsNoFileTheProgramWritesOrDeletes) {
    EXPECT_EQ(ShippedStateFiles(KIV_SOURCE_DIR "/data"), std::vector<std::string>{});
}

TEST(ShippedData, TheCheckFindsAStateFileInAnyLetterCase) {
    EXPECT_EQ(ShippedStateFiles(KIV_FIXTURES_DIR "/shipped-state"),
              (std::vector<std::string>{"\\GameMode.txt",
                                        "\\Info\\GlobalReferences\\images\\person\\face.bmp"}));
}
