// One busy room frame drawn the way the game draws it: real game objects loaded from their
// files (a room with a full-screen background and 30 figures, a tool bar, a cursor, five
// particle effects) asked to draw themselves on the headless device. The program folder is
// written to a temporary directory at start.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "engine/GameObject.h"
#include "engine/GameObjectKind.h"
#include "gfx/Graphics.h"
#include "gfx/ParticleEffects.h"
#include "platform/Bitmap.h"
#include "platform/ProgramFolder.h"
#include "platform/SdlGraphicsDevice.h"
#include "registry/ObjectFactory.h"

namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, so a file deep inside the temporary tree can be written in one
// call; binary mode keeps each "\n" a single byte.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Fills a w × h bitmap pixel by pixel, row by row, from colourAt, then saves it as a BMP, creating
// its folders.
void WritePicture(const fs::path& path, int w, int h,
                  const std::function<std::uint32_t(int, int)>& colourAt) {
    kiv::Bitmap bitmap(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) bitmap.SetPixel(x, y, colourAt(x, y));
    }
    fs::create_directories(path.parent_path());
    kiv::SaveBmpFile(bitmap, path);
}

// The colour the figure, strip and cursor pictures give every pixel outside their shape.
const std::uint32_t kKey = kiv::RgbColor(200, 200, 200);

// An object with one picture and one frame of the picture's size, shown in state "default".
void WriteObject(const fs::path& root, const std::string& folder, const std::string& name,
                 const std::string& type, const std::string& picture, int w, int h,
                 const std::string& children) {
    // dir is the real folder on disk, while prefix is the backslash form the data files use to
    // name each other; for folder "room" and name "figure3" the data file line reads
    // "\Info\room\figure3data.txt".
    const fs::path dir = root / "Info" / folder;
    const std::string prefix = "\\Info\\" + folder + "\\";
    // children is either "nothing" or the backslash path of a list file, as the room's call
    // passes.
    WriteText(dir / (name + ".txt"), type + "\n" + name + "\n0\n0\n0\n0\n" + prefix + name +
                                         "data.txt\n" + children + "\nnothing\n");
    WriteText(dir / (name + "data.txt"),
              prefix + "states.txt\n" + prefix + name + "anims.txt\nnothing\nnothing\nunused\n");
    // Every object in a folder shares this one states.txt; each call writes the same text, so
    // rewriting it per object leaves it unchanged.
    WriteText(dir / "states.txt", "default\nnothing\nshow\nnothing\n-\n-\n");
    WriteText(dir / (name + "anims.txt"),
              prefix + picture + "\n" + prefix + name +
                  "frames.txt\nshow\n100\nonce\nnothing\nf\nstatedone\n");
    // The single frame "f" starts at 0,0 and has the picture's own size, so it shows the whole
    // picture.
    WriteText(dir / (name + "frames.txt"), "f\nnothing\nstable\nstable\n0\n0\n" +
                                               std::to_string(w) + "\n" + std::to_string(h) +
                                               "\n-\n");
}

// Owns the temporary tree and the three top-level objects that DrawFrame draws; Build must succeed
// before DrawFrame is called.
struct Room {
    fs::path root;
    std::shared_ptr<IGameObject> screen, tools, cursor;

