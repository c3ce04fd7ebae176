// The fire room's frame on the headless device: a room background and 50 fire effects of 20
// particles (point sprites of size 25, added onto the picture), each updated and drawn once
// per frame on a manual clock that moves 50 ms a frame, as the fire screen does it. Next to
// it, the cost of merely copying a frame's worth of pixels, measured in the same run. With
// DISPLAY set (an Xvfb, say), the same frames are also drawn and shown in a real window.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "gfx/Graphics.h"
#include "gfx/ParticleEffects.h"
#include "platform/ProgramFolder.h"
#include "platform/SdlGraphicsDevice.h"
#include "platform/SdlWindows.h"
#include "platform/Timers.h"

namespace {

namespace fs = std::filesystem;

struct FireRoom {
    fs::path user;
    kiv::ManualTimers timers;
    std::shared_ptr<kiv::Texture> background;
    std::vector<std::unique_ptr<colFireFX>> fires;

    bool Build(bool windowed = false, int fireCount = 50) {
        char pattern[] = "/tmp/kivbench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return false;
        user = pattern;
        g_strAppPath = std::string(KIV_SOURCE_DIR) + "/data";
        kiv::InstallFolder(std::make_unique<kiv::ProgramFolder>(g_strAppPath, user.string()));
        kiv::InstallTimeServices(&timers.GetClock(), &timers);
        if (windowed) {
            // SDL's video set up as the program does it, once per process as there.
            static const std::unique_ptr<kiv::SdlWindows> desktop = kiv::SdlWindows::Create();
            if (!desktop) return false;
            kiv::DeviceOptions options;
            options.headless = false;
            InitGraphicsWithDevice(kiv::SdlGraphicsDevice::CreateWindowed(options));
        } else {
            InitGraphicsWithDevice(kiv::SdlGraphicsDevice::CreateHeadless());
        }
        if (!g_ptrDevice || !g_texGlowParticle) return false;
        // Every frame differs anyway; the pixel work is what is measured.
        g_ptrDevice->SetFrameSkipping(false);
        int width = 0;
        int height = 0;
        background = LoadTexture("\\Info\\screens\\floor1door1room\\room.png", kPictureColorKey,
                                 width, height);
        if (!background) return false;
        std::mt19937 places(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < fireCount; ++i) {
            auto fire = std::make_unique<colFireFX>();
            fire->ParticleCounts = 20;
            fire->ReLocate(unit(places) * 800.0f, unit(places) * 600.0f);
            fire->Begin();
            fires.push_back(std::move(fire));
        }
        // A few seconds of burning, so particles are spread over their whole lives.
        for (int i = 0; i < 60; ++i) {
            timers.Advance(50);
            for (auto& fire : fires) fire->Update();
        }
        return true;
    }

    void DrawFrame() {
        timers.Advance(50);
        kiv::GraphicsDevice& d = *g_ptrDevice;
        d.Clear(0xFF000000);
        d.BeginScene();
        d.SetBlendFactors(kiv::BlendFactor::SourceAlpha, kiv::BlendFactor::InverseSourceAlpha);
        d.SetAlphaBlending(true);
        SpriteVertex quad[4] = {};
        quad[kLeftBottom] = {0, 600, 0, 1, 0xFFFFFFFF, 0, 1};
        quad[kLeftTop] = {0, 0, 0, 1, 0xFFFFFFFF, 0, 0};
        quad[kRightBottom] = {800, 600, 0, 1, 0xFFFFFFFF, 1, 1};
        quad[kRightTop] = {800, 0, 0, 1, 0xFFFFFFFF, 1, 0};
        d.SetTexture(background.get());
        d.DrawPrimitiveUP(kiv::PrimitiveType::TriangleStrip, 2, quad);
        for (auto& fire : fires) {
            fire->Update();
            fire->Render();
        }
        d.EndScene();
        d.Present();
    }

    ~FireRoom() {
        fires.clear();
        background.reset();
        ReleaseGraphics();
        kiv::InstallTimeServices(nullptr, nullptr);
        kiv::InstallFolder(nullptr);
        std::error_code ignored;
        if (!user.empty()) fs::remove_all(user, ignored);
    }
};

// Argument 0: the device's generic path alone, as it drew before its shortcuts.
void BM_FireRoomFrame(benchmark::State& state) {
    FireRoom room;
    if (!room.Build()) {
        state.SkipWithError("cannot build the fire room");
        return;
    }
    static_cast<kiv::SdlGraphicsDevice&>(*g_ptrDevice).SetDrawingShortcuts(state.range(0) != 0);
    for (auto _ : state) {
        room.DrawFrame();
    }
    benchmark::DoNotOptimize(g_ptrDevice->ReadPixel(400, 300));
}
BENCHMARK(BM_FireRoomFrame)->ArgName("shortcuts")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The frame drawn and shown in a window of the display DISPLAY names: argument 50, the fire
// room; 0, the plain room (one picture).
void BM_WindowFrame(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no DISPLAY for a window");
        return;
    }
    FireRoom room;
    if (!room.Build(true, static_cast<int>(state.range(0)))) {
        state.SkipWithError("cannot build the room in a window");
        return;
    }
    for (auto _ : state) {
        room.DrawFrame();
    }
    benchmark::DoNotOptimize(g_ptrDevice->ReadPixel(400, 300));
}
BENCHMARK(BM_WindowFrame)->ArgName("fires")->Arg(50)->Arg(0)->Unit(benchmark::kMicrosecond);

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
