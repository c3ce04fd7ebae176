/*
 * Builds the active and variant file names of the tool-and-sub-game patient scripts from one
 * table, copies the variant for the chosen level over each active file, and checks what both
 * variants hold. InstallModeScripts and CheckModeScripts both take each row's stem, the active
 * name without ".txt", and add "safemode" or "normalmode" to it through VariantPath, so both
 * always look at the same two files per row.
 */
#include "flow/ModeScripts.h"

#include <algorithm>

#include "core/Globals.h"
#include "engine/ScriptFiles.h"
#include "util/DataFiles.h"
#include "util/StringFunctions.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

namespace {

// One table row: the tool, the sub-game it starts and the state suffix; joined with "patient"
// between game and state they give the active file's name.
struct ModeScript {
    const char* tool;
    const char* game;
    const char* state;
};

// Every function here walks this table in order, so a new row becomes a new active file for both
// installation and the check.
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

// The program path of a row's variant for the level: "safemode" on Easy, else "normalmode".
std::string VariantPath(const std::string& stem, bool easy) {
    return kScriptFolder + stem + (easy ? "safemode" : "normalmode") + ".txt";
}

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
        // Strips the four characters of ".txt", so "ShovelBobblerpatientillnessstate.txt" gives
        // the stem that "safemode" or "normalmode" is appended to.
        const std::string stem = active.substr(0, active.size() - 4);
        const std::string variant = g_strAppPath + VariantPath(stem, easy);
        if (!FileExists(variant)) {
            LogEvent("Warning: the mode script " + variant + " is missing; " + active +
                         " is left as it is",
                     10, "General");
            continue;
        }
        // A failed copy is not counted in the result.
        if (CopyDataFile(variant, g_strAppPath + kScriptFolder + active)) ++copied;
    }
    return copied;
}

namespace {

// What is wrong with one variant's lines ("" when nothing is).
std::string FragmentFault(const std::vector<std::string>& lines, bool normal,
                          const std::string& screen) {
    // Searched from the end: the last elseif or else line is the branch looked at. On an empty
    // list rbegin equals rend, and the empty test below still answers first.
    const auto branch = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& line) {
        return kiv::StartsWithNoCase(line, "elseif") || kiv::EqualsNoCase(line, "else");
    });
    if (lines.empty()) return "is empty";
    if (branch == lines.rend()) return "has no branch";
    if (branch == lines.rbegin()) return "ends with a branch that does nothing";
    const bool startsGame = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return kiv::ContainsNoCase(line, "subgame_");
    });
    // Only the normalmode variant must reach a sub-game; safemode needs no subgame_ line.
    if (normal && !startsGame) {
        return "starts no arcade game (a line such as 'mtp subgame_" + screen + "')";
    }
    return "";
}

}  // namespace

void CheckModeScripts(bool easy) {
    for (const ModeScript& row : kModeScripts) {
        const std::string stem = std::string(row.tool) + row.game + "patient" + row.state;
        // A row no loaded script pulls in cannot take a treatment away.
        if (!SplicedSubscripts().contains(kiv::ToLowerAscii(kScriptFolder + stem + ".txt"))) {
            continue;
        }
        const std::string tool = kiv::ToLowerAscii(row.tool);
        const std::string screen = kiv::ToLowerAscii(row.game) + "screen";
        // false checks the safemode variant and true the normalmode one, whatever level is being
        // played.
        for (const bool normal : {false, true}) {
            const std::string path = VariantPath(stem, !normal);
            std::string fault;
            if (!FileExists(g_strAppPath + path)) {
                // normal == !easy holds for the variant this level installs, which
                // InstallModeScripts has already warned about; only the other level's missing
                // variant is reported here.
                if (normal == !easy) continue;  // told at start-up already
                fault = "is missing";
            } else {
                TextStream file = OpenTextStream(g_strAppPath + path, ForReading, false);
                std::vector<std::string> lines;
                while (!file.AtEndOfStream()) {
                    // Lines empty after SF_unSpace are dropped, so they never count as the last
                    // line or make a file look non-empty.
                    std::string line = SF_unSpace(file.ReadLine());
                    if (!line.empty()) lines.push_back(line);
                }
                fault = FragmentFault(lines, normal, screen);
            }
            if (fault.empty()) continue;
            // Example: a cut-short Shovel safemode file logs that on Easy the shovel does nothing
            // and suggests the branch 'elseif action = shovelmouseclick*'.
            LogEvent("Warning: " + path + " " + fault + ", so on " +
                         (normal ? "Normal and Hard" : "Easy") + " the " + tool +
                         " does nothing on the patients whose scripts pull it in; write the "
                         "branch 'elseif action = " +
                         tool + "mouseclick*' and what it does",
                     10, "General");
        }
    }
}
