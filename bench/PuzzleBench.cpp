// The puzzle board at its fullest: 40 pieces, two lights moving through pipes, a factory and
// a filter. One tick of the board, and one frame of it (grid, pieces, five running fireworks)
// on the headless software renderer. The program folder is written to a temporary directory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "gfx/Graphics.h"
#include "minigames/PuzzleObject.h"
#include "platform/AudioServices.h"
#include "platform/Bitmap.h"
#include "platform/ProgramFolder.h"
#include "platform/SdlGraphicsDevice.h"
#include "platform/Timers.h"
#include "registry/ObjectFactory.h"

namespace {

namespace fs = std::filesystem;

// Creates the parent folders first; binary mode keeps each "\n" a single byte.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// column and row place a piece on the grid; vx, 0 unless given, fills the block's fourth line, and
// only the two lights set it, to 10.
struct Spec {
    std::string type;
    int column, row, vx = 0;
};

// One piece definition in the board file: fixed lines around the type, vx, column and row, closed
// by "end".
std::string Block(const Spec& s) {
    return "object\npiece\n" + s.type + "\n" + std::to_string(s.vx) +
           "\n0\n0\n0\n20\nFalse\n0\n0\n" + std::to_string(s.column) + "\n" +
           std::to_string(s.row) + "\n20\nsolid\nTrue\nany\n0\n0\ntag\n-\nendlayers\nend\n";
}

// Twelve type names; each gets a state and an animation of the same name, and the filler pieces
// take indices 1–11, never "light".
const char* const kTypes[] = {"light",      "lpipe",       "reverselpipe", "spipe",
                              "leftmirror", "rightmirror", "redfactory",   "redfilter",
                              "goal",       "obstacle",    "BlueBlocker",  "plant"};

// board points into object and owns nothing; it is valid only while object is held.
struct Lab {
    fs::path root;
    kiv::ManualTimers timers;
    std::shared_ptr<IGameObject> object;
    PuzzleObject* board = nullptr;

    bool Build() {
        char pattern[] = "/tmp/kivbench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return false;
        root = pattern;
        const fs::path data = root / "data";
        const fs::path pieces = data / "Info" / "GlobalReferences" / "puzzlepieces";
        // One 38 × 38 picture for every piece type; x * 6 reaches at most 222.
        kiv::Bitmap picture(38, 38);
        for (int y = 0; y < 38; ++y) {
            for (int x = 0; x < 38; ++x) picture.SetPixel(x, y, kiv::RgbColor(x * 6, 160, y * 6));
        }
        fs::create_directories(pieces);
        kiv::SaveBmpFile(picture, pieces / "pieces.bmp");
        WriteText(pieces / "piecedata.txt",
                  "<CurrentDirectory>\\states.txt\n<CurrentDirectory>\\anims.txt\nnothing\n"
                  "nothing\nunused\n");
        std::string states;
        std::string anims = "<CurrentDirectory>\\pieces.bmp\n<CurrentDirectory>\\frames.txt\n";
        // Each type's animation shows frame "p", so all types draw the same whole picture.
        for (const char* type : kTypes) {
            states += std::string(type) + "\nnothing\n" + type + "\nnothing\n-\n-\n";
            anims += std::string(type) + "\n100\nonce\nnothing\np\nstatedone\n";
        }
        WriteText(pieces / "states.txt", states);
        WriteText(pieces / "anims.txt", anims);
        WriteText(pieces / "frames.txt", "p\nnothing\nstable\nstable\n0\n0\n38\n38\n-\n");

        const fs::path lab = data / "Info" / "lab";
        WriteText(lab / "board.txt",
                  "puzzle\nPuzzle1\n0\n0\n0\n0\n<CurrentDirectory>\\boarddata.txt\nnothing\n\n");
        WriteText(lab / "boarddata.txt",
                  "<CurrentDirectory>\\states.txt\nnothing\nnothing\nnothing\nunused\n"
                  "<CurrentDirectory>\\<objectname>.txt\n");
        WriteText(lab / "states.txt", "default\nnothing\nnothing\nnothing\n-\n-\n");

        // Row 0: a light through five pipes (five fireworks). Row 4: a light through a
        // factory and a filter. The other 34 pieces stand on rows 1–3 and 5–7.
        std::vector<Spec> specs = {{"light", 0, 0, 10}, {"light", 0, 4, 10}};
        // c = 1, 3, 5, 7, 9 puts five lpipes on row 0.
        for (int c = 1; c <= 9; c += 2) specs.push_back({"lpipe", c, 0});
        specs.push_back({"redfactory", 3, 4});
        specs.push_back({"redfilter", 7, 4});
        // Nine pieces exist by now, so 31 are added, i = 0 to 30: i 0–11 go to row 1, 12–23 to row
        // 5, 24–30 to row 2; i = 13 gives column 1, row 5, "spipe".
        for (int i = 0; specs.size() < 40; ++i) {
            const int row = (i / 12) % 2 == 0 ? 1 + i / 24 : 5 + i / 24;
            specs.push_back({kTypes[1 + i % 11], i % 12, row});
        }
        // 8 and 12 match the rows 0–7 and columns 0–11 the pieces use.
        std::string puzzle = "Puzzle1\nbench\n8\n12\nunused\nunused\n";
        for (const Spec& s : specs) puzzle += Block(s);
        // Appends the line that closes the object definitions after the last block.
        WriteText(lab / "Puzzle1.txt", puzzle + "object\nendobjectdefinitions\n");

        g_strAppPath = data.string();
        kiv::InstallFolder(
            std::make_unique<kiv::ProgramFolder>(data.string(), (root / "user").string()));
        // Still time: the effects neither move nor end while frames are measured.
        kiv::InstallTimeServices(&timers.GetClock(), &timers);
        kiv::InstallAudio(std::make_unique<kiv::AudioServices>(false));
        InitGraphicsWithDevice(kiv::SdlGraphicsDevice::CreateHeadless());
        if (!g_ptrDevice) return false;
        // Frame skipping off, so every measured frame draws in full.
        g_ptrDevice->SetFrameSkipping(false);

        object = CreateGameObject(g_strAppPath + "\\Info\\lab\\board.txt", nullptr, nullptr);
        // dynamic_cast gives null when the object is not a puzzle; the count of 40 shows every
        // block was read.
        board = dynamic_cast<PuzzleObject*>(object.get());
        if (board == nullptr || board->Pieces().size() != 40) return false;
        board->TurnOn();
        return true;
    }

