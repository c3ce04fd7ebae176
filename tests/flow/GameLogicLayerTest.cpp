// The game logic layer on the small game of tests/fixtures/flow: screens, tool bar, cursor,
// hints, sub-games and exit, driven by the commands and clicks the game sends it, on a
// manual clock, the headless audio output and the software renderer.

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TempProgramFolder.h"
#include "core/Globals.h"
#include "engine/GameObjectKind.h"
#include "engine/SoundState.h"
#include "flow/GameHost.h"
#include "flow/GameLogicLayer.h"
#include "flow/IntelliTester.h"
#include "flow/ScreenKeeper.h"
#include "gfx/Graphics.h"
#include "platform/AudioServices.h"
#include "platform/SdlGraphicsDevice.h"
#include "platform/Shutdown.h"
#include "platform/Timers.h"
#include "registry/GlobalRegistries.h"

class GameLogicLayerTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        UseFixture("flow");
        kiv::InstallTimeServices(&m_timers.GetClock(), &m_timers);
        kiv::InstallAudio(std::make_unique<kiv::AudioServices>(false));
        InitGraphicsWithDevice(kiv::SdlGraphicsDevice::CreateHeadless());
        AnimatingObjects = std::make_unique<kiv::KeyedList<IGameObject*>>();
    }
    void TearDown() override {
        StopGame();
        ReleaseGraphics();
        kiv::ClearShutdownRequest();
        kiv::InstallTimeServices(nullptr, nullptr);
        TempProgramFolder::TearDown();
    }

    // Start-up as the program does it: registries, then the layer.
    GameLogicLayer& StartGame() {
        g_ptrGameLogicLayer = std::make_shared<GameLogicLayer>();
        LoadGlobalSoundStates();
        LoadGlobalScripts();
        LoadGlobalPictures();
        LoadGlobalGameObjects(nullptr, g_ptrGameLogicLayer.get());
        g_ptrGameLogicLayer->Initialize(nullptr);
        g_ptrGameLogicLayer->TurnOn();
        return *g_ptrGameLogicLayer;
    }
    // Shutdown as the program does it: turn off (saves), release, drop the globals.
    void StopGame() {
        if (!g_ptrGameLogicLayer) return;
        g_ptrGameLogicLayer->TurnOff();
        g_ptrGameLogicLayer->Release();
        g_ptrGameLogicLayer.reset();
        g_bReleasingGlobals = true;
        if (g_cGlobalObjects) {
            for (auto& entry : *g_cGlobalObjects) entry.item->Release(true);
        }
        g_cGlobalObjects.reset();
        g_bReleasingGlobals = false;
    }

    void Send(const std::string& message) {
        bool isValid = false;
        g_ptrGameLogicLayer->HandleMessage(message, nullptr, false, isValid);
    }
    bool Verify(const std::string& message) {
        bool isValid = false;
        g_ptrGameLogicLayer->HandleMessage(message, nullptr, true, isValid);
        return isValid;
    }
    static std::string NameOf(IGameObject* object) {
        return object != nullptr ? object->ObjectName() : "(none)";
    }
    std::string DoctorState() { return FindGlobalObject("doctor")->CurrentState(); }
    IGameObject* ChildOf(IGameObject* parent, const std::string& name) {
        auto* found = parent->Children().Find(name);
        return found != nullptr ? found->get() : nullptr;
    }
    static std::size_t Occurrences(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    // Picks up the thermometer in the tool room.
    void PickUpThermometer() {
        Send("cs_floor1emptyroom");
        Send("mouseclick_320_220");  // the shelf
    }

    kiv::ManualTimers m_timers;
};

