#include "flow/ModeScripts.h"

#include "core/Globals.h"
#include "util/DataFiles.h"
#include "util/TestingObject.h"

namespace {

struct ModeScript {
    const char* tool;
    const char* game;
    const char* state;
};

constexpr ModeScript kModeScripts[] = {
    {"BakingSoda", "Shooter", "illnessstate"},
    {"Battery", "Shooter", "illnessstate"},
    {"BlueFireExtinguisher", "Shooter", "illnessstate"},
    {"BlueOxygenMask", "Blinker", "secondtolastillnessstate"},
    {"BlueWaterTank", "Shooter", "illnessstate"},
    {"BurnLotion", "Bobbler", "secondtolastillnessstate"},
    {"DropSign", "Bobbler", "illnessstate"},
    {"GreenFireExtinguisher", "Shooter", "illnessstate"},
    {"GreenOxygenMask", "Bobbler", "secondtolastillnessstate"},
    {"OrangeFireExtinguisher", "Blinker", "illnessstate"},
    {"PolkadotFireExtinguisher", "Shooter", "illnessstate"},
    {"PurpleFireExtinguisher", "Shooter", "illnessstate"},
    {"RedFireExtinguisher", "Bobbler", "illnessstate"},
    {"RedOxygenMask", "Blinker", "secondtolastillnessstate"},
    {"RedWaterTank", "Bobbler", "secondtolastillnessstate"},
    {"RollSign", "Blinker", "secondtolastillnessstate"},
    {"Shovel", "Bobbler", "illnessstate"},
    {"StopSign", "Blinker", "illnessstate"},
    {"StripedFireExtinguisher", "Shooter", "illnessstate"},
};

constexpr const char* kScriptFolder = "\\Info\\GlobalReferences\\scripts\\";

}  // namespace

std::vector<std::string> ModeScriptFiles() {
    std::vector<std::string> names;
    for (const ModeScript& row : kModeScripts) {
        names.push_back(std::string(row.tool) + row.game + "patient" + row.state + ".txt");
    }
    return names;
}

int InstallModeScripts(bool easy) {
    int copied = 0;
    for (const std::string& active : ModeScriptFiles()) {
        const std::string stem = active.substr(0, active.size() - 4);
        const std::string variant =
            g_strAppPath + kScriptFolder + stem + (easy ? "safemode" : "normalmode") + ".txt";
        if (!FileExists(variant)) {
            LogEvent("Warning: the mode script " + variant + " is missing; " + active +
                         " is left as it is",
                     10, "General");
            continue;
        }
        if (CopyDataFile(variant, g_strAppPath + kScriptFolder + active)) ++copied;
    }
    return copied;
}