    // Writes the files, installs the folder and the headless device, then loads the objects; any
    // failure returns false and leaves the cleanup to the destructor.
    bool Build() {
        char pattern[] = "/tmp/kivbench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return false;
        root = pattern;
        const fs::path data = root / "data";
        const fs::path room = data / "Info" / "room";
        // Every channel stays within 0–255: x / 4 reaches 199, y / 3 reaches 199 and (x + y) / 6
        // reaches 233.
        WritePicture(room / "background.bmp", 800, 600,
                     [](int x, int y) { return kiv::RgbColor(x / 4, y / 3, (x + y) / 6); });
        // dx and dy run from -1 to 1 across the box, so the ellipse touches all four edges; the
        // corner 0,0 gives 1 + 1 = 2 > 1 and takes kKey.
        WritePicture(room / "figure.bmp", 100, 150, [](int x, int y) {
            const float dx = (x - 50) / 50.0f;
            const float dy = (y - 75) / 75.0f;
            return dx * dx + dy * dy <= 1.0f ? kiv::RgbColor(x * 2, 120, y) : kKey;
        });
        // The top 10 rows carry a 5-pixel notch every 50 pixels: x 52, y 3 gives 52 % 50 = 2 < 5,
        // so kKey.
        WritePicture(room / "strip.bmp", 800, 100, [](int x, int y) {
            return y < 10 && x % 50 < 5 ? kKey : kiv::RgbColor(40, x / 4, 90 + y);
        });
        // Only the upper-left triangle, where x + y < 64, is yellow.
        WritePicture(room / "cursor.bmp", 64, 64,
                     [](int x, int y) { return x + y < 64 ? kiv::RgbColor(250, 250, 0) : kKey; });

        std::string children;
        // Three rows of ten figures: i = 23 gives xpos 3 × 70 = 210 and ypos 2 × 150 = 300; the
        // last column ends at 630 + 100 = 730.
        for (int i = 0; i < 30; ++i) {
            const std::string name = "figure" + std::to_string(i);
            WriteObject(data, "room", name, "button", "figure.bmp", 100, 150, "nothing");
            children += "\\Info\\room\\" + name + ".txt xpos_" + std::to_string(i % 10 * 70) +
                        " ypos_" + std::to_string(i / 10 * 150) + "\n";
        }
        WriteText(room / "children.txt", children);
        WriteObject(data, "room", "room", "hall", "background.bmp", 800, 600,
                    "\\Info\\room\\children.txt");
        WriteObject(data, "room", "tools", "hall", "strip.bmp", 800, 100, "nothing");
        WriteObject(data, "room", "cursor", "button", "cursor.bmp", 64, 64, "nothing");

        g_strAppPath = data.string();
        kiv::InstallFolder(
            std::make_unique<kiv::ProgramFolder>(data.string(), (root / "user").string()));
        InitGraphicsWithDevice(kiv::SdlGraphicsDevice::CreateHeadless());
        // Without a device no object is created, and Build stops here.
        if (!g_ptrDevice) return false;
        // Every frame here is the same; the pixel work is what is measured.
        g_ptrDevice->SetFrameSkipping(false);

        screen = CreateGameObject(g_strAppPath + "\\Info\\room\\room.txt", nullptr, nullptr);
        tools = CreateGameObject(g_strAppPath + "\\Info\\room\\tools.txt", nullptr, nullptr);
        cursor = CreateGameObject(g_strAppPath + "\\Info\\room\\cursor.txt", nullptr, nullptr);
        // The count of 30 shows the room's children list was read in full.
        if (!screen || !tools || !cursor || screen->Children().Count() != 30) return false;
        for (auto* object : {screen.get(), tools.get(), cursor.get()}) object->TurnOn();
        // A 100-row strip at ypos 500 ends on the 600th row, the background's bottom edge.
        tools->Setypos(500);
        cursor->Setxpos(412);
        cursor->Setypos(280);

        // A reference dynamic_cast throws std::bad_cast when the room is not a GameObjectKind.
        GameObject& inner = dynamic_cast<GameObjectKind&>(*screen).Inner();
        // Five effects of 100 particles each, at x 150, 270, 390, 510 and 630 on y 300, each
        // started with Begin before the room takes ownership of it.
        for (int e = 0; e < 5; ++e) {
            auto effect = std::make_unique<colGalaxy2>();
            effect->ParticleCounts = 100;
            effect->ReLocate(150.0f + e * 120, 300.0f);
            effect->Begin();
            inner.AddEffect(std::move(effect));
        }
        return true;
    }

    // The draw order is room, tools, cursor, so each later one is drawn over the earlier ones.
    void DrawFrame() {
        g_ptrDevice->Clear(0xFF000000);
        g_ptrDevice->BeginScene();
        screen->RefreshDirectX(nullptr, 0, 0);
        tools->RefreshDirectX(nullptr, 0, 0);
        cursor->RefreshDirectX(nullptr, 0, 0);
        g_ptrDevice->EndScene();
        g_ptrDevice->Present();
    }

    // The objects are dropped before the graphics are released, and the temporary tree goes last.
    ~Room() {
        screen.reset();
        tools.reset();
        cursor.reset();
        ReleaseGraphics();
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }
};

// Argument 0: the device's generic path alone, as it drew before its shortcuts.
void BM_ObjectTreeFrame(benchmark::State& state) {
    Room room;
    if (!room.Build()) {
        state.SkipWithError("cannot build the room");
        return;
    }
    // The cast holds because Build installed a headless SdlGraphicsDevice; Arg 1 turns the
    // shortcuts on and Arg 0 turns them off.
    static_cast<kiv::SdlGraphicsDevice&>(*g_ptrDevice).SetDrawingShortcuts(state.range(0) != 0);
    for (auto _ : state) {
        room.DrawFrame();
    }
    // Reading a pixel after the loop makes the drawn frame an observed result.
    benchmark::DoNotOptimize(g_ptrDevice->ReadPixel(400, 300));
}
BENCHMARK(BM_ObjectTreeFrame)->ArgName("shortcuts")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The floor under any frame: copying 800 × 600 ARGB pixels once.
void BM_CopyFramePixels(benchmark::State& state) {
    // 800 × 600 = 480,000 opaque pixels, 1,920,000 bytes per copy.
    std::vector<std::uint32_t> from(kiv::kScreenWidth * kiv::kScreenHeight, 0xFF102030);
    std::vector<std::uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        // ClobberMemory makes every iteration's copy count as written, so the copy cannot be
        // dropped or moved out of the loop.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyFramePixels)->Unit(benchmark::kMicrosecond);

}  // namespace
