// One tick of each arcade game at its fullest: the bobbler with 42 cells, the breaker with
// its 32 bricks all standing (the ball tested against every one of them), the shooter with
// twelve enemies and all ten shots in flight (each tested against every enemy). The
// program folder is written to a temporary directory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/Globals.h"
#include "gfx/Graphics.h"
#include "minigames/PlayAreaObjects.h"
#include "platform/AudioServices.h"
#include "platform/Bitmap.h"
#include "platform/ProgramFolder.h"
#include "platform/SdlGraphicsDevice.h"
#include "platform/Timers.h"
#include "registry/ObjectFactory.h"

namespace {

namespace fs = std::filesystem;

// Makes the parent directories first, so a nested path such as Info/cells/states.txt can be
// written into an empty temporary root. Binary mode keeps each "\n" as written, and the temporary
// stream is flushed and closed when the statement ends.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Owns one game's setup for one benchmark: the temporary root, the manual timers that stand in for
// the time services, and the screen object. The destructor tears these down in reverse.
struct Arcade {
    fs::path root;
    kiv::ManualTimers timers;
    std::shared_ptr<IGameObject> screen;

    // Builds the folder of one game ("bobbler", "breaker", "shooter") and turns its screen
    // on; returns its area, or nullptr.
    template <class Area>
    Area* Build(const std::string& game, const std::string& type, int width, int height,
                const std::vector<std::string>& cellFiles) {
        // mkdtemp replaces the XXXXXX in place, so the pattern has to be a writable array rather
        // than a string literal.
        char pattern[] = "/tmp/kivbench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return nullptr;
        // Set before anything can fail, so the destructor removes the directory even when a later
        // step of Build returns nullptr.
        root = pattern;
        const fs::path data = root / "data";
        const fs::path info = data / "Info";
        // A solid picture of the requested size; frames.txt below repeats the same width and
        // height, so the cell frame matches the picture (100 × 100 for the bobbler).
        kiv::Bitmap picture(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) picture.SetPixel(x, y, kiv::RgbColor(200, 40, 40));
        }
        fs::create_directories(info / "cells");
        kiv::SaveBmpFile(picture, info / "cells" / "cell.bmp");
        // Two states, "default" and "bad", each written as six lines.
        WriteText(info / "cells" / "states.txt",
                  "default\nnothing\nshow\nnothing\n-\n-\nbad\nnothing\nshow\nnothing\n-\n-\n");
        WriteText(info / "cells" / "anims.txt",
                  "\\Info\\cells\\cell.bmp\n\\Info\\cells\\frames.txt\nshow\n100\nonce\nnothing\n"
                  "c\nstatedone\n");
        WriteText(info / "cells" / "frames.txt", "c\nnothing\nstable\nstable\n0\n0\n" +
                                                     std::to_string(width) + "\n" +
                                                     std::to_string(height) + "\n-\n");
        const fs::path folder = info / game;
        WriteText(folder / "screen.txt",
                  "subgame\nscreen\n0\n0\n0\n0\n<CurrentDirectory>\\data.txt\n"
                  "<CurrentDirectory>\\children.txt\n\n");
        WriteText(folder / "data.txt",
                  "\\Info\\cells\\states.txt\nnothing\nnothing\nnothing\nunused\n");
        WriteText(folder / "children.txt", "<CurrentDirectory>\\area.txt\n");
        // The area takes the caller's type (for example "playareabobbler") and is named "area",
        // the name Find looks up after the screen turns on.
        WriteText(folder / "area.txt", type +
                                           "\narea\n0\n0\n0\n0\n<CurrentDirectory>\\areadata.txt\n"
                                           "nothing\n\n");
        WriteText(folder / "areadata.txt",
                  "\\Info\\cells\\states.txt\nnothing\nnothing\nnothing\n"
                  "unused\n<CurrentDirectory>\\cells.txt\n");
        WriteText(folder / "cells.txt", "cells\n1\n1\n<CurrentDirectory>\\list.txt\n");
        std::string list;
        // Every cell file gets the same states and animation, and list.txt names each one in the
        // order given.
        for (const std::string& file : cellFiles) {
            WriteText(
                folder / file,
                "\\Info\\cells\\states.txt\n\\Info\\cells\\anims.txt\nnothing\nnothing\nunused\n");
            list += "<CurrentDirectory>\\" + file + "\n";
        }
        WriteText(folder / "list.txt", list);
        std::string formation;
        // Twelve formation entries with y 100 and x = 20 + 50·i, so x runs 20, 70, …, 570; the
        // file ends with "*".
        for (int i = 0; i < 12; ++i) formation += std::to_string(20 + 50 * i) + " 100 ";
        WriteText(info / "shooterdata.txt", formation + "*");

