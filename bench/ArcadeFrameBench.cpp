// The frame of each arcade screen of the sample game while its game runs: the screen, its
// area and every cell loaded from `data/` as the game loads them, the game started and run
// for two seconds of ticks, then the whole screen drawn on the headless device, every frame
// (the game is not ticked further, so it cannot end and empty the screen while measured).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "gfx/Graphics.h"
#include "minigames/PlayAreaObjects.h"
#include "platform/AudioServices.h"
#include "platform/ProgramFolder.h"
#include "platform/SdlGraphicsDevice.h"
#include "platform/Timers.h"
#include "registry/ObjectFactory.h"

namespace {

namespace fs = std::filesystem;

struct Screen {
    fs::path user;
    kiv::ManualTimers timers;
    std::shared_ptr<IGameObject> screen;
    PlayArea* area = nullptr;

    bool Build(const std::string& name, const std::string& areaName) {
        char pattern[] = "/tmp/kivbench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return false;
        user = pattern;
        g_strAppPath = std::string(KIV_SOURCE_DIR) + "/data";
        kiv::InstallFolder(std::make_unique<kiv::ProgramFolder>(g_strAppPath, user.string()));
        kiv::InstallTimeServices(&timers.GetClock(), &timers);
        kiv::InstallAudio(std::make_unique<kiv::AudioServices>(false));
        InitGraphicsWithDevice(kiv::SdlGraphicsDevice::CreateHeadless());
        // Every frame is drawn: the pixel work is what is measured.
        g_ptrDevice->SetFrameSkipping(false);
        AnimatingObjects = std::make_unique<kiv::KeyedList<IGameObject*>>();
        screen = CreateGameObject(g_strAppPath + "\\Info\\screens\\" + name + "\\" + name + ".txt",
                                  nullptr, nullptr);
        if (!screen) return false;
        screen->TurnOn();
        std::shared_ptr<IGameObject>* found = screen->Children().Find(areaName);
        if (found == nullptr) return false;
        area = dynamic_cast<PlayArea*>(found->get());
        if (area == nullptr) return false;
        bool ignored = false;
        area->HandleMessage("startgame", nullptr, false, ignored);
        // Two seconds of play, so cells have moved and shots are in flight.
        for (int i = 0; i < 40 && !area->Stopped(); ++i) area->UpdateGameData();
        return !area->Stopped();
    }

    ~Screen() {
        if (screen) screen->Release(true);
        screen.reset();
        ReleaseGraphics();
        AnimatingObjects.reset();
        kiv::InstallAudio(nullptr);
        kiv::InstallTimeServices(nullptr, nullptr);
        kiv::InstallFolder(nullptr);
        std::error_code ignored;
        if (!user.empty()) fs::remove_all(user, ignored);
    }
};

// Argument 0: the device's generic path alone, as it drew before its shortcuts.
void BM_ArcadeFrame(benchmark::State& state, const char* name, const char* areaName) {
    Screen screen;
    if (!screen.Build(name, areaName)) {
        state.SkipWithError("cannot load and start the game");
        return;
    }
    static_cast<kiv::SdlGraphicsDevice&>(*g_ptrDevice).SetDrawingShortcuts(state.range(0) != 0);
    for (auto _ : state) {
        g_ptrDevice->Clear(0xFFFFFFFF);
        g_ptrDevice->BeginScene();
        screen.screen->RefreshDirectX(nullptr, 0, 0);
        g_ptrDevice->EndScene();
        g_ptrDevice->Present();
    }
    state.counters["cells"] = static_cast<double>(screen.area->Cells().size());
    benchmark::DoNotOptimize(g_ptrDevice->ReadPixel(400, 300));
}
BENCHMARK_CAPTURE(BM_ArcadeFrame, bobbler, "bobblerscreen", "bobbler")
    ->ArgName("shortcuts")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ArcadeFrame, breaker, "blinkerscreen", "breaker")
    ->ArgName("shortcuts")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ArcadeFrame, shooter, "shooterscreen", "zapper")
    ->ArgName("shortcuts")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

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
