#include "core/GameSession.h"

#include <memory>

#include "core/Globals.h"
#include "core/Settings.h"
#include "flow/GameLogicLayer.h"
#include "flow/ModeScripts.h"
#include "gfx/Graphics.h"
#include "platform/EventLoop.h"
#include "registry/GlobalRegistries.h"
#include "registry/QuestionList.h"
#include "util/Random.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

bool StartUpGame(const GameOptions& options, LoadingWindow* loading) {
    LoadingWindow quiet;
    LoadingWindow& window = loading != nullptr ? *loading : quiet;
    window.TurnOnProgressBar();
    window.RegisterTick();
    WriteCrashMarker(true);
    g_bUseDirect3D = true;
    g_bFullScreen = true;
    g_bReleasingGlobals = false;
    g_bNotEasy = !kiv::EqualsNoCase(g_strDifficulty, "Easy");
    // Each game starts the sequence afresh, as a new process would: a replayed session then
    // meets the same fire and the same arcade cells however many games ran before it here.
    kiv::GameRandom().Seed(1);
    // The log first, so a missing patient-script variant is reported in it.
    CreateGameEventLog();
    InstallModeScripts(!g_bNotEasy);

    g_cGlobalObjects = std::make_unique<kiv::KeyedList<std::shared_ptr<IGameObject>>>();
    g_cGlobalSoundStates = std::make_unique<kiv::KeyedList<std::shared_ptr<SoundState>>>();
    g_cGlobalScriptStates = std::make_unique<kiv::KeyedList<std::shared_ptr<ScriptState>>>();
    g_cGlobalPictures = std::make_unique<kiv::KeyedList<std::shared_ptr<PictureReference>>>();
    AnimatingObjects = std::make_unique<kiv::KeyedList<IGameObject*>>();

    kiv::DeviceOptions device;
    device.headless = options.headless;
    device.fullScreen = options.fullScreen;
    if (!InitGraphics(device)) {
        window.TurnOffProgressBar();
        ShutDownGame();
        return false;
    }
    window.RegisterTick();  // making the device is one of the slow steps

    SetRegisterTick([&window] { window.RegisterTick(); });
    LoadGlobalSoundStates();
    window.RegisterTick();
    g_ptrGameLogicLayer = std::make_shared<GameLogicLayer>();
    LoadGlobalScripts();
    window.RegisterTick();
    LoadGlobalPictures();
    window.RegisterTick();
    LoadGlobalGameObjects(nullptr, g_ptrGameLogicLayer.get());
    window.RegisterTick();
    SetRegisterTick(nullptr);
    LoadQuestionList(g_strAppPath + kQuestionListFile);

    g_ptrGameLogicLayer->Initialize(nullptr);
    g_ptrGameLogicLayer->TurnOn();
    window.RegisterTick();  // so is building the first screen
    window.TurnOffProgressBar();
    if (!options.headless && options.fullScreen) ResetGraphicsFullScreen();
    if (g_ptrDevice) SetRenderStates(*g_ptrDevice);
    return true;
}

void ShutDownGame() {
    if (g_ptrGameLogicLayer) {
        // Kept alive until Release has returned, even if a callback drops the global.
        std::shared_ptr<GameLogicLayer> layer = g_ptrGameLogicLayer;
        layer->TurnOff();
        layer->Release();
        g_ptrGameLogicLayer.reset();
    }
    // Only once everything is saved: a run that dies while saving is offered safe mode.
    WriteCrashMarker(false);
    g_bReleasingGlobals = true;
    if (g_cGlobalObjects) {
        for (auto& entry : *g_cGlobalObjects) entry.item->Release(true);
    }
    g_bReleasingGlobals = false;
    g_cGlobalObjects.reset();
    g_cGlobalSoundStates.reset();
    g_cGlobalScriptStates.reset();
    g_cGlobalPictures.reset();
    AnimatingObjects.reset();
    ClearQuestionList();
    DropGameEventLog();
    ReleaseGraphics();
}

void HandleGameInput(const kiv::InputEvent& event) {
    std::shared_ptr<GameLogicLayer> layer = g_ptrGameLogicLayer;
    if (!layer) return;
    using Kind = kiv::InputEvent::Kind;
    const auto x = static_cast<std::int16_t>(event.x);
    const auto y = static_cast<std::int16_t>(event.y);
    switch (event.kind) {
        case Kind::MouseDown:
            layer->MapMouseClick(x, y);
            break;
        case Kind::MouseMove:
            layer->MapMouseCoords(x, y);
            break;
        case Kind::KeyChar:
            if (event.charCode == 27) {
                bool isValid = false;
                layer->HandleMessage("exitondemand", nullptr, false, isValid);
            }
            break;
        default:
            break;
    }
}