        g_strAppPath = data.string();
        kiv::InstallFolder(
            std::make_unique<kiv::ProgramFolder>(data.string(), (root / "user").string()));
        // Ticks read the manual clock, so the game's timing does not depend on how long a measured
        // iteration takes.
        kiv::InstallTimeServices(&timers.GetClock(), &timers);
        kiv::InstallAudio(std::make_unique<kiv::AudioServices>(false));
        InitGraphicsWithDevice(kiv::SdlGraphicsDevice::CreateHeadless());
        AnimatingObjects = std::make_unique<kiv::KeyedList<IGameObject*>>();
        screen =
            CreateGameObject(g_strAppPath + "\\Info\\" + game + "\\screen.txt", nullptr, nullptr);
        if (!screen) return nullptr;
        screen->TurnOn();
        // Find returns a pointer to the child's shared_ptr, or nullptr when no child is named
        // "area".
        std::shared_ptr<IGameObject>* area = screen->Children().Find("area");
        if (area == nullptr) return nullptr;
        bool ignored = false;
        (*area)->HandleMessage("startgame", nullptr, false, ignored);
        // The dynamic_cast yields nullptr when the area is not of the requested type, and the
        // callers treat that as a failed build.
        return dynamic_cast<Area*>(area->get());
    }

    // The screen is released before the graphics it drew with, the services are then uninstalled,
    // and an error_code keeps a failed removal from throwing out of the destructor.
    ~Arcade() {
        if (screen) screen->Release(true);
        screen.reset();
        ReleaseGraphics();
        AnimatingObjects.reset();
        kiv::InstallAudio(nullptr);
        kiv::InstallTimeServices(nullptr, nullptr);
        kiv::InstallFolder(nullptr);
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }
};

void BM_BobblerTick(benchmark::State& state) {
    Arcade arcade;
    auto* area = arcade.Build<PlayAreaObject_Bob>(
        "bobbler", "playareabobbler", 100, 100,
        {"gooddata.txt", "cell1data.txt", "cell2data.txt", "cell3data.txt", "cell4data.txt",
         "cell5data.txt", "cell6data.txt"});
    if (area == nullptr) {
        state.SkipWithError("cannot build the bobbler");
        return;
    }
    // Twelve bad cells are added on top of the cells the started game holds, and the run is
    // skipped unless the total comes to exactly 42.
    area->AddBadCells(12);
    if (area->Cells().size() != 42) {
        state.SkipWithError("not 42 cells");
        return;
    }
    // Each iteration ticks the same running game; Stopped is checked only after the loop, so an
    // early end is reported but its timings are kept.
    for (auto _ : state) area->UpdateGameData();
    if (area->Stopped()) state.SkipWithError("the game ended");
    state.counters["cells"] = static_cast<double>(area->Cells().size());
}
BENCHMARK(BM_BobblerTick)->Unit(benchmark::kMicrosecond);

void BM_BreakerTick(benchmark::State& state) {
    Arcade arcade;
    auto* area = arcade.Build<PlayAreaObject_Bkr>(
        "breaker", "playareablinker", 48, 20,
        {"cell1data.txt", "cell2data.txt", "cell3data.txt", "cell4data.txt", "cell5data.txt",
         "balldata.txt", "paddledata.txt"});
    if (area == nullptr || area->Cells().size() != 32 || area->Ball() == nullptr) {
        state.SkipWithError("cannot build the breaker");
        return;
    }
    // Below every brick and above the paddle: each tick tests the ball against all of them.
    for (auto _ : state) {
        // The ball is put back at (300, 450) before every tick, so each measured tick starts from
        // the same place.
        area->Ball()->Setxpos(300);
        area->Ball()->Setypos(450);
        area->UpdateGameData();
    }
    // The run is marked as failed if the game stopped or PlayMode left 1 while it was being
    // measured.
    if (area->Stopped() || area->PlayMode() != 1) state.SkipWithError("the game paused or ended");
}
BENCHMARK(BM_BreakerTick)->Unit(benchmark::kMicrosecond);

void BM_ShooterTick(benchmark::State& state) {
    Arcade arcade;
    auto* area = arcade.Build<PlayAreaObject_Shtr>(
        "shooter", "playareashooter", 40, 40,
        {"player.txt", "enemy1.txt", "enemy2.txt", "enemy3.txt", "shot.txt"});
    // Builds with five cell files, and the run is skipped unless the started game has exactly 12
    // enemies and 10 shots.
    if (area == nullptr || area->Enemies().size() != 12 || area->Shots().size() != 10) {
        state.SkipWithError("cannot build the shooter");
        return;
    }
    // Ten of the player's shots flying up beside the formation, fired again before they
    // leave the screen.
    auto fire = [&] {
        for (const auto& shot : area->Shots()) {
            shot->SetVisible(true);
            shot->SetGoal(790, 535);
            shot->Reset();
            shot->SetGoodCell(true);
        }
    };
    int ticks = 0;
    for (auto _ : state) {
        // ticks++ % 40 is 0 on iterations 0, 40, 80, …, so the shots are fired on the first tick
        // and on every 40th one after it.
        if (ticks++ % 40 == 0) fire();
        area->UpdateGameData();
    }
    if (area->Stopped()) state.SkipWithError("the game ended");
}
BENCHMARK(BM_ShooterTick)->Unit(benchmark::kMicrosecond);

}  // namespace