TEST_F(GameLogicLayerTest, TurnOnShowsTheIntroWithOverlaysMusicCursorAndFrameTimer) {
    GameLogicLayer& layer = StartGame();
    EXPECT_EQ(NameOf(layer.CurrentScreen()), "introscreen");
    ASSERT_NE(layer.ToolsScreen(), nullptr);
    EXPECT_TRUE(layer.ToolsScreen()->ObjectOn());
    EXPECT_EQ(layer.ToolsState(), "off") << "turned on, but neither drawn nor clickable";
    EXPECT_EQ(layer.CurrentCursor(), "hand");
    EXPECT_NE(ChildOf(layer.CursorsScreen(), "handcursor"), nullptr);
    EXPECT_EQ(layer.PersonCursor(), nullptr) << "the photo cursor is off";
    ASSERT_NE(layer.Music(), nullptr);
    EXPECT_TRUE(layer.Music()->IsPlaying());
    EXPECT_NE(layer.FrameTimerID(), 0u);
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(GameLogicLayerTest, ScreenChangesShowTheToolBarOnlyInRoomsAndHallsAndHintOnce) {
    GameLogicLayer& layer = StartGame();
    Send("CS_FLOOR1HALL1");
    EXPECT_EQ(NameOf(layer.CurrentScreen()), "floor1hall1");
    EXPECT_EQ(NameOf(layer.PreviousScreen()), "introscreen");
    EXPECT_EQ(layer.ToolsState(), "on");
    EXPECT_EQ(DoctorState(), "helpmedicalbook");

    Send("cs_elevator");
    EXPECT_EQ(layer.ToolsState(), "off");
    EXPECT_EQ(layer.CurrentCursor(), "hand");
    EXPECT_EQ(DoctorState(), "helpelevator");

    FindGlobalObject("doctor")->ProcessState("default");
    Send("cs_floor1hall1");
    EXPECT_EQ(DoctorState(), "default") << "a hint plays once";

    Send("screenprevious");
    EXPECT_EQ(NameOf(layer.CurrentScreen()), "elevator");
    EXPECT_EQ(layer.PreviousScreen(), nullptr);
    EXPECT_EQ(layer.ToolsState(), "on") << "screenprevious leaves the tool bar as it is";

    Send("cs_nosuchscreen");
    EXPECT_EQ(NameOf(layer.CurrentScreen()), "elevator") << "an unlisted screen changes nothing";
    EXPECT_NE(Log().find("nosuchscreen"), std::string::npos);
    // The event log holds the screens shown, in order, the way back included.
    std::string shown;
    std::istringstream lines(Log());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Screen shown: ", 0) == 0)
            shown += line.substr(14, line.find('\r') - 14) + " ";
    }
    EXPECT_EQ(shown, "introscreen floor1hall1 elevator floor1hall1 elevator ");
}

TEST_F(GameLogicLayerTest, HintFlagsLiveInHelpSysAcrossRuns) {
    Put(m_user / "HelpSys.txt", "false\nFALSE\nTrue\nfalse\nfalse\n");
    kiv::Folder().Rescan();
    GameLogicLayer& layer = StartGame();
    EXPECT_EQ(layer.HelpFlags(), (std::vector<bool>{false, false, true, false, false}));
    Send("cs_floor1emptyroom");
    EXPECT_EQ(DoctorState(), "default") << "line 3 suppresses the tool-room hint";
    Send("cs_floor1door1room");
    EXPECT_EQ(DoctorState(), "helppatientroom") << "and only that one";
    StopGame();
    EXPECT_EQ(Get(m_user / "HelpSys.txt"), "False\r\nTrue\r\nTrue\r\nFalse\r\nFalse\r\n");
}

TEST_F(GameLogicLayerTest, PickingUpAToolPutsItOnTheBar) {
    GameLogicLayer& layer = StartGame();
    PickUpThermometer();
    IGameObject* tool = ChildOf(layer.ToolsScreen(), "thermometertool");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->xpos(), 60);
    EXPECT_EQ(tool->ypos(), 500);
    IGameObject* shelf = ChildOf(layer.CurrentScreen(), "thermometer");
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->CurrentState(), "empty") << "the shelf's toolwon script ran";
    EXPECT_EQ(DoctorState(), "helptoolitem");

    // Asking again: the bar already has it and nothing changes.
    FindGlobalObject("doctor")->ProcessState("default");
    Send("tool_thermometer");
    EXPECT_EQ(layer.ToolsScreen()->Children().Count(), 1u);
    EXPECT_EQ(DoctorState(), "default");
}

