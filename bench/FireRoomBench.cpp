// The fire room's two kinds on the headless software renderer, with the sample game's
// particle pictures: one frame of a lit fire screen (50 fires, 1,000 flames drawn), and one
// frame of the canvas after the mouse painted a pixel (the changed pixel is uploaded).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/Globals.h"
#include "gfx/Graphics.h"
#include "minigames/FireScreenObjects.h"
#include "platform/ProgramFolder.h"
#include "platform/SdlGraphicsDevice.h"
#include "platform/Timers.h"

namespace {

namespace fs = std::filesystem;

// The sample game as the program folder, a throw-away user root, a manual clock.
struct Setting {
    fs::path user;
    kiv::ManualTimers timers{1'000'000};

    bool Build() {
        char pattern[] = "/tmp/kivbench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return false;
        user = pattern;
        // A canvas with one plain state, read from the user root.
        fs::create_directories(user / "Info" / "bench");
        std::ofstream(user / "Info" / "bench" / "states.txt")
            << "default\nnothing\nnothing\nnothing\n-\n-\n";
        std::ofstream(user / "Info" / "bench" / "canvasdata.txt")
            << "\\Info\\bench\\states.txt\nnothing\nnothing\nnothing\nunused\n";
        g_strAppPath = std::string(KIV_SOURCE_DIR) + "/data";
        kiv::InstallFolder(std::make_unique<kiv::ProgramFolder>(g_strAppPath, user.string()));
        kiv::InstallTimeServices(&timers.GetClock(), &timers);
        InitGraphicsWithDevice(kiv::SdlGraphicsDevice::CreateHeadless());
        if (!g_ptrDevice || !g_texGlowParticle) return false;
        // Measure the pixel work of every frame.
        g_ptrDevice->SetFrameSkipping(false);
        return true;
    }

    void DrawFrame(IGameObject& object) {
        timers.Advance(50);
        g_ptrDevice->Clear(0xFF000000);
        g_ptrDevice->BeginScene();
        object.RefreshDirectX(nullptr, 0, 0);
        g_ptrDevice->EndScene();
        g_ptrDevice->Present();
    }

    ~Setting() {
        ReleaseGraphics();
        kiv::InstallTimeServices(nullptr, nullptr);
        kiv::InstallFolder(nullptr);
        std::error_code ignored;
        if (!user.empty()) fs::remove_all(user, ignored);
    }
};

void BM_FireScreenFrame(benchmark::State& state) {
    Setting setting;
    if (!setting.Build()) {
        state.SkipWithError("cannot set up the device and the particle pictures");
        return;
    }
    FireScreenObject fire;
    bool ignored = false;
    fire.HandleMessage("resetfire", nullptr, false, ignored);  // lit without a loaded state
    for (auto _ : state) {
        setting.DrawFrame(fire);
    }
    benchmark::DoNotOptimize(g_ptrDevice->ReadPixel(400, 300));
}
BENCHMARK(BM_FireScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_CanvasFrame(benchmark::State& state) {
    Setting setting;
    if (!setting.Build()) {
        state.SkipWithError("cannot set up the device and the particle pictures");
        return;
    }
    CanvasObject canvas;
    std::int16_t width = 0;
    std::int16_t height = 0;
    canvas.LoadObject("CanvasObject", "canvas", g_strAppPath + "\\Info\\bench\\canvasdata.txt", 1,
                      nullptr, width, height, "nothing", &canvas, "", nullptr);
    if (canvas.CanvasTexture() == nullptr || canvas.CurrentState() != "default") {
        state.SkipWithError("cannot load the canvas");
        return;
    }
    canvas.TurnOn();
    int step = 0;
    for (auto _ : state) {
        ++step;
        canvas.UpdateGameObject(static_cast<std::int16_t>(step % 800),
                                static_cast<std::int16_t>(step / 800 % 600), "handmouseover");
        setting.DrawFrame(canvas);
    }
    benchmark::DoNotOptimize(g_ptrDevice->ReadPixel(400, 300));
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
