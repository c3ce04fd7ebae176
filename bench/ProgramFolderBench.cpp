// Reading a data file through the program folder: every screen build reads dozens, so the
// case-insensitive lookup must cost little next to the read itself.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ProgramFolder.h"

namespace fs = std::filesystem;

namespace {

// 40 rooms × 20 files, 800 files of one CRLF line each; the process aborts if the temporary folder
// cannot be made.
struct Tree {
    fs::path base;
    Tree() {
        std::string pattern = (fs::temp_directory_path() / "kivbench-XXXXXX").string();
        // mkdtemp fills in the X's inside the string's own buffer.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        base = pattern;
        for (int room = 0; room < 40; ++room) {
            fs::path folder = base / "data" / "Info" / "Screens" / ("Room" + std::to_string(room));
            fs::create_directories(folder);
            for (int file = 0; file < 20; ++file) {
                std::ofstream(folder / ("State" + std::to_string(file) + ".txt")) << "line\r\n";
            }
        }
    }
    ~Tree() {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
};

void BM_LocateCached(benchmark::State& state) {
    Tree tree;
    kiv::ProgramFolder folder((tree.base / "data").string(), (tree.base / "user").string());
    // The casing differs from the names on disk ("Room17", "State9.txt"), so only a
    // case-insensitive lookup finds the file.
    const std::string path = "\\info\\screens\\room17\\state9.txt";
    folder.Locate(path);  // builds the index
    for (auto _ : state) benchmark::DoNotOptimize(folder.Locate(path));
}
BENCHMARK(BM_LocateCached);

void BM_ReadAllCached(benchmark::State& state) {
    Tree tree;
    kiv::ProgramFolder folder((tree.base / "data").string(), (tree.base / "user").string());
    const std::string path = "\\Info\\Screens\\Room3\\State4.txt";
    // The first read happens outside the loop, so the loop times only repeated reads.
    folder.ReadAll(path);
    for (auto _ : state) benchmark::DoNotOptimize(folder.ReadAll(path));
}
BENCHMARK(BM_ReadAllCached);

}  // namespace