    // Undoes Build in reverse: the object first, then graphics, audio, time and folder, and the
    // temporary tree last.
    ~Lab() {
        object.reset();
        ReleaseGraphics();
        kiv::InstallAudio(nullptr);
        kiv::InstallTimeServices(nullptr, nullptr);
        kiv::InstallFolder(nullptr);
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }
};

// Both lights cross the board in 20 ticks; each iteration starts them again.
constexpr int kTicksPerRun = 20;

void BM_PuzzleTick(benchmark::State& state) {
    Lab lab;
    if (!lab.Build()) {
        state.SkipWithError("cannot build the board");
        return;
    }
    bool ignored = false;
    for (auto _ : state) {
        // Resetting before each run puts both lights back at their start, so every iteration times
        // the same 20 ticks.
        lab.board->HandleMessage("resetpuzzle", nullptr, false, ignored);
        for (int i = 0; i < kTicksPerRun; ++i) lab.board->UpdateGameData();
    }
    // kIsRate with kInvert turns the tick count into seconds per tick: 1000 iterations × 20 =
    // 20,000 ticks in 0.5 s report 25 µs.
    state.counters["per_tick"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kTicksPerRun),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PuzzleTick)->Unit(benchmark::kMicrosecond);

// Argument 0: the device's generic path alone, as it drew before its shortcuts.
void BM_PuzzleFrame(benchmark::State& state) {
    Lab lab;
    if (!lab.Build()) {
        state.SkipWithError("cannot build the board");
        return;
    }
    // Build installed a headless SdlGraphicsDevice, so the cast holds; Arg 0 turns the shortcuts
    // off.
    static_cast<kiv::SdlGraphicsDevice&>(*g_ptrDevice).SetDrawingShortcuts(state.range(0) != 0);
    // Ticks stop as soon as five effects run, at most 20 ticks; the clock is never advanced
    // afterwards, so they stay running.
    for (int i = 0; i < kTicksPerRun && lab.board->RunningEffects() < 5; ++i) {
        lab.board->UpdateGameData();
    }
    if (lab.board->RunningEffects() < 5) {
        state.SkipWithError("the five fireworks did not start");
        return;
    }
    for (auto _ : state) {
        // Cleared to opaque white before every frame.
        g_ptrDevice->Clear(0xFFFFFFFF);
        g_ptrDevice->BeginScene();
        lab.board->RefreshDirectX(nullptr, 0, 0);
        g_ptrDevice->EndScene();
        g_ptrDevice->Present();
    }
    // Reports how many effects were still running once timing ended.
    state.counters["effects"] = static_cast<double>(lab.board->RunningEffects());
    benchmark::DoNotOptimize(g_ptrDevice->ReadPixel(400, 300));
}
BENCHMARK(BM_PuzzleFrame)->ArgName("shortcuts")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The floor under any frame: copying 800 × 600 ARGB pixels once.
void BM_CopyFramePixels(benchmark::State& state) {
    std::vector<std::uint32_t> from(kiv::kScreenWidth * kiv::kScreenHeight, 0xFF102030);
    std::vector<std::uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyFramePixels)->Unit(benchmark::kMicrosecond);

}  // namespace
