// The game on the sample data, headless: start-up from the game window's load to the first
// drawn frame, a change to a screen that is not cached and to one that is, and one frame
// of the busiest screen (the one with the most objects). User files go to a temporary
// folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameSession.h"
#include "core/Globals.h"
#include "flow/GameLogicLayer.h"
#include "flow/ScreenKeeper.h"
#include "gfx/Graphics.h"
#include "platform/AudioServices.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Timers.h"

namespace {

namespace fs = std::filesystem;

int CountObjects(IGameObject& object) {
    int count = 1;
    for (auto& entry : object.Children()) count += CountObjects(*entry.item);
    return count;
}

// One headless game on the sample data in virtual time.
class Game {
public:
    Game() {
        char pattern[] = "/tmp/kivbench-XXXXXX";
        if (mkdtemp(pattern) != nullptr) m_user = pattern;
        kiv::InstallMessageBoxes(&m_messages);
        kiv::InstallFolder(std::make_unique<kiv::ProgramFolder>(KIV_DEFAULT_DATA_DIR, m_user));
        g_strAppPath = KIV_DEFAULT_DATA_DIR;
        kiv::InstallTimeServices(&m_timers.GetClock(), &m_timers);
        kiv::InstallAudio(std::make_unique<kiv::AudioServices>(false));
    }
    ~Game() {
        Stop();
        kiv::InstallAudio(nullptr);
        kiv::InstallTimeServices(nullptr, nullptr);
        kiv::InstallMessageBoxes(nullptr);
        std::error_code ignored;
        if (!m_user.empty()) fs::remove_all(m_user, ignored);
    }
    bool Start() {
        m_running = StartUpGame(GameOptions{true, false});
        return m_running && g_ptrGameLogicLayer && g_ptrGameLogicLayer->CurrentScreen();
    }
    void Stop() {
        if (m_running) ShutDownGame();
        m_running = false;
    }
    void Frame() { m_timers.Advance(GameLogicLayer::kFrameIntervalMs); }
    static void Send(const std::string& message) {
        bool ignored = false;
        g_ptrGameLogicLayer->HandleMessage(message, nullptr, false, ignored);
    }
    // The listed screens, the one with the most objects first.
    static std::vector<std::string> ScreensByWeight() {
        std::vector<std::pair<int, std::string>> weighted;
        std::vector<std::string> names;
        g_ptrGameLogicLayer->Keeper()->EnumerateScreens(names);
        for (const std::string& name : names) {
            if (auto screen = g_ptrGameLogicLayer->Keeper()->GetScreen(name)) {
                weighted.emplace_back(CountObjects(*screen), name);
            }
        }
        std::sort(weighted.rbegin(), weighted.rend());
        names.clear();
        for (auto& [weight, name] : weighted) names.push_back(name);
        return names;
    }

private:
    std::string m_user;
    kiv::RecordingMessageBoxes m_messages{false};
    kiv::ManualTimers m_timers;
    bool m_running = false;
};

void BM_StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Game game;
        if (!game.Start()) {
            state.SkipWithError("the sample game does not start");
            return;
        }
        game.Frame();
        state.PauseTiming();
        game.Stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// Changes between rooms; `cached` keeps both in the cache, otherwise the target is dropped
// from the cache before each change.
void ScreenChange(benchmark::State& state, bool cached) {
    Game game;
    if (!game.Start()) {
        state.SkipWithError("the sample game does not start");
        return;
    }
    const std::vector<std::string> screens = Game::ScreensByWeight();
    if (screens.size() < 3) {
        state.SkipWithError("the sample game has too few screens");
        return;
    }
    ScreenKeeper& keeper = *g_ptrGameLogicLayer->Keeper();
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& target = screens[1 + next++ % 2];
        if (!cached) {
            state.PauseTiming();
            if (auto screen = keeper.GetScreen(target);
                screen && screen.get() != g_ptrGameLogicLayer->CurrentScreen()) {
                keeper.ReleaseScreen(screen.get());
            }
            state.ResumeTiming();
        }
        Game::Send("cs_" + target);
    }
}
void BM_ChangeToUncachedScreen(benchmark::State& state) { ScreenChange(state, false); }
void BM_ChangeToCachedScreen(benchmark::State& state) { ScreenChange(state, true); }
BENCHMARK(BM_ChangeToUncachedScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeToCachedScreen)->Unit(benchmark::kMicrosecond);

// A frame of the busiest screen: drawn whole (`still` false), or, when nothing on it has
// changed, what the frame procedure still does (walking the screens, comparing the frame).
void BusiestScreenFrame(benchmark::State& state, bool still) {
    Game game;
    if (!game.Start()) {
        state.SkipWithError("the sample game does not start");
        return;
    }
    const std::vector<std::string> screens = Game::ScreensByWeight();
    if (screens.empty()) {
        state.SkipWithError("the sample game lists no screen");
        return;
    }
    Game::Send("cs_" + screens.front());
    state.SetLabel(screens.front());
    g_ptrDevice->SetFrameSkipping(still);
    for (auto _ : state) g_ptrGameLogicLayer->draw();
}
void BM_BusiestScreenFrame(benchmark::State& state) { BusiestScreenFrame(state, false); }
void BM_StillScreenFrame(benchmark::State& state) { BusiestScreenFrame(state, true); }
BENCHMARK(BM_BusiestScreenFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StillScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