TEST_F(GameLogicLayerTest, AClickThatTakesAToolIsNotAlsoUsedOnTheScreen) {
    GameLogicLayer& layer = StartGame();
    PickUpThermometer();
    IGameObject* recorder = ChildOf(layer.CurrentScreen(), "recorder");
    ASSERT_NE(recorder, nullptr);

    Send("mouseclick_80_520");  // the tool bar's first slot, over the recorder
    EXPECT_EQ(layer.CurrentCursor(), "thermometer");
    EXPECT_EQ(layer.PreviousCursor(), "hand");
    EXPECT_EQ(NameOf(layer.CursorObject()), "thermometercursor");
    EXPECT_EQ(ChildOf(layer.CursorsScreen(), "handcursor"), nullptr);
    EXPECT_EQ(recorder->CurrentState(), "default") << "the room did not get that click";

    Send("mouseclick_80_520");
    EXPECT_EQ(recorder->CurrentState(), "clicked") << "the next click reaches the room";

    Send("removeobj_currenttool");
    EXPECT_EQ(ChildOf(layer.ToolsScreen(), "thermometertool"), nullptr);
    EXPECT_EQ(layer.CurrentCursor(), "hand");
    EXPECT_EQ(NameOf(layer.CursorObject()), "handcursor");
}

TEST_F(GameLogicLayerTest, SubGameRoundTripGivesTheToolBackAndTellsThePatient) {
    GameLogicLayer& layer = StartGame();
    PickUpThermometer();
    Send("mouseclick_80_520");  // take the thermometer
    Send("cs_floor1door1room");
    Send("mouseclick_320_220");  // use it on the patient: the bobbler game starts
    EXPECT_EQ(NameOf(layer.CurrentScreen()), "bobblerscreen");
    EXPECT_EQ(layer.ToolsState(), "off");
    EXPECT_EQ(layer.CurrentCursor(), "hand");

    Send("subgame_won");
    EXPECT_EQ(NameOf(layer.CurrentScreen()), "floor1door1room");
    EXPECT_EQ(layer.ToolsState(), "on");
    EXPECT_EQ(layer.CurrentCursor(), "thermometer");
    IGameObject* patient = ChildOf(layer.CurrentScreen(), "patient");
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ(patient->CurrentState(), "better1");
}

TEST_F(GameLogicLayerTest, PersonCursorFollowsTheMouseBesideTheHand) {
    g_bPhotoOn = true;
    GameLogicLayer& layer = StartGame();
    ASSERT_NE(layer.PersonCursor(), nullptr);
    Send("mousemove_100_100");
    EXPECT_EQ(layer.PersonCursor()->xpos(), 18);
    EXPECT_EQ(layer.PersonCursor()->ypos(), 50);
    EXPECT_EQ(layer.CursorObject()->xpos(), 84);
    EXPECT_EQ(layer.CursorObject()->ypos(), 92);

    Send("subgame_bobblerscreen");
    EXPECT_FALSE(layer.PersonCursor()->Visible()) << "hidden during sub-games";
    Send("subgame_lost");
    EXPECT_TRUE(layer.PersonCursor()->Visible());
}

TEST_F(GameLogicLayerTest, ExitOnDemandShowsTheQuestionAndExitGameAsksForShutdown) {
    GameLogicLayer& layer = StartGame();
    IGameObject* question = ChildOf(layer.CursorsScreen(), "question");
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(question->Visible());
    Send("exitondemand");
    EXPECT_TRUE(layer.CursorsActive());
    EXPECT_TRUE(question->Visible());
    Send("endexitondemand");
    EXPECT_FALSE(layer.CursorsActive());

    EXPECT_FALSE(kiv::ShutdownRequested());
    EXPECT_EQ(kiv::Audio().Mixer().VoiceCount(), 1u) << "the music plays";
    Send("exitgame");
    EXPECT_TRUE(kiv::ShutdownRequested());
    EXPECT_EQ(kiv::Audio().Mixer().VoiceCount(), 0u) << "the music has stopped";
}

