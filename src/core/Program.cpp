#include "core/Program.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "core/Globals.h"
#include "platform/ProgramFolder.h"

namespace {

void PrintUsage() {
    std::printf(
        "Usage: kivdoctor [--data DIR] [--user-dir DIR] [--version]\n"
        "  --data DIR       the game's data folder (default: the sample game)\n"
        "  --user-dir DIR   where settings and saved games go (default: %s)\n",
        kiv::DefaultUserRoot().c_str());
}

}  // namespace

int RunProgram(int argc, char** argv) {
    std::string dataRoot = KIV_DEFAULT_DATA_DIR;
    std::string userRoot = kiv::DefaultUserRoot();
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if ((arg == "--data" || arg == "--user-dir") && i + 1 < argc) {
            (arg == "--data" ? dataRoot : userRoot) = argv[++i];
        } else if (arg == "--version") {
            std::printf("%s %s\n", kProgramTitle, KIV_VERSION);
            return 0;
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        } else {
            std::fprintf(stderr, "kivdoctor: unknown option %s\n", argv[i]);
            PrintUsage();
            return 2;
        }
    }

    kiv::InstallFolder(std::make_unique<kiv::ProgramFolder>(dataRoot, userRoot));
    g_strAppPath = dataRoot;
    std::printf("%s %s\n", kProgramTitle, KIV_VERSION);
    std::printf("Data: %s\nUser files: %s\n", dataRoot.c_str(), userRoot.c_str());
    std::printf("The game windows are not built yet; this build provides the engine's services.\n");
    return 0;
}