TEST_F(GameLogicLayerTest, SavedGameIsWrittenAtTurnOffUnlessTheGameWasReset) {
    StartGame();
    Send("cs_floor1emptyroom");
    StopGame();
    const std::string saved = Get(m_user / "userdata.txt");
    EXPECT_NE(saved.find("floor1emptyroom"), std::string::npos) << saved;

    StartGame();
    Send("resetgame");
    EXPECT_FALSE(std::filesystem::exists(m_user / "userdata.txt"));
    StopGame();
    EXPECT_FALSE(std::filesystem::exists(m_user / "userdata.txt")) << "nothing saved";
}

TEST_F(GameLogicLayerTest, VerificationAnswersWithoutChangingAnything) {
    GameLogicLayer& layer = StartGame();
    struct Case {
        const char* message;
        bool valid;
    };
    const Case cases[] = {
        {"cursor_thermometer", true},
        {"cursor_spoon", false},
        {"tool_anything", true},
        {"toscreen_currentscreen_x", true},
        {"toscreen_elevator_x", true},
        {"toscreen_attic_x", false},
        {"subgamedone", true},
        {"subgame_won", true},
        {"subgame_bobblerscreen", true},
        {"subgame_attic", false},
        {"cs_floor1hall1", true},
        {"cs_attic", false},
        {"resetalltools", true},
        {"screenprevious", true},
        {"toobj_doctor_runstate_x", true},
        {"mouseclick_1_2", true},
        {"exitgame", true},
        {"dance", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Verify(c.message), c.valid) << c.message;
    }
    EXPECT_EQ(NameOf(layer.CurrentScreen()), "introscreen");
    EXPECT_EQ(layer.CurrentCursor(), "hand");
    EXPECT_FALSE(kiv::ShutdownRequested());
}

TEST_F(GameLogicLayerTest, FramesDrawOnTheTimerAndTheMusicStartsAgainEvery3500) {
    GameLogicLayer& layer = StartGame();
    Send("cs_floor1emptyroom");
    m_timers.Advance(GameLogicLayer::kFrameIntervalMs);
    // The shelf, drawn by the frame timer: the block's colour (RGB 40, 80, 200).
    EXPECT_EQ(g_ptrDevice->ReadPixel(320, 220) & 0xFFFFFF, 0x2850C8u);

    m_timers.Advance(1000);  // the half-second music has played out
    EXPECT_FALSE(layer.Music()->IsPlaying());
    // 21 frames have been drawn so far; the restart comes with frame 3500.
    for (int frame = 22; frame < GameLogicLayer::kMusicRestartFrames; ++frame) layer.draw();
    EXPECT_FALSE(layer.Music()->IsPlaying());
    layer.draw();
    EXPECT_TRUE(layer.Music()->IsPlaying());
}

// A still screen costs no pixel work: after one drawn frame, frames draw and present nothing
// until something on screen changes, and then once.
TEST_F(GameLogicLayerTest, AStillScreenIsDrawnOnceAndEachChangeOnceMore) {
    GameLogicLayer& layer = StartGame();
    auto* device = dynamic_cast<kiv::SdlGraphicsDevice*>(g_ptrDevice.get());
    ASSERT_NE(device, nullptr);
    Send("cs_floor1emptyroom");
    IGameObject* shelf = ChildOf(layer.CurrentScreen(), "thermometer");
    ASSERT_NE(shelf, nullptr);
    // Frames drawn and presented over the next `frames` ticks of the frame timer.
    const auto draws = [&](int frames) {
        const std::uint64_t drawn = device->FramesDrawn();
        const std::uint64_t presented = device->FramesPresented();
        m_timers.Advance(frames * static_cast<std::int64_t>(GameLogicLayer::kFrameIntervalMs));
        EXPECT_EQ(device->FramesPresented() - presented, device->FramesDrawn() - drawn);
        return device->FramesDrawn() - drawn;
    };
    EXPECT_EQ(draws(1), 1u);
    EXPECT_EQ(draws(10), 0u) << "a still room";

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"the mouse moves the cursor", [&] { layer.MapMouseCoords(500, 100); }},
        {"an object moves", [&] { shelf->Setxpos(310); }},
        {"an object is hidden", [&] { shelf->SetVisible(false); }},
        {"an object is shown", [&] { shelf->SetVisible(true); }},
        {"a child is added",
         [&] {
             auto doctor = FindGlobalObject("doctor");
             doctor->SetParent(layer.CurrentScreen());
             layer.CurrentScreen()->AddChildObject(doctor);
         }},
        {"the screen changes, with the tool bar", [&] { Send("cs_floor1hall1"); }},
        {"the exit question comes up", [&] { Send("exitondemand"); }},
    };
    for (const Change& change : changes) {
        change.make();
        EXPECT_EQ(draws(1), 1u) << change.what;
        EXPECT_EQ(draws(5), 0u) << change.what << ", then still";
    }

    // A running effect moves its points every frame; once it has ended the screen is still.
    Send("cs_floor1emptyroom");
    draws(1);
    IGameObject* sparkling = ChildOf(layer.CurrentScreen(), "thermometer");
    bool isValid = false;
    sparkling->HandleMessage("specialeffect_flowerfireworks", nullptr, false, isValid);
    const GameObject& inner = dynamic_cast<GameObjectKind&>(*sparkling).Inner();
    ASSERT_FALSE(inner.Effects().empty());
    int running = 0;
    while (!inner.Effects().empty() && running < 1000) {
        EXPECT_EQ(draws(1), 1u) << "effect frame " << running;
        ++running;
    }
    EXPECT_GT(running, 1);
    EXPECT_LE(draws(1), 1u) << "the frame the effect ended";
    EXPECT_EQ(draws(5), 0u) << "after the effect";
}

TEST_F(GameLogicLayerTest, ATesterRecordingReplaysIntoTheGame) {
    const std::string file = (m_base / "pickup.txt").string();
    // In the tool room: a click on the shelf, then one on the tool bar's first slot.
    Put(file, "B\nmc\nmc\n2\n320\n220\nE\nB\nmc\nmc\n1\n80\n520\nE\n");
    SetTesterSwitch(TesterMode::Play, file);
    GameLogicLayer& layer = StartGame();
    SetTesterSwitch(TesterMode::Off, "");
    ASSERT_NE(layer.Tester(), nullptr);
    Send("cs_floor1emptyroom");
    m_timers.Advance(300);
    EXPECT_NE(ChildOf(layer.ToolsScreen(), "thermometertool"), nullptr);
    EXPECT_EQ(layer.CurrentCursor(), "thermometer");
}

TEST_F(GameLogicLayerTest, CommandsWithoutTheirObjectOnlyLog) {
    GameLogicLayer& layer = StartGame();
    Send("screenprevious");
    Send("subgamedone");
    Send("cursor_spoon");
    EXPECT_EQ(NameOf(layer.CurrentScreen()), "introscreen");
    EXPECT_EQ(layer.CursorObject(), nullptr);
    EXPECT_EQ(layer.CurrentCursor(), "spoon");
    const std::string log = Log();
    for (const char* line : {"screenprevious with no previous screen",
                             "subgamedone with no previous screen", "spooncursor is missing"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
}

TEST_F(GameLogicLayerTest, ScreenAndToolWalkUsesEveryToolFivePassesAScreenThenExits) {
    GameLogicLayer& layer = StartGame();
    layer.StartScreenWalk(true);
    // Each screen: five passes of one step per tool and one to count the pass, then the
    // screen change; the only global tool is the thermometer.
    m_timers.Advance(11 * 1000);
    const std::string log = Log();
    const std::string message =
        "Current Message: toscreen_currentscreen_totype_patient_useraction_thermometermouseclick";
    std::size_t count = 0;
    for (std::size_t at = log.find(message); at != std::string::npos;
         at = log.find(message, at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 5u) << log;
    EXPECT_NE(log.find("Current Screen: introscreen"), std::string::npos);
    EXPECT_EQ(log.find("Current Screen: floor1hall1"), std::string::npos) << "one screen so far";
    EXPECT_FALSE(kiv::ShutdownRequested());

    m_timers.Advance(100 * 1000);
    EXPECT_TRUE(kiv::ShutdownRequested()) << "past the last screen the walk exits";
}

TEST_F(GameLogicLayerTest, MessagesForObjectsAreDeliveredOnTheScreenNotPassedBackUp) {
    // A hint whose name holds "subgame", which screens pass up; the layer hands every
    // "toobj" back to the screen shown.
    const std::string states =
        Get(std::string(KIV_FIXTURES_DIR) + "/flow/Info/objects/doctorstates.txt");
    WriteProgramFile("\\Info\\objects\\doctorstates.txt",
                     states + "subgamehint\nnothing\nshow\nnothing\n-\n-\n");
    GameLogicLayer& layer = StartGame();
    Send("cs_floor1door1room");
    Send("toobj_doctor_runstate_subgamehint");
    EXPECT_EQ(DoctorState(), "subgamehint");

    // A sub-game screen passes "done", "won" and "lost" up; a message for one of its
    // objects is still its own.
    FindGlobalObject("doctor")->ProcessState("default");
    Send("subgame_bobblerscreen");
    Send("toobj_doctor_runstate_floordone");
    EXPECT_EQ(DoctorState(), "floordone");
    Send("subgame_lost");

    // The floor-done hint waits while a sub-game is shown and plays back in the room.
    FindGlobalObject("doctor")->ProcessState("default");
    Send("playfloordone");
    Send("subgame_bobblerscreen");
    EXPECT_EQ(NameOf(layer.CurrentScreen()), "bobblerscreen");
    EXPECT_EQ(DoctorState(), "default");
    EXPECT_TRUE(layer.FloorDonePending());
    Send("subgame_won");
    EXPECT_EQ(NameOf(layer.CurrentScreen()), "floor1door1room");
    EXPECT_EQ(DoctorState(), "floordone");
    EXPECT_FALSE(layer.FloorDonePending());
    EXPECT_EQ(Log().find("Warning"), std::string::npos) << Log();
}

TEST_F(GameLogicLayerTest, ObjectsThatAnswerEachOtherStopAtTheBudgetOfTheirEvent) {
    // Two buttons whose click sends every button a click: each round doubles the work.
    for (const char* name : {"echo1", "echo2"}) {
        WriteProgramFile(std::string("\\Info\\objects\\") + name + ".txt",
                         std::string("button\n") + name +
                             "\n0\n0\n0\n0\n\\Info\\objects\\echodata.txt\nnothing\nnothing\n");
    }
    WriteProgramFile("\\Info\\objects\\echodata.txt",
                     "\\Info\\objects\\echostates.txt\n\\Info\\pics\\blockanims.txt\nnothing\n"
                     "\\Info\\objects\\echoscripts.txt\nunused\n");
    WriteProgramFile("\\Info\\objects\\echostates.txt", "default\nnothing\nshow\necho\n-\n-\n");
    WriteProgramFile("\\Info\\objects\\echoscripts.txt", "echo\n\\Info\\objects\\echo.txt\n-\n");
    WriteProgramFile("\\Info\\objects\\echo.txt",
                     "begin\nif action = handmouseclick\n"
                     "mtp totype_button_useraction_handmouseclick\nendif\nend\n");
    WriteProgramFile("\\Info\\screens\\doorroomchildren.txt",
                     "\\Info\\objects\\echo1.txt xpos_100 ypos_100\n"
                     "\\Info\\objects\\echo2.txt xpos_300 ypos_100\n");
    GameLogicLayer& layer = StartGame();
    Send("cs_floor1door1room");

    // The chain is cut where it goes too deep and the rest of the event's work is refused;
    // the log gets one line for it.
    const std::string warning = "Warning";
    layer.MapMouseClick(120, 120);
    EXPECT_EQ(Occurrences(Log(), warning), 1u) << Log();
    layer.MapMouseClick(320, 120);
    EXPECT_EQ(Occurrences(Log(), warning), 2u) << "the next click has a budget of its own";

    Send("cs_elevator");
    EXPECT_EQ(NameOf(layer.CurrentScreen()), "elevator") << "the game goes on";
}

TEST_F(GameLogicLayerTest, TheScreensShownAndLeftAreNeverEvicted) {
    GameLogicLayer& layer = StartGame();
    const ScreenKeeper& keeper = *layer.Keeper();
    auto released = [&](const std::string& name) {
        const ScreenCacheEntry* entry = keeper.ScreenCache().Find(name);
        return entry == nullptr || entry->m_bIsReleased;
    };

    // A change to the screen already shown, then on: that screen is the one to go back to.
    Send("cs_floor1emptyroom");
    Send("cs_floor1emptyroom");
    Send("cs_elevator");
    EXPECT_EQ(NameOf(layer.PreviousScreen()), "floor1emptyroom");
    EXPECT_FALSE(released("floor1emptyroom"));
    // Two screens fetched behind the game's back fill the cache and evict what was freed.
    Send("toscreen_floor1door1room_nothing");
    Send("toscreen_floor1hall1_nothing");
    Send("screenprevious");
    EXPECT_EQ(NameOf(layer.CurrentScreen()), "floor1emptyroom");
    EXPECT_NE(ChildOf(layer.CurrentScreen(), "thermometer"), nullptr) << "shown whole";
    EXPECT_FALSE(released("floor1emptyroom"));

    // Going back to the screen that is shown does not free it either.
    Send("cs_floor1emptyroom");
    Send("screenprevious");
    EXPECT_FALSE(released("floor1emptyroom"));

    // A sub-game keeps the room it was started from until the child is back.
    Send("subgame_bobblerscreen");
    EXPECT_FALSE(released("floor1emptyroom"));
    Send("toscreen_elevator_nothing");
    Send("toscreen_introscreen_nothing");
    Send("toscreen_floor1door1room_nothing");
    EXPECT_FALSE(released("floor1emptyroom"));
    Send("subgamedone");
    EXPECT_EQ(NameOf(layer.CurrentScreen()), "floor1emptyroom");
    EXPECT_NE(ChildOf(layer.CurrentScreen(), "thermometer"), nullptr);
}

TEST_F(GameLogicLayerTest, AScreenMessagedWhileNotShownMayBeEvictedAgain) {
    GameLogicLayer& layer = StartGame();
    const ScreenKeeper& keeper = *layer.Keeper();
    for (const char* name : {"floor1hall1", "floor1door1room", "floor1emptyroom", "elevator"}) {
        SCOPED_TRACE(name);
        Send(std::string("toscreen_") + name + "_nothing");
        const ScreenCacheEntry* entry = keeper.ScreenCache().Find(name);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->m_bIsReleased) << "only the screens shown are held";
    }
    Send("toscreen_currentscreen_nothing");
    EXPECT_FALSE(keeper.ScreenCache().Find("introscreen")->m_bIsReleased);
    EXPECT_LE(keeper.ScreenCache().Count(), ScreenKeeper::kCacheSize);
}

TEST_F(GameLogicLayerTest, ASubGameThatIsNotListedLeavesThePersonCursorShown) {
    g_bPhotoOn = true;
    GameLogicLayer& layer = StartGame();
    ASSERT_NE(layer.PersonCursor(), nullptr);
    Send("subgame_nosuchgame");
    EXPECT_EQ(NameOf(layer.CurrentScreen()), "introscreen");
    EXPECT_TRUE(layer.PersonCursor()->Visible());
    EXPECT_NE(Log().find("nosuchgame"), std::string::npos);
}

TEST_F(GameLogicLayerTest, ANewCursorAppearsUnderThePointer) {
    GameLogicLayer& layer = StartGame();
    auto at = [&](IGameObject* cursor) {
        return cursor == nullptr
                   ? std::string("(none)")
                   : std::to_string(cursor->xpos()) + "," + std::to_string(cursor->ypos());
    };
    // The hot spot is at (16, 8) of the cursor's picture. (A window places the first hand by
    // the pointer's entering it, which the desktop tests show.)
    PickUpThermometer();
    Send("mouseclick_80_520");  // take the thermometer
    EXPECT_EQ(NameOf(layer.CursorObject()), "thermometercursor");
    EXPECT_EQ(at(layer.CursorObject()), "64,512") << "the tool taken in hand";

    Send("cs_floor1door1room");
    Send("mousemove_330_230");
    Send("mouseclick_320_220");  // on the patient: the sub-game starts with the hand
    EXPECT_EQ(NameOf(layer.CursorObject()), "handcursor");
    EXPECT_EQ(at(layer.CursorObject()), "304,212") << "the hand in the sub-game";
}

TEST_F(GameLogicLayerTest, EachScreenShowsTheDoctorWhereItsChildrenFilePlacesIt) {
    // The shared doctor on the intro and in the patient's room, at different places.
    WriteProgramFile("\\Info\\screens\\introscreen.txt",
                     "hall\nintroscreen\n0\n0\n0\n0\n\\Info\\screens\\screendata.txt\n"
                     "\\Info\\screens\\introchildren.txt\nnothing\n");
    WriteProgramFile("\\Info\\screens\\introchildren.txt",
                     "GlobalObject_doctor xpos_150 ypos_260\n");
    WriteProgramFile("\\Info\\screens\\doorroomchildren.txt",
                     "\\Info\\objects\\patient.txt xpos_300 ypos_200\n"
                     "GlobalObject_doctor xpos_640 ypos_255\n");
    WriteProgramFile("\\Info\\screens\\elevator.txt",
                     "hall\nelevator\n0\n0\n0\n0\n\\Info\\screens\\screendata.txt\n"
                     "\\Info\\screens\\liftchildren.txt\nnothing\n");
    WriteProgramFile("\\Info\\screens\\liftchildren.txt",
                     "GlobalObject_doctor xpos_600 ypos_320\n");
    auto doctorAt = [] {
        IGameObject& doctor = *FindGlobalObject("doctor");
        return std::to_string(doctor.xpos()) + "," + std::to_string(doctor.ypos());
    };

    GameLogicLayer& layer = StartGame();
    EXPECT_EQ(doctorAt(), "150,260");
    Send("cs_floor1door1room");
    EXPECT_EQ(doctorAt(), "640,255");
    Send("toscreen_introscreen_nothing");
    EXPECT_EQ(doctorAt(), "640,255") << "a screen not shown leaves the doctor where it is";
    Send("toscreen_elevator_nothing");
    EXPECT_EQ(doctorAt(), "640,255") << "so does one built only to take a message";
    Send("screenprevious");
    EXPECT_EQ(NameOf(layer.CurrentScreen()), "introscreen");
    EXPECT_EQ(doctorAt(), "150,260");
    Send("cs_elevator");
    EXPECT_EQ(doctorAt(), "600,320");
    Send("cs_floor1door1room");
    StopGame();  // saved while the doctor stands in the room

    StartGame();
    EXPECT_EQ(doctorAt(), "150,260") << "the intro after a restart";
    Send("cs_floor1door1room");
    EXPECT_EQ(doctorAt(), "640,255");
    StopGame();

    // A saved game written before the doctor had a place per screen still loads, and the
    // place it holds for the doctor gives way to the screen's own.
    Put(m_user / "userdata.txt",
        "begin\nbegin\nintroscreen\ndefault\n0\n0\nTrue\nbegin\ndoctor\ndefault\n640\n255\n"
        "True\nend\nend\nend\n");
    StartGame();
    EXPECT_EQ(doctorAt(), "150,260");
    EXPECT_EQ(Log().find("saved game"), std::string::npos) << Log();
}

// The first command in test order decides: a word found anywhere beats a first field that
// comes later in the order, and a first field tried earlier beats a word anywhere.
TEST(GameLogicLayerCommands, TheFirstMatchingCommandInTestOrderDecides) {
    const std::pair<const char*, const char*> cases[] = {
        {"CS_floor1hall1", "cs"},
        {"toscreen_tools_subgamedone", "toscreen"},
        {"removeobj_resettools", "resettools"},
        {"subgame_won", "subgame"},
        {"mtp_subgamedone", "subgamedone"},
        {"hideobj_screenprevious", "screenprevious"},
        {"resetalltools", "resetalltools"},
        {"exitgame_now", "exitgame"},
        {"showobj_lamp", ""},
        {"", ""},
    };
    for (const auto& [message, command] : cases) {
        EXPECT_EQ(GameLogicLayer::CommandOf(message), command) << message;
    }
}
