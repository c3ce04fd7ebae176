// The sample game in data/ as the engine reads it: the global registries load, every listed
// screen builds and passes the verification walk with no "not found" message, nothing in
// the event log and no command the game logic would refuse; and the flows the rooms rely
// on (picking up a tool, treating the patient, the sub-game result, the exit question) send
// the messages the game logic acts on.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "MessageSending.h"
#include "TempProgramFolder.h"
#include "core/Globals.h"
#include "engine/GameObject.h"
#include "engine/GameObjectKind.h"
#include "engine/ObjState.h"
#include "engine/SoundState.h"
#include "flow/GameLogicLayer.h"
#include "flow/ModeScripts.h"
#include "gfx/Graphics.h"
#include "minigames/FireScreenObjects.h"
#include "minigames/PlayArea.h"
#include "minigames/PlayAreaObjects.h"
#include "minigames/PuzzleObject.h"
#include "platform/AudioServices.h"
#include "platform/Bitmap.h"
#include "platform/ProgramFolder.h"
#include "platform/SdlGraphicsDevice.h"
#include "platform/Timers.h"
#include "registry/GlobalRegistries.h"
#include "registry/ObjectFactory.h"
#include "util/DataFiles.h"
#include "util/Numbers.h"
#include "util/StringFunctions.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

namespace {

using kiv::ContainsNoCase;
using kiv::EqualsNoCase;

// Stands above every screen: records what reaches the game logic and, in verification,
// asks the real game logic layer (its keeper knows the listed screens), remembering every
// message it would refuse.
class LayerStandIn : public IMessageTarget {
public:
    void HandleMessage(const std::string& message, IGameObject* sender, bool verifyMode,
                       bool& isValid) override {
        if (!verifyMode) {
            received.push_back(message);
            return;
        }
        m_layer.HandleMessage(message, sender, true, isValid);
        if (!isValid) refused.push_back(message + " (from " + NameOf(sender) + ")");
    }
    bool IsGameLogicLayer() const override { return true; }
    // Reads the screen list as the game logic does at start-up.
    void Initialize() { m_layer.Initialize(nullptr); }

    std::vector<std::string> screens;  // the names of the listed screens
    std::vector<std::string> received;
    std::vector<std::string> refused;

private:
    static std::string NameOf(IGameObject* sender) {
        return sender != nullptr ? sender->ObjectName() : "no sender";
    }

    GameLogicLayer m_layer;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

}  // namespace

class SampleGameTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_strAppPath = std::string(KIV_SOURCE_DIR) + "/data";
        kiv::InstallFolder(std::make_unique<kiv::ProgramFolder>(g_strAppPath, m_user.string()));
        CreateGameEventLog();
        kiv::InstallTimeServices(&m_timers.GetClock(), &m_timers);
        kiv::InstallAudio(std::make_unique<kiv::AudioServices>(false));
        InitGraphicsWithDevice(kiv::SdlGraphicsDevice::CreateHeadless());
        AnimatingObjects = std::make_unique<kiv::KeyedList<IGameObject*>>();

        // As start-up does: sounds, scripts, pictures, then objects under the layer.
        LoadGlobalSoundStates();
        LoadGlobalScripts();
        LoadGlobalPictures();
        LoadGlobalGameObjects(nullptr, &m_layer);
        m_layer.Initialize();

        TextStream list = OpenTextStream(AppPath("\\Info\\screens.txt"), ForReading, false);
        while (list.IsOpen() && !list.AtEndOfStream()) m_screenFiles.push_back(list.ReadLine());
        for (const std::string& file : m_screenFiles) {
            TextStream header = OpenTextStream(AppPath(file), ForReading, false);
            header.ReadLine();
            m_layer.screens.push_back(header.ReadLine());
        }
    }

    void TearDown() override {
        for (auto& screen : m_built) screen->Release(false);
        m_built.clear();
        // The shutdown's final release of the shared objects.
        g_bReleasingGlobals = true;
        if (g_cGlobalObjects) {
            for (auto& entry : *g_cGlobalObjects) entry.item->Release(true);
        }
        g_bReleasingGlobals = false;
        ReleaseGraphics();
        kiv::InstallTimeServices(nullptr, nullptr);
        TempProgramFolder::TearDown();
    }

    // Builds the listed screen of that name as the screen keeper does.
    IGameObject& Screen(const std::string& name) {
        for (std::size_t i = 0; i < m_layer.screens.size(); ++i) {
            if (!EqualsNoCase(m_layer.screens[i], name)) continue;
            std::shared_ptr<IGameObject> screen =
                CreateGameObject(AppPath(m_screenFiles[i]), nullptr, &m_layer);
            if (!screen) break;
            m_built.push_back(screen);
            return *screen;
        }
        ADD_FAILURE() << "no screen " << name;
        throw std::runtime_error("no screen " + name);
    }
    static IGameObject& Child(IGameObject& parent, const std::string& name) {
        std::shared_ptr<IGameObject>* found = parent.Children().Find(name);
        if (found == nullptr) {
            ADD_FAILURE() << parent.ObjectName() << " has no child " << name;
            throw std::runtime_error("missing child " + name);
        }
        return **found;
    }
    static IGameObject& Global(const std::string& name) {
        std::shared_ptr<IGameObject> found = FindGlobalObject(name);
        if (!found) throw std::runtime_error("no global object " + name);
        return *found;
    }
    // A click reported without a position, as the "useraction" message does.
    static void Act(IGameObject& object, const std::string& action) {
        object.UpdateGameObject(-1, -1, action);
    }
    // A star for every hall's tally (a game won, a patient made well) between the messages
    // sent before it and after it.
    static std::vector<std::string> WithStar(std::vector<std::string> before,
                                             const std::vector<std::string>& after = {}) {
        for (const char* hall : {"floor1hall1", "floor2hall1", "floor3hall1"}) {
            before.push_back(std::string("toscreen_") + hall + "_toobj_points_useraction_star");
        }
        before.insert(before.end(), after.begin(), after.end());
        return before;
    }
    // The messages that reached the layer since the last call.
    std::vector<std::string> Received() {
        std::vector<std::string> received = std::move(m_layer.received);
        m_layer.received.clear();
        return received;
    }
    std::vector<std::string> MessageBoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& shown : m_messages.Messages()) texts.push_back(shown.text);
        return texts;
    }

    kiv::ManualTimers m_timers;
    LayerStandIn m_layer;
    std::vector<std::string> m_screenFiles;
    std::vector<std::shared_ptr<IGameObject>> m_built;
};

TEST_F(SampleGameTest, EveryScreenBuildsAndVerifiesWithoutAWarning) {
    ASSERT_FALSE(m_layer.screens.empty());
    for (const char* required : {"introscreen", "tools", "cursors", "floor1hall1"}) {
        EXPECT_NE(std::find(m_layer.screens.begin(), m_layer.screens.end(), required),
                  m_layer.screens.end())
            << required << " is not listed";
    }
    for (std::size_t i = 0; i < m_screenFiles.size(); ++i) {
        std::shared_ptr<IGameObject> screen =
            CreateGameObject(AppPath(m_screenFiles[i]), nullptr, &m_layer);
        ASSERT_NE(screen, nullptr) << m_screenFiles[i];
        m_built.push_back(screen);
        EXPECT_EQ(screen->ObjectName(), m_layer.screens[i]);
        screen->Verify();
    }
    EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(Log(), "") << "the event log should stay empty";
    EXPECT_TRUE(m_layer.refused.empty()) << "the layer would refuse:" << Joined(m_layer.refused);
    EXPECT_TRUE(m_layer.received.empty()) << "verification sent:" << Joined(m_layer.received);
}

TEST_F(SampleGameTest, GlobalObjectsAreThereWithTheStatesTheGameAsksFor) {
    for (const char* name : {"handcursor", "personcursor", "doctor", "handtool", "medicalbooktool",
                             "spongetool", "spongecursor"}) {
        EXPECT_TRUE(IsGlobalObject(name)) << name;
    }
    // Every tool has its cursor and the doctor's words about it.
    IGameObject& doctor = Global("doctor");
    std::vector<std::string> tools = ListGlobalTools();
    EXPECT_GE(tools.size(), 4u);
    for (const std::string& tool : tools) {
        EXPECT_TRUE(IsGlobalObject(tool + "cursor")) << tool;
        EXPECT_TRUE(Verify(doctor, "runstate_" + tool + "info")) << tool;
    }
    // The hints, remarks and endings the game logic and the engine run on the doctor.
    for (const char* state : {"helpmedicalbook", "helppatientroom", "helptoolroom", "helpelevator",
                              "helptoolitem", "toomany", "floordone", "startover", "tryagain"}) {
        EXPECT_TRUE(Verify(doctor, std::string("runstate_") + state)) << state;
    }
    EXPECT_EQ(Log(), "");
}

TEST_F(SampleGameTest, PickingUpATool) {
    IGameObject& room = Screen("floor1emptyroom");
    IGameObject& shelf = Child(room, "sponge");
    Act(shelf, "handmouseclick");
    EXPECT_EQ(Received(), std::vector<std::string>{"tool_sponge"});

    // The layer's answer once the tool bar accepted it.
    Send(room, "toobj_sponge_runscript_toolwon");
    EXPECT_EQ(Received(), std::vector<std::string>{"toscreen_tools_addglobalobj_spongetool"});
    EXPECT_EQ(shelf.CurrentState(), "empty");
    // Its place still offers the tool: a patient who starts over (Normal) needs again a tool
    // that was used up; the tool bar answers "already have" while the tool is in it.
    Act(shelf, "handmouseclick");
    EXPECT_EQ(Received(), std::vector<std::string>{"tool_sponge"});

    // In the bar, a click takes the tool in hand, whatever the cursor was.
    IGameObject& bar = Screen("tools");
    Send(bar, "addglobalobj_spongetool");
    IGameObject& tool = Child(bar, "spongetool");
    Act(tool, "thermometermouseclick");
    Act(tool, "nothandmouseclick");
    EXPECT_EQ(Received(), std::vector<std::string>{"cursor_sponge"});

    // Every shelf offers the tool it is named after.
    for (const char* name :
         {"burnlotion", "thermometer", "blueoxygenmask", "battery", "bakingsoda", "shovel",
          "bluewatertank", "redwatertank", "greenoxygenmask", "redoxygenmask"}) {
        Act(Child(room, name), "handmouseclick");
        EXPECT_EQ(Received(), std::vector<std::string>{std::string("tool_") + name});
    }

    // The medical book on a shelf tool makes the doctor tell about it.
    Act(Child(room, "burnlotion"), "medicalbookmouseclick");
    EXPECT_EQ(Global("doctor").CurrentState(), "burnlotioninfo");
    EXPECT_EQ(Received(), std::vector<std::string>{});
}

// The tool room's blue button puts every tool back: the bar keeps only the hand and the
// shelves fill again, the medical book's place too, which offers the book back.
TEST_F(SampleGameTest, PuttingEveryToolBackLeavesTheBookOnItsShelf) {
    IGameObject& room = Screen("floor1emptyroom");
    IGameObject& book = Child(room, "medicalbook");
    IGameObject& shovel = Child(room, "shovel");
    EXPECT_EQ(book.CurrentState(), "empty") << "the game starts with the book in the bar";
    Send(room, "toobj_shovel_runscript_toolwon");
    EXPECT_EQ(Received(), std::vector<std::string>{"toscreen_tools_addglobalobj_shoveltool"});

    Act(Child(room, "tidy"), "spongemouseclick");
    EXPECT_EQ(Received(), std::vector<std::string>{"resetalltools"});
    EXPECT_EQ(shovel.CurrentState(), "default");
    EXPECT_EQ(book.CurrentState(), "default");
    EXPECT_EQ(Child(room, "back").CurrentState(), "default");

    Act(book, "handmouseclick");
    EXPECT_EQ(Received(), std::vector<std::string>{"tool_medicalbook"});
    Send(room, "toobj_medicalbook_runscript_toolwon");
    EXPECT_EQ(Received(), std::vector<std::string>{"toscreen_tools_addglobalobj_medicalbooktool"});
    EXPECT_EQ(book.CurrentState(), "empty");
    EXPECT_EQ(Log(), "");
}

// A hall's star tally steps up once for each star it is given, and stays on its last
// count past it.
TEST_F(SampleGameTest, TheHallsTallyCountsStarsUpToItsLastPicture) {
    IGameObject& hall = Screen("floor3hall1");
    IGameObject& points = Child(hall, "points");
    EXPECT_EQ(points.CurrentState(), "default");
    Send(hall, "toobj_points_useraction_star");
    EXPECT_EQ(points.CurrentState(), "better1");
    Act(points, "handmouseclick");
    EXPECT_EQ(points.CurrentState(), "better1");
    for (int i = 0; i < 45; ++i) Send(hall, "toobj_points_useraction_star");
    EXPECT_EQ(points.CurrentState(), "better40");
    EXPECT_EQ(Received(), std::vector<std::string>{});
    EXPECT_EQ(Log(), "");
}

TEST_F(SampleGameTest, TreatingAnnThroughTheBobblerGame) {
    IGameObject& room = Screen("floor1door1room");
    IGameObject& ann = Child(room, "patientann");
    IGameObject& doctor = Global("doctor");
    ASSERT_EQ(ann.CurrentState(), "default");

    Act(ann, "handmouseclickarm");
    Act(ann, "thermometermouseclickhead");
    EXPECT_EQ(doctor.CurrentState(), "anncheck");
    Act(ann, "medicalbookmouseclickhead");
    EXPECT_EQ(doctor.CurrentState(), "anndefaultbook");
    EXPECT_EQ(ann.CurrentState(), "default");

    Act(ann, "spongemouseclickarm");  // cooled at once; the sponge stays in hand
    EXPECT_EQ(ann.CurrentState(), "better1");
    Act(ann, "medicalbookmouseclick");
    EXPECT_EQ(doctor.CurrentState(), "annbetter1book");

    Act(ann, "burnlotionmouseclickarm");
    EXPECT_EQ(Received(), std::vector<std::string>{"subgame_bobblerscreen"});

    Send(room, "totype_patient_useraction_gamelost");
    EXPECT_EQ(ann.CurrentState(), "better1");
    EXPECT_EQ(doctor.CurrentState(), "goodtry");

    Send(room, "totype_patient_useraction_gamewon");
    EXPECT_EQ(ann.CurrentState(), "better2");
    EXPECT_EQ(Received(), WithStar({}, {"removeobj_currenttool"}));
    EXPECT_EQ(doctor.CurrentState(), "better2patientann");
    EXPECT_FALSE(dynamic_cast<GameObjectKind&>(ann).Inner().Effects().empty())
        << "healing sets off fireworks";
    EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(Log(), "");
}

// Floors 1 and 2 at Normal: each step of Ann, Ben and Robo takes one tool (Ben's last any of
// the three masks) on the part of the body it is for and opens the arcade game of that tool's
// row; on another part the doctor says where it goes and nothing starts. A lost game leaves
// the patient as they were with a kind word, a won one is a step better and uses the tool
// up; the last is cheered. The click after it, anywhere, gives the patient's star to the
// chart in their floor's hall, once.
TEST_F(SampleGameTest, EachStepOfFloorsOneAndTwoTakesItsToolWhereItHelps) {
    struct Step {
        const char* tool;
        const char* region;     // where it helps
        const char* game;       // the arcade screen it opens
        const char* elsewhere;  // a part where it does not help ("" if it helps anywhere)
        const char* hint;       // what the doctor says then
        std::vector<std::pair<const char*, const char*>> others;  // other tools, their games
    };
    struct Patient {
        const char* room;
        const char* name;
        const char* hall;
        const char* first;  // the tool of a first step that opens no game, or ""
        std::vector<Step> steps;
    };
    const Patient patients[] = {
        {"floor1door1room",
         "ann",
         "floor1hall1",
         "sponge",
         {{"burnlotion", "arm", "bobblerscreen", "head", "onthearm", {}}}},
        {"floor1door2room",
         "ben",
         "floor1hall1",
         "",
         {{"shovel", "tummy", "bobblerscreen", "head", "onthetummy", {}},
          {"bakingsoda", "tummy", "shooterscreen", "arm", "onthetummy", {}},
          {"greenoxygenmask",
           "head",
           "bobblerscreen",
           "tummy",
           "onthehead",
           {{"blueoxygenmask", "blinkerscreen"}, {"redoxygenmask", "blinkerscreen"}}}}},
        {"floor2door1room",
         "robo",
         "floor2hall1",
         "",
         {{"battery", "tummy", "shooterscreen", "head", "onthetummy", {}},
          {"bluewatertank", "head", "shooterscreen", "arm", "onthehead", {}},
          {"redwatertank", "arm", "bobblerscreen", "", "", {}}}},
    };
    IGameObject& doctor = Global("doctor");
    for (const Patient& p : patients) {
        SCOPED_TRACE(p.name);
        const std::string name = p.name;
        IGameObject& room = Screen(p.room);
        IGameObject& patient = Child(room, "patient" + name);
        ASSERT_EQ(patient.CurrentState(), "default");
        Act(patient, "thermometermouseclickhead");
        EXPECT_EQ(doctor.CurrentState(), name + "check");
        if (*p.first) Act(patient, std::string(p.first) + "mouseclickhead");
        for (const Step& step : p.steps) {
            const std::string state = patient.CurrentState();
            const std::string tool = step.tool;
            SCOPED_TRACE(state);
            Act(patient, "medicalbookmouseclick");
            EXPECT_EQ(doctor.CurrentState(), name + state + "book");
            if (*step.elsewhere) {
                Act(patient, tool + "mouseclick" + step.elsewhere);
                EXPECT_EQ(doctor.CurrentState(), step.hint);
                EXPECT_EQ(patient.CurrentState(), state);
            }
            EXPECT_EQ(Received(), std::vector<std::string>{});
            for (const auto& [other, game] : step.others) {
                Act(patient, std::string(other) + "mouseclickhead");
                EXPECT_EQ(Received(), std::vector<std::string>{std::string("subgame_") + game});
            }
            Act(patient, tool + "mouseclick" + step.region);
            EXPECT_EQ(Received(), std::vector<std::string>{std::string("subgame_") + step.game});

            Send(room, "totype_patient_useraction_gamelost");
            EXPECT_EQ(patient.CurrentState(), state);
            EXPECT_EQ(doctor.CurrentState(), "goodtry");
            Send(room, "totype_patient_useraction_gamewon");
            EXPECT_NE(patient.CurrentState(), state);
            EXPECT_EQ(Received(), WithStar({}, {"removeobj_currenttool"}));
        }
        const std::string last = patient.CurrentState();
        EXPECT_EQ(last, "better" + std::to_string(p.steps.size() + (*p.first ? 1 : 0)));
        EXPECT_EQ(doctor.CurrentState(), last + "patient" + name);
        EXPECT_FALSE(dynamic_cast<GameObjectKind&>(patient).Inner().Effects().empty());

        Act(patient, "nothandmouseover");  // moving the pointer is not yet the next click
        EXPECT_EQ(patient.CurrentState(), last);
        Act(patient, "nothandmouseclick");
        EXPECT_EQ(patient.CurrentState(), "healed");
        EXPECT_EQ(Received(), WithStar({std::string("toscreen_") + p.hall +
                                        "_toobj_starchart_useraction_healed"}));
        Act(patient, "handmouseclickhead");
        EXPECT_EQ(Received(), std::vector<std::string>{});
        Act(patient, "medicalbookmouseclickarm");
        EXPECT_EQ(doctor.CurrentState(), name + "healedbook");

        // Before the treatment, a tool that is not for this step hurts, wherever it lands.
        for (const char* where : {"head", "arm", "tummy", ""}) {
            IGameObject& again = Child(Screen(p.room), "patient" + name);
            Act(again, "redoxygenmaskmouseclick" + std::string(where));
            EXPECT_EQ(again.CurrentState(), "default-owww") << where;
        }
        EXPECT_EQ(Received(), std::vector<std::string>{});
    }
    EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(Log(), "");
}

// The star chart in each floor's hall: a patient made well gives it a star; the second star
// tells the game the floor is done, once. A click on it makes the doctor say what it is.
TEST_F(SampleGameTest, TheHallsStarChartTellsWhenTheFloorIsDone) {
    for (const char* name : {"floor1hall1", "floor2hall1"}) {
        SCOPED_TRACE(name);
        IGameObject& hall = Screen(name);
        IGameObject& chart = Child(hall, "starchart");
        EXPECT_EQ(chart.CurrentState(), "default");
        Act(chart, "handmouseclick");
        EXPECT_EQ(Global("doctor").CurrentState(), "starchart");
        Act(chart, "nothandmouseclick");

        Send(hall, "toobj_starchart_useraction_healed");
        EXPECT_EQ(chart.CurrentState(), "onestar");
        EXPECT_EQ(Received(), std::vector<std::string>{});
        Send(hall, "toobj_starchart_useraction_healed");
        EXPECT_EQ(chart.CurrentState(), "twostars");
        EXPECT_EQ(Received(), std::vector<std::string>{"playfloordone"});
        Send(hall, "toobj_starchart_useraction_healed");
        EXPECT_EQ(chart.CurrentState(), "twostars");
        EXPECT_EQ(Received(), std::vector<std::string>{});
    }
    EXPECT_EQ(Log(), "");
}

// Ann's last step with the real bobbler: the burn lotion opens the game, the start card
// starts it, and a child who pops every germ (never touching a red cell) wins; the room
// then hears "gamewon" and Ann is healed.
TEST_F(SampleGameTest, AnnIsHealedByABobblerGameWonWithoutALostLife) {
    IGameObject& room = Screen("floor1door1room");
    IGameObject& ann = Child(room, "patientann");
    Act(ann, "spongemouseclick");
    Act(ann, "burnlotionmouseclick");
    ASSERT_EQ(Received(), std::vector<std::string>{"subgame_bobblerscreen"});

    IGameObject& game = Screen("bobblerscreen");
    game.TurnOn();
    auto& area = dynamic_cast<PlayArea&>(Child(game, "bobbler"));
    const std::int16_t lives = area.Lives();
    ASSERT_GT(lives, 0);
    ASSERT_EQ(area.Children().Count(), 30u);

    IGameObject& play = Child(game, "Play1");
    game.UpdateGameObject(play.xpos() + play.width() / 2, play.ypos() + play.height() / 2,
                          "burnlotionmouseclick");
    // The start card also stops the doodle: the game has a livelier tune of its own.
    EXPECT_EQ(Received(),
              (std::vector<std::string>{
                  "stopmusic", "toscreen_currentscreen_toobj_bobbler_startgame", "hideobj_Play1"}));
    EXPECT_EQ(area.Lives(), lives) << "the start click is not a click on a cell";
    Send(game, "toobj_bobbler_startgame");  // the game logic's hand-on to the shown screen
    ASSERT_FALSE(area.Stopped());

    // A point of the germ that no other shown cell covers: a click there pops it alone.
    auto clearPoint = [&](IGameObject& germ, std::int16_t& x, std::int16_t& y) {
        for (int dy = 8; dy < germ.height(); dy += 8) {
            for (int dx = 8; dx < germ.width(); dx += 8) {
                x = static_cast<std::int16_t>(germ.xpos() + dx);
                y = static_cast<std::int16_t>(germ.ypos() + dy);
                if (x <= 0 || y <= 0 || x >= 800 || y >= 600 || !germ.AreWeOnTheObject(x, y)) {
                    continue;
                }
                bool alone = true;
                for (auto& other : area.Children()) {
                    if (other.item.get() != &germ && other.item->Visible() &&
                        other.item->AreWeOnTheObject(x, y)) {
                        alone = false;
                    }
                }
                if (alone) return true;
            }
        }
        return false;
    };
    std::vector<std::string> results;
    int popped = 0;
    for (int tick = 0; tick < 3000 && results.empty(); ++tick) {
        for (auto& entry : area.Children()) {
            IGameObject& cell = *entry.item;
            std::int16_t x = 0;
            std::int16_t y = 0;
            if (cell.Visible() && cell.ObjectType() == "bad" && cell.CurrentState() == "default" &&
                clearPoint(cell, x, y)) {
                game.UpdateGameObject(x, y, "burnlotionmouseclick");
                EXPECT_EQ(cell.CurrentState(), "bad") << cell.ObjectName();
                ++popped;
                break;
            }
        }
        area.UpdateGameData();
        for (const std::string& message : Received()) {
            if (message.rfind("subgame_", 0) == 0) results.push_back(message);
        }
    }
    EXPECT_EQ(popped, 15) << "every even cell is a germ";
    EXPECT_EQ(area.Lives(), lives);
    ASSERT_EQ(results, std::vector<std::string>{"subgame_won"});

    Send(room, "totype_patient_useraction_gamewon");
    EXPECT_EQ(ann.CurrentState(), "better2");
    EXPECT_EQ(Global("doctor").CurrentState(), "better2patientann");
    EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(Log(), "");
}

// Ben's game with the real breaker: a child who keeps the paddle under the ball knocks out
// the whole wall; a ball that gets past shows the replay button, whose click plays on.
TEST_F(SampleGameTest, TheBreakerIsWonByKeepingThePaddleUnderTheBall) {
    IGameObject& game = Screen("blinkerscreen");
    game.TurnOn();
    auto& area = dynamic_cast<PlayAreaObject_Bkr&>(Child(game, "breaker"));
    IGameObject& replay = Child(game, "replay");
    ASSERT_NE(area.Ball(), nullptr);
    ASSERT_NE(area.Paddle(), nullptr);
    ASSERT_EQ(area.Cells().size(), 32u);
    IGameObject& play = Child(game, "Play1");
    game.UpdateGameObject(play.xpos() + 20, play.ypos() + 20, "blueoxygenmaskmouseclick");
    Received();
    Send(game, "toobj_breaker_startgame");
    ASSERT_FALSE(area.Stopped());

    std::vector<std::string> results;
    int replays = 0;
    for (int tick = 0; tick < 20000 && results.empty(); ++tick) {
        if (replay.Visible()) {
            ++replays;
            game.UpdateGameObject(replay.xpos() + 80, replay.ypos() + 80, "handmouseclick");
            for (const std::string& message : Received()) {
                if (message.rfind("toscreen_currentscreen_", 0) == 0) {
                    Send(game, message.substr(std::string("toscreen_currentscreen_").size()));
                }
            }
        }
        // The paddle's left edge follows the pointer; the ball meets it off centre, a little
        // differently each time, so it goes on to new bricks. The first ball is let go.
        IGameObject& ball = *area.Ball();
        int aim = ball.xpos() + ball.width() / 2 - 80 + (tick % 7 - 3) * 12;
        if (replays == 0) aim = ball.xpos() < 400 ? 640 : 0;
        game.UpdateGameObject(static_cast<std::int16_t>(std::clamp(aim, 0, 640)), 560,
                              "handmouseover");
        area.UpdateGameData();
        for (const std::string& message : Received()) {
            if (message.rfind("subgame_", 0) == 0) results.push_back(message);
        }
    }
    EXPECT_EQ(results, std::vector<std::string>{"subgame_won"}) << replays << " replays";
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(Log(), "");
}

// Robo's game with the real shooter: the formations of the data are read, and a child who
// stands under a bug and clicks, mostly out of the way of the drops, clears the formation.
TEST_F(SampleGameTest, TheShooterIsWonByZappingEveryBug) {
    IGameObject& game = Screen("shooterscreen");
    game.TurnOn();
    auto& area = dynamic_cast<PlayAreaObject_Shtr&>(Child(game, "zapper"));
    ASSERT_GE(area.Formations().size(), 3u);
    ASSERT_NE(area.Player(), nullptr);
    ASSERT_FALSE(area.Enemies().empty());
    IGameObject& play = Child(game, "Play1");
    game.UpdateGameObject(play.xpos() + 20, play.ypos() + 20, "batterymouseclick");
    Received();
    Send(game, "toobj_zapper_startgame");
    ASSERT_FALSE(area.Stopped());

    std::vector<std::string> results;
    for (int tick = 0; tick < 20000 && results.empty(); ++tick) {
        // The nearest bug still to catch, and no drop falling onto that column.
        IGameObject* aim = nullptr;
        for (const auto& bug : area.Enemies()) {
            if (bug->Visible() && bug->CurrentState() == "default") {
                aim = bug.get();
                break;
            }
        }
        if (aim != nullptr) {
            const int x = std::clamp(aim->xpos() + 8, 0, 736);
            bool dropAbove = false;
            for (const auto& shot : area.Shots()) {
                if (shot->Visible() && shot->CurrentState() == "bad" &&
                    std::abs(shot->xpos() - x) < 80 && shot->ypos() > 300) {
                    dropAbove = true;
                }
            }
            const int at = dropAbove ? (x + 400) % 736 : x;
            game.UpdateGameObject(static_cast<std::int16_t>(at), 560, "handmouseover");
            if (!dropAbove && tick % 6 == 0) {
                game.UpdateGameObject(static_cast<std::int16_t>(at), 560, "handmouseclick");
            }
        }
        area.UpdateGameData();
        for (const std::string& message : Received()) {
            if (message.rfind("subgame_", 0) == 0) results.push_back(message);
        }
    }
    EXPECT_EQ(results, std::vector<std::string>{"subgame_won"});
    EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(Log(), "");
}

TEST_F(SampleGameTest, AWrongToolMakesAnnSayOuch) {
    IGameObject& room = Screen("floor1door1room");
    IGameObject& ann = Child(room, "patientann");
    Act(ann, "burnlotionmouseclickarm");  // too soon: the burn must be cooled first
    EXPECT_EQ(ann.CurrentState(), "default-owww");
    EXPECT_EQ(Received(), std::vector<std::string>{});
}

TEST_F(SampleGameTest, TheEasyLessonHealsWithoutTheGame) {
    // On Easy the start-up puts the safe fragment in place of the active one.
    TextStream safe =
        OpenTextStream(AppPath("\\Info\\GlobalReferences\\scripts\\"
                               "BurnLotionBobblerpatientsecondtolastillnessstatesafemode.txt"),
                       ForReading, false);
    std::string fragment;
    while (!safe.AtEndOfStream()) fragment += safe.ReadLine() + "\r\n";
    Put(m_user /
            "Info/GlobalReferences/scripts/BurnLotionBobblerpatientsecondtolastillnessstate.txt",
        fragment);
    kiv::Folder().Rescan();

    IGameObject& room = Screen("floor1door1room");
    IGameObject& ann = Child(room, "patientann");
    Act(ann, "spongemouseclick");
    Act(ann, "burnlotionmouseclick");
    EXPECT_EQ(ann.CurrentState(), "better2");
    EXPECT_EQ(Received(), std::vector<std::string>{"removeobj_currenttool"});
    EXPECT_EQ(Global("doctor").CurrentState(), "better2patientann");
}

TEST_F(SampleGameTest, PatientScriptVariantsComeInThrees) {
    const std::vector<std::string> active = ModeScriptFiles();
    ASSERT_EQ(active.size(), 19u);
    for (const std::string& name : active) {
        const std::string base =
            "\\Info\\GlobalReferences\\scripts\\" + name.substr(0, name.size() - 4);
        for (const char* variant : {"", "safemode", "normalmode"}) {
            std::string file = AppPath(base + variant + ".txt");
            ASSERT_TRUE(FileExists(file)) << file;
            // A fragment is spliced into an "if" group: it neither opens nor closes one, and
            // its branch is for the tool the file is named after.
            TextStream in = OpenTextStream(file, ForReading, false);
            const std::string first = in.ReadLine();
            const std::string prefix = "elseif action = ";
            ASSERT_TRUE(kiv::StartsWithNoCase(first, prefix)) << file << ": " << first;
            const std::string tool = SF_splitLeft(first.substr(prefix.size()), "mouseclick");
            EXPECT_TRUE(!tool.empty() && kiv::StartsWithNoCase(name, tool))
                << file << ": " << first;
            while (!in.AtEndOfStream()) {
                std::string line = in.ReadLine();
                EXPECT_FALSE(ContainsNoCase(line, "end") || ContainsNoCase(line, "if "))
                    << file << ": " << line;
            }
        }
    }
}

TEST_F(SampleGameTest, ButtonsSendWhatTheirScreensPromise) {
    struct Case {
        const char* screen;
        const char* object;
        const char* action;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"introscreen", "play", "handmouseclick", {"cs_floor1hall1"}},
        {"introscreen", "play", "nothandmouseclick", {}},
        {"floor1hall1", "door1", "handmouseclickdoor", {"cs_floor1door1room"}},
        {"floor1hall1", "door3", "spongemouseclickdoor", {"cs_floor1emptyroom"}},
        {"floor1hall1", "door4", "handmouseclickdoor", {"stopmusic", "cs_elevator"}},
        {"floor1door1room", "back", "handmouseclick", {"playmusic", "cs_floor1hall1"}},
        {"elevator", "floor1button", "handmouseclick", {"playmusic", "cs_floor1hall1"}},
        {"elevator", "floor2button", "handmouseclick", {"playmusic", "cs_floor2hall1"}},
        // The lab's boards fill its top, so the exit question goes lower while it is shown.
        {"floor2hall1",
         "labdoor",
         "handmouseclickdoor",
         {"toscreen_cursors_toobj_exitquestion_runscript_labplace", "cs_floor2puzzleroom"}},
        {"floor2hall1", "liftdoor", "handmouseclickdoor", {"stopmusic", "cs_elevator"}},
        {"floor2puzzleroom",
         "back",
         "handmouseclick",
         {"toscreen_cursors_toobj_exitquestion_runscript_usualplace", "playmusic",
          "cs_floor2hall1"}},
        {"floor1hall1", "door2", "handmouseclickdoor", {"cs_floor1door2room"}},
        {"floor1door2room", "back", "handmouseclick", {"playmusic", "cs_floor1hall1"}},
        {"floor2hall1", "robodoor", "handmouseclickdoor", {"cs_floor2door1room"}},
        {"floor2door1room", "back", "handmouseclick", {"playmusic", "cs_floor2hall1"}},
        // The intro's buttons and the help screen's.
        {"introscreen", "helpbutton", "handmouseclick", {"cs_helpscreen"}},
        {"introscreen", "byebutton", "handmouseclick", {"exitondemand"}},
        {"helpscreen", "helpback", "handmouseclick", {"screenprevious"}},
        {"helpscreen", "freshstart", "handmouseclick", {"resettools", "resetgame", "exitondemand"}},
    };
    for (const Case& c : cases) {
        IGameObject& screen = Screen(c.screen);
        Act(Child(screen, c.object), c.action);
        EXPECT_EQ(Received(), c.expected) << c.screen << " " << c.object << " " << c.action;
    }
    // Each arcade game's menu holds a way back to the room that brings the doodle back.
    for (const char* arcade : {"bobblerscreen", "blinkerscreen", "shooterscreen"}) {
        Act(Child(Child(Screen(arcade), "gamemenu"), "leavegame"), "handmouseclick");
        EXPECT_EQ(Received(), (std::vector<std::string>{"playmusic", "subgamedone"})) << arcade;
    }
    // A sign is read out by the doctor.
    IGameObject& hall = Screen("floor1hall1");
    Act(Child(hall, "door1"), "handmouseclicksign");
    EXPECT_EQ(Global("doctor").CurrentState(), "signdoor1");
    Act(Child(Screen("floor2hall1"), "robodoor"), "spongemouseclicksign");
    EXPECT_EQ(Global("doctor").CurrentState(), "signrobo");
    EXPECT_EQ(Received(), std::vector<std::string>{});
}

// Floor 3: the elevator's key and the hall's doors lead where they say, each with the
// doctor's line (the floor's hint, a room's hint, a sign), and every room leads back.
TEST_F(SampleGameTest, FloorThreeIsReachedAndLeftWithTheDoctorsWords) {
    struct Case {
        const char* screen;
        const char* object;
        const char* action;
        std::vector<std::string> expected;
        const char* said;  // the doctor's state afterwards, "" when unchanged
    };
    const Case cases[] = {
        {"elevator",
         "floor3button",
         "handmouseclick",
         {"playmusic", "cs_floor3hall1"},
         "floor3hint"},
        {"floor3hall1", "spacedoor", "handmouseclickdoor", {"cs_floor3spaceroom"}, "spacehint"},
        {"floor3hall1", "firedoor", "spongemouseclickdoor", {"cs_floor3fireroom"}, ""},
        {"floor3hall1", "artdoor", "handmouseclickdoor", {"cs_floor3artroom"}, "arthint"},
        {"floor3hall1", "liftdoor", "handmouseclickdoor", {"stopmusic", "cs_elevator"}, ""},
        {"floor3hall1", "spacedoor", "handmouseclicksign", {}, "signspace"},
        {"floor3hall1", "firedoor", "handmouseclicksign", {}, "signfire"},
        {"floor3hall1", "artdoor", "handmouseclicksign", {}, "signart"},
        {"floor3hall1", "artdoor", "nothandmouseclickdoor", {}, ""},
        {"floor3fireroom", "back", "handmouseclick", {"playmusic", "cs_floor3hall1"}, ""},
        {"floor3artroom", "back", "handmouseclick", {"playmusic", "cs_floor3hall1"}, ""},
        {"floor3spaceroom", "back", "handmouseclick", {"playmusic", "cs_floor3hall1"}, ""},
    };
    IGameObject& doctor = Global("doctor");
    for (const Case& c : cases) {
        doctor.ProcessState("default");
        Act(Child(Screen(c.screen), c.object), c.action);
        EXPECT_EQ(Received(), c.expected) << c.screen << " " << c.object << " " << c.action;
        EXPECT_EQ(doctor.CurrentState(), *c.said != '\0' ? c.said : "default")
            << c.screen << " " << c.object << " " << c.action;
    }
    EXPECT_EQ(Log(), "");
}

// The fire and the canvas fill the screen: they come first among their room's children, so
// everything after them is drawn over them, and a click on the way back still reaches it.
TEST_F(SampleGameTest, FullScreenFireAndCanvasLieUnderTheRoomsButtons) {
    for (const auto& [name, under, type] :
         {std::tuple{"floor3fireroom", "fire", "firescreen"},
          std::tuple{"floor3artroom", "canvas", "CanvasObject"}}) {
        IGameObject& room = Screen(name);
        room.TurnOn();
        auto first = room.Children().begin();
        ASSERT_NE(first, room.Children().end()) << name;
        EXPECT_EQ(first->item->ObjectName(), under) << name;
        EXPECT_EQ(first->item->ObjectType(), type) << name;
        IGameObject& back = Child(room, "back");
        EXPECT_TRUE(back.Visible()) << name;
        EXPECT_GE(back.width(), 64);
        room.UpdateGameObject(back.xpos() + back.width() / 2, back.ypos() + back.height() / 2,
                              "handmouseclick");
        EXPECT_EQ(Received(), (std::vector<std::string>{"playmusic", "cs_floor3hall1"})) << name;
        room.TurnOff();
    }
}

// Finn's cabin: each spray of the hose asks the fire to die down and the doctor cheers;
// the third puts it out. The hose only puts out the room: Finn's own fire (his tail) is
// a patient's, healed with the safety signs. The fire lights again in a cabin built
// afresh (from a saved game) with the hose already "out": then the first pointer event puts
// it out for good.
TEST_F(SampleGameTest, ThreeSpraysOfTheHosePutFinnsFireOut) {
    IGameObject& room = Screen("floor3fireroom");
    IGameObject& hose = Child(room, "hose");
    IGameObject& finn = Child(room, "patientfinn");
    auto& fire = dynamic_cast<FireScreenObject&>(Child(room, "fire"));
    IGameObject& doctor = Global("doctor");
    room.TurnOn();
    ASSERT_TRUE(fire.Burning());
    ASSERT_EQ(hose.CurrentState(), "ready");
    ASSERT_EQ(finn.CurrentState(), "default");
    Act(finn, "medicalbookmouseclick");
    EXPECT_EQ(doctor.CurrentState(), "finndefaultbook");

    Act(hose, "nothandmouseclick");  // a click elsewhere sprays nothing
    Act(hose, "handmouseover");
    EXPECT_EQ(Received(), std::vector<std::string>{});
    const std::string reduce = "toscreen_currentscreen_toobj_fire_reducefire";
    std::size_t fires = fire.Fires().size();
    for (const char* cheer : {"fire1", "fire2", "fireout"}) {
        ASSERT_TRUE(fire.Burning()) << cheer;
        Act(hose, "spongemouseclick");
        EXPECT_EQ(Received(), std::vector<std::string>{reduce}) << cheer;
        EXPECT_EQ(doctor.CurrentState(), cheer);
        Send(room, "toobj_fire_reducefire");  // what the layer hands the room
        // The first two take flames away; the third puts out the rest where they are.
        if (std::string(cheer) != "fireout") {
            EXPECT_LT(fire.Fires().size(), fires) << cheer;
        }
        fires = fire.Fires().size();
    }
    EXPECT_FALSE(fire.Burning());
    EXPECT_EQ(hose.CurrentState(), "out");
    EXPECT_EQ(finn.CurrentState(), "default");
    room.TurnOff();

    IGameObject& again = Screen("floor3fireroom");
    auto& relit = dynamic_cast<FireScreenObject&>(Child(again, "fire"));
    Child(again, "hose").ProcessState("out");  // as the saved game restores it
    again.TurnOn();
    ASSERT_TRUE(relit.Burning());
    for (const char* action : {"nothandmouseover", "handmouseclick"}) {
        Act(Child(again, "hose"), action);
        const std::vector<std::string> sent = Received();
        EXPECT_EQ(sent, std::vector<std::string>{"toscreen_currentscreen_toobj_fire_stopfire"})
            << action;
        Send(again, "toobj_fire_stopfire");
        EXPECT_FALSE(relit.Burning()) << action;
    }
    again.TurnOff();
    EXPECT_EQ(Log(), "");
}

// The floor-3 cupboard: each of its ten shelves offers the tool it is named after (a shared
// tool with its cursor and the doctor's words about it), and gives it to the tool bar.
TEST_F(SampleGameTest, TheFloorThreeCupboardOffersItsTenSafetyTools) {
    IGameObject& room = Screen("floor3emptyroom");
    IGameObject& doctor = Global("doctor");
    room.TurnOn();
    for (const char* name :
         {"stopsign", "dropsign", "rollsign", "redfireextinguisher", "bluefireextinguisher",
          "greenfireextinguisher", "orangefireextinguisher", "purplefireextinguisher",
          "polkadotfireextinguisher", "stripedfireextinguisher"}) {
        SCOPED_TRACE(name);
        const std::string tool = name;
        IGameObject& shelf = Child(room, tool);
        EXPECT_GE(shelf.width(), 64);
        EXPECT_GE(shelf.height(), 64);
        EXPECT_LE(shelf.ypos() + shelf.height(), 488) << "above the tool bar";
        EXPECT_TRUE(IsGlobalObject(tool + "tool"));
        EXPECT_TRUE(IsGlobalObject(tool + "cursor"));
        Act(shelf, "medicalbookmouseclick");
        EXPECT_EQ(doctor.CurrentState(), tool + "info");
        Act(shelf, "nothandmouseclick");
        Act(shelf, "handmouseclick");
        EXPECT_EQ(Received(), std::vector<std::string>{"tool_" + tool});
        Send(room, "toobj_" + tool + "_runscript_toolwon");
        EXPECT_EQ(Received(),
                  std::vector<std::string>{"toscreen_tools_addglobalobj_" + tool + "tool"});
        EXPECT_EQ(shelf.CurrentState(), "empty");
    }
    room.TurnOff();
    // The hall's cupboard door leads there; its sign is read out.
    IGameObject& door = Child(Screen("floor3hall1"), "cupboard");
    Act(door, "handmouseclicksign");
    EXPECT_EQ(doctor.CurrentState(), "signcupboard");
    Act(door, "stopsignmouseclickdoor");
    EXPECT_EQ(Received(), std::vector<std::string>{"cs_floor3emptyroom"});
    EXPECT_EQ(Log(), "");
}

namespace {

// A floor-3 patient and, for each of its three ill states, the tools that treat it and the
// arcade game each starts on Normal.
struct FloorThreePatient {
    const char* room;
    const char* name;  // patient<name>
    std::vector<std::vector<std::pair<std::string, std::string>>> treatments;
};

const std::vector<FloorThreePatient>& FloorThreePatients() {
    static const std::vector<FloorThreePatient> patients = {
        {"floor3fireroom",
         "finn",
         {{{"stopsign", "blinkerscreen"}},
          {{"dropsign", "bobblerscreen"}},
          {{"rollsign", "blinkerscreen"}}}},
        {"floor3spaceroom",
         "cosmo",
         {{{"greenfireextinguisher", "shooterscreen"}},
          {{"bluefireextinguisher", "shooterscreen"}},
          {{"orangefireextinguisher", "blinkerscreen"}, {"redfireextinguisher", "bobblerscreen"}}}},
        {"floor3artroom",
         "pia",
         {{{"purplefireextinguisher", "shooterscreen"}},
          {{"polkadotfireextinguisher", "shooterscreen"}},
          {{"stripedfireextinguisher", "shooterscreen"}}}},
    };
    return patients;
}

const std::string kToHall = "toscreen_floor3hall1_";

}  // namespace

// Normal: each floor-3 patient goes through three ill states, each treated by its own tools
// through an arcade game; the game won makes them one step better, lost leaves them as they
// were. Well at last, the next pointer event celebrates and counts them, and only when the
// third of them is well is the floor done.
TEST_F(SampleGameTest, FloorThreePatientsAreHealedThroughTheirGamesAndTheLastEndsTheFloor) {
    const char* ill[] = {"default", "better1", "better2"};
    IGameObject& doctor = Global("doctor");
    IGameObject& hall = Screen("floor3hall1");
    IGameObject& count = Child(hall, "floor3count");
    int healed = 0;
    for (const FloorThreePatient& p : FloorThreePatients()) {
        SCOPED_TRACE(p.name);
        const std::string name = p.name;
        IGameObject& room = Screen(p.room);
        room.TurnOn();
        IGameObject& patient = Child(room, "patient" + name);
        EXPECT_TRUE(patient.Visible());
        for (int step = 0; step < 3; ++step) {
            SCOPED_TRACE(ill[step]);
            ASSERT_EQ(patient.CurrentState(), ill[step]);
            Act(patient, "thermometermouseclick");
            EXPECT_EQ(doctor.CurrentState(), name + "check");
            Act(patient, "medicalbookmouseclick");
            EXPECT_EQ(doctor.CurrentState(), name + ill[step] + "book");
            Act(patient, "handmouseclick");
            Act(patient, "nothandmouseclick");
            EXPECT_EQ(Received(), std::vector<std::string>{});
            for (const auto& [tool, game] : p.treatments[step]) {
                Act(patient, tool + "mouseclick");
                EXPECT_EQ(Received(), std::vector<std::string>{"subgame_" + game}) << tool;
            }
            Send(room, "totype_patient_useraction_gamelost");
            EXPECT_EQ(patient.CurrentState(), ill[step]);
            EXPECT_EQ(doctor.CurrentState(), "goodtry");
            Send(room, "totype_patient_useraction_gamewon");
            EXPECT_EQ(Received(), WithStar({}, {"removeobj_currenttool"}));
        }
        EXPECT_EQ(patient.CurrentState(), "better3");
        EXPECT_EQ(count.CurrentState(),
                  healed == 0 ? "default" : "better" + std::to_string(healed));
        // The next pointer event anywhere in the room: fireworks, the doctor's line, and the
        // count in the floor's hall (kept with the hall in the saved game), which the layer
        // hands on; the third count ends the floor.
        room.UpdateGameObject(5, 595, "handmouseover");
        ++healed;
        EXPECT_EQ(patient.CurrentState(), "well");
        EXPECT_EQ(doctor.CurrentState(), "better3patient" + name);
        EXPECT_FALSE(dynamic_cast<GameObjectKind&>(patient).Inner().Effects().empty());
        const std::vector<std::string> counting = Received();
        ASSERT_EQ(counting, WithStar({}, {kToHall + "toobj_floor3count_runscript_count",
                                          kToHall + "toobj_floor3count_useraction_check"}));
        for (const std::string& message : counting) {
            if (message.starts_with(kToHall)) Send(hall, message.substr(kToHall.size()));
        }
        EXPECT_EQ(count.CurrentState(),
                  healed == 3 ? "finished" : "better" + std::to_string(healed));
        EXPECT_EQ(Received(), healed == 3 ? std::vector<std::string>{"playfloordone"}
                                          : std::vector<std::string>{});
        room.UpdateGameObject(5, 595, "handmouseover");  // counted once only
        EXPECT_EQ(Received(), std::vector<std::string>{});
        Act(patient, "medicalbookmouseclick");
        EXPECT_EQ(doctor.CurrentState(), name + "wellbook");
        Act(patient, "stopsignmouseclick");  // well: no tool hurts any more
        EXPECT_EQ(patient.CurrentState(), "well");
        room.TurnOff();

        // Before the treatment any other tool hurts.
        IGameObject& again = Child(Screen(p.room), "patient" + name);
        Act(again, "spongemouseclick");
        EXPECT_EQ(again.CurrentState(), "default-owww");
        EXPECT_EQ(Received(), std::vector<std::string>{});
    }
    EXPECT_EQ(count.CurrentState(), "finished");
    EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(Log(), "");
}

// Easy: the same treatments heal one step at once, with no game; the last one makes the
// patient well at the next pointer event.
TEST_F(SampleGameTest, FloorThreePatientsAreHealedAtOnceOnEasy) {
    ASSERT_GT(InstallModeScripts(true), 0);
    kiv::Folder().Rescan();
    IGameObject& doctor = Global("doctor");
    for (const FloorThreePatient& p : FloorThreePatients()) {
        SCOPED_TRACE(p.name);
        IGameObject& room = Screen(p.room);
        room.TurnOn();
        IGameObject& patient = Child(room, std::string("patient") + p.name);
        for (const auto& treatments : p.treatments) {
            // An alternative treatment heals as well as the first.
            for (std::size_t i = treatments.size(); i-- > 1;) {
                IGameObject& other = Child(Screen(p.room), std::string("patient") + p.name);
                other.ProcessState(patient.CurrentState());
                const std::string before = other.CurrentState();
                Act(other, treatments[i].first + "mouseclick");
                EXPECT_NE(other.CurrentState(), before) << treatments[i].first;
                Received();
            }
            Act(patient, treatments.front().first + "mouseclick");
            EXPECT_EQ(Received(), std::vector<std::string>{"removeobj_currenttool"})
                << treatments.front().first;
        }
        EXPECT_EQ(patient.CurrentState(), "better3");
        room.UpdateGameObject(5, 595, "handmouseover");
        EXPECT_EQ(patient.CurrentState(), "well");
        EXPECT_EQ(doctor.CurrentState(), std::string("better3patient") + p.name);
        EXPECT_EQ(Received().size(), 5u) << "a star for every hall, then counted in the hall";
        room.TurnOff();
    }
    EXPECT_EQ(Log(), "");
}

// The space room: its objects are the space kinds, each tells about itself when clicked,
// the shooting star sets out from the left edge and the rocket flies its loop round
// the planets, above the tool bar.
TEST_F(SampleGameTest, TheSpaceRoomsSkyTellsAboutItselfAndTheRocketFliesItsLoop) {
    IGameObject& room = Screen("floor3spaceroom");
    IGameObject& doctor = Global("doctor");
    room.TurnOn();  // each object takes the size of the frame it shows
    const std::tuple<const char*, const char*, const char*> objects[] = {
        {"wormhole", "wormholeobject", "wormhole"},
        {"planetring", "planetobject", "planetring"},
        {"planetred", "planetobject", "planetred"},
        {"star1", "starobject", ""},
        {"shootingstar", "shootingStar", "shootingstar"},
        {"rocket", "button", "rocket"},
    };
    for (const auto& [name, type, said] : objects) {
        IGameObject& object = Child(room, name);
        EXPECT_EQ(object.ObjectType(), type) << name;
        EXPECT_GE(object.width(), 64) << name;
        EXPECT_GE(object.height(), 64) << name;
        doctor.ProcessState("default");
        Act(object, "nothandmouseclick");
        EXPECT_EQ(doctor.CurrentState(), "default") << name;
        Act(object, "handmouseclick");
        EXPECT_EQ(doctor.CurrentState(), *said != '\0' ? said : "default") << name;
    }
    EXPECT_EQ(Received(), std::vector<std::string>{});
    // The wormhole draws only its swirl; the ring drawn under it shows where it is.
    IGameObject& ring = Child(room, "wormholering");
    IGameObject& wormhole = Child(room, "wormhole");
    EXPECT_EQ(ring.xpos() + ring.width() / 2, wormhole.xpos() + 24);
    EXPECT_EQ(ring.ypos() + ring.height() / 2, wormhole.ypos() + 24);
    IGameObject& shooting = Child(room, "shootingstar");
    EXPECT_EQ(shooting.xpos(), 0);

    IGameObject& rocket = Child(room, "rocket");
    std::set<std::pair<int, int>> places;
    for (int step = 0; step < 400; ++step) {
        m_timers.Advance(50);
        places.insert({rocket.xpos(), rocket.ypos()});
        EXPECT_LE(rocket.ypos() + rocket.height(), 488) << "over the tool bar at step " << step;
        EXPECT_GE(rocket.xpos(), 0);
        EXPECT_LE(rocket.xpos() + rocket.width(), 800);
    }
    EXPECT_GT(places.size(), 100u) << "the rocket should move along its path";
    EXPECT_TRUE(places.count({100, 380})) << "and come back to where it set out";
    room.TurnOff();
    EXPECT_EQ(Log(), "");
}

// Each arcade game: a sub-game screen that says its rule when it opens, its play area and
// the start button beside it (a hidden replay button for the breaker), and the area's cell
// file leading to a list of data files in the screen's own folder. Every cell the area
// builds from them loads, verifies, has the states and sounds the game runs on it and a
// size the game leaves room for.
TEST_F(SampleGameTest, ArcadeScreensHoldTheirAreaAndCellsTheGameCanUse) {
    struct Cell {
        const char* file;
        std::vector<std::string> states;  // "default" always
        std::vector<std::string> sounds;
        int minWidth, minHeight, maxWidth, maxHeight;
    };
    struct Game {
        const char* screen;
        const char* area;
        const char* type;
        // Each button and what it asks of the area; Play1 is shown at first, the rest
        // wait for the area to show them.
        std::vector<std::pair<std::string, std::string>> buttons;
        std::vector<Cell> cells;
    };
    const std::vector<std::string> bad = {"default", "bad"};
    const Game games[] = {
        // Clicked by the child: big enough to hit, and all over the field.
        {"bobblerscreen",
         "bobbler",
         "playareabobbler",
         {{"Play1", "startgame"}},
         {{"gooddata.txt", {"default"}, {"owww"}, 64, 64, 200, 200},
          {"cell1data.txt", bad, {"hit", "owww"}, 64, 64, 200, 200},
          {"cell2data.txt", bad, {"hit", "owww"}, 64, 64, 200, 200},
          {"cell3data.txt", bad, {"hit", "owww"}, 64, 64, 200, 200},
          {"cell4data.txt", bad, {"hit", "owww"}, 64, 64, 200, 200},
          {"cell5data.txt", bad, {"hit", "owww"}, 64, 64, 200, 200},
          {"cell6data.txt", bad, {"hit", "owww"}, 64, 64, 200, 200}}},
        // Bricks stand 50 pixels apart; the paddle rides at y 550 above the gutter.
        {"blinkerscreen",
         "breaker",
         "playareablinker",
         {{"Play1", "startgame"}, {"replay", "restartgame"}},
         {{"cell1data.txt", bad, {"bounce"}, 32, 32, 50, 50},
          {"cell2data.txt", bad, {"bounce"}, 32, 32, 50, 50},
          {"cell3data.txt", bad, {"bounce"}, 32, 32, 50, 50},
          {"cell4data.txt", bad, {"bounce"}, 32, 32, 50, 50},
          {"cell5data.txt", bad, {"bounce"}, 32, 32, 50, 50},
          {"balldata.txt", {"default"}, {"bounce", "hit"}, 16, 16, 64, 64},
          {"paddledata.txt", {"default"}, {}, 128, 16, 400, 49}}},
        // The zapper rides at y 535; a shot's two top corners test the bugs it meets.
        {"shooterscreen",
         "zapper",
         "playareashooter",
         {{"Play1", "startgame"}},
         {{"playerdata.txt", {"default"}, {"fire", "hit"}, 64, 48, 200, 65},
          {"bug1data.txt", bad, {"hit"}, 64, 64, 200, 200},
          {"bug2data.txt", bad, {"hit"}, 64, 64, 200, 200},
          {"bug3data.txt", bad, {"hit"}, 64, 64, 200, 200},
          {"shotdata.txt", bad, {}, 16, 16, 63, 64}}},
    };
    for (const Game& game : games) {
        SCOPED_TRACE(game.screen);
        IGameObject& screen = Screen(game.screen);
        EXPECT_EQ(screen.ObjectType(), "subgame");
        ObjState* opening = screen.QueryObjState("default");
        ASSERT_NE(opening, nullptr);
        SoundState* rule = screen.QuerySoundState(opening->SoundState());
        ASSERT_NE(rule, nullptr) << "the screen says nothing when it opens";
        EXPECT_TRUE(FileExists(rule->Sound())) << rule->Sound();

        IGameObject& area = Child(screen, game.area);
        EXPECT_EQ(area.ObjectType(), game.type);
        EXPECT_TRUE(area.Visible());
        // A button reaches the area through the screen shown (the area is its sibling),
        // then goes away; only a click starts it.
        for (const auto& [name, command] : game.buttons) {
            IGameObject& button = Child(screen, name);
            EXPECT_GE(button.width(), 64) << name;
            EXPECT_GE(button.height(), 64) << name;
            EXPECT_EQ(button.Visible(), name == "Play1") << name;
            Send(screen, "showobj_" + name);
            Act(button, "nothandmouseclick");
            EXPECT_EQ(Received(), std::vector<std::string>{});
            Act(button, "spongemouseclick");
            std::vector<std::string> expected = {
                "toscreen_currentscreen_toobj_" + std::string(game.area) + "_" + command,
                "hideobj_" + name};
            // The start card stops the doodle under the game's own tune.
            if (name == "Play1") expected.insert(expected.begin(), "stopmusic");
            EXPECT_EQ(Received(), expected);
            EXPECT_FALSE(button.Visible()) << name;
        }

        // The data file's sixth line names the cell file, whose fourth names the list.
        const std::string folder = std::string("\\Info\\screens\\") + game.screen + "\\";
        TextStream data = OpenTextStream(AppPath(folder + "areadata.txt"), ForReading, false);
        std::string line;
        for (int n = 0; n < 6; ++n) line = data.ReadLine();
        const std::string cellFile = AppPath(area.LoadCurrentDirectory(line));
        ASSERT_TRUE(FileExists(cellFile)) << line;
        TextStream cells = OpenTextStream(cellFile, ForReading, false);
        for (int n = 0; n < 4; ++n) line = cells.ReadLine();
        ASSERT_TRUE(FileExists(AppPath(area.LoadCurrentDirectory(line)))) << line;

        for (const Cell& c : game.cells) {
            SCOPED_TRACE(c.file);
            GameObject cell;
            std::int16_t width = 0;
            std::int16_t height = 0;
            cell.LoadObject("cell", "cell1", AppPath(folder + c.file), 1, &screen, width, height,
                            "nothing", &cell, "unused", nullptr);
            EXPECT_EQ(cell.CurrentState(), "default");
            for (const std::string& state : c.states) {
                EXPECT_TRUE(Verify(cell, "runstate_" + state)) << state;
            }
            for (const std::string& sound : c.sounds) {
                bool valid = true;
                cell.Interpret("runsound " + sound, true, valid);
                EXPECT_TRUE(valid) << sound;
            }
            EXPECT_GE(width, c.minWidth);
            EXPECT_GE(height, c.minHeight);
            EXPECT_LE(width, c.maxWidth);
            EXPECT_LE(height, c.maxHeight);
            cell.Verify();
            cell.Release(true);
        }
    }
    EXPECT_EQ(MessageBoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(Log(), "");
}

// The shooter's formations: pairs of numbers closed by "*", split at single blanks (so the
// file is one line: a line end would stick to a number). Every bug of every formation sways
// up to 150 pixels right and stays on the screen, above the zapper's row.
TEST_F(SampleGameTest, ShooterFormationsKeepEveryBugOnTheScreenAboveThePlayer) {
    TextStream in = OpenTextStream(AppPath("\\Info\\shooterdata.txt"), ForReading, false);
    ASSERT_TRUE(in.IsOpen());
    const std::string text = in.ReadLine();
    EXPECT_TRUE(in.AtEndOfStream()) << "one line";
    std::vector<std::vector<std::pair<double, double>>> formations(1);
    std::vector<std::string> pending;
    for (const std::string& piece : SplitWords(text, " ")) {
        if (piece == "*") {
            EXPECT_TRUE(pending.empty()) << "an x without its y";
            formations.emplace_back();
            continue;
        }
        pending.push_back(piece);
        if (pending.size() < 2) continue;
        double x = 0;
        double y = 0;
        ASSERT_TRUE(kiv::ParseDecimal(pending[0], x) && kiv::ParseDecimal(pending[1], y))
            << pending[0] << " " << pending[1];
        formations.back().emplace_back(x, y);
        pending.clear();
    }
    EXPECT_TRUE(formations.back().empty()) << "points after the last *";
    formations.pop_back();
    EXPECT_GE(formations.size(), 3u);
    for (const auto& formation : formations) {
        EXPECT_GE(formation.size(), 3u);
        for (const auto& [x, y] : formation) {
            EXPECT_GE(x, 0);
            EXPECT_LE(x + 150 + 64, 800) << x;
            EXPECT_GE(y, 0);
            EXPECT_LE(y + 64, 400) << y << ": too close to the zapper at 535";
        }
    }
}

TEST_F(SampleGameTest, TheLabsPieMenuHandsOutPiecesTheDoctorCanExplain) {
    IGameObject& lab = Screen("floor2puzzleroom");
    lab.TurnOn();  // the choices take the size of the frame they show
    IGameObject& menu = Child(lab, "piecemenu");
    IGameObject& doctor = Global("doctor");
    EXPECT_FALSE(menu.Visible());
    Act(Child(lab, "toolbox"), "handmouseclick");
    EXPECT_TRUE(menu.Visible());
    EXPECT_EQ(Received(), std::vector<std::string>{});

    // The choices lie on the ring around the hub (their places are relative to it), clear
    // of the boards' cells in use (rows 0 to 3: above y = 282) and of the tool bar.
    ASSERT_EQ(menu.Children().Count(), 4u);
    for (auto& entry : menu.Children()) {
        IGameObject& choice = *entry.item;
        const int dx = choice.xpos();
        const int dy = choice.ypos();
        EXPECT_EQ(dx * dx + dy * dy, 75 * 75) << choice.ObjectName();
        EXPECT_GE(menu.ypos() + dy, 90 + 4 * 48) << choice.ObjectName();
        EXPECT_LE(menu.ypos() + dy + choice.height(), 500) << choice.ObjectName();

        // Each choice names a piece: the book tells about it, any other click takes it in
        // hand through its global cursor and closes the menu.
        const std::string piece = choice.CurrentState();
        Act(choice, "medicalbookmouseclick");
        EXPECT_EQ(doctor.CurrentState(), "info" + piece);
        EXPECT_EQ(Received(), std::vector<std::string>{});
        Act(choice, "handmouseclick");
        EXPECT_EQ(Received(), (std::vector<std::string>{
                                  "cursor_" + piece, "toscreen_currentscreen_hideobj_piecemenu"}));
        EXPECT_TRUE(IsGlobalObject(piece + "cursor")) << piece;
        EXPECT_EQ(Global(piece + "cursor").CurrentState(), piece);
    }
    Send(lab, "hideobj_piecemenu");  // what the layer forwards to the screen
    EXPECT_FALSE(menu.Visible());
    Act(Child(lab, "toolbox"), "handmouseclick");
    Received();
    Act(menu, "handmouseclick");  // the hub closes it too
    EXPECT_FALSE(menu.Visible());
    // The screen passes it up as it does every hide; the layer ignores it from the screen.
    EXPECT_EQ(Received(), std::vector<std::string>{"hideobj_piecemenu"});
    EXPECT_EQ(Log(), "");
}

TEST_F(SampleGameTest, ZoeGetsBetterWithEachInventionAndCelebratesTheLast) {
    IGameObject& lab = Screen("floor2puzzleroom");
    IGameObject& zoe = Child(lab, "patientzoe");
    IGameObject& doctor = Global("doctor");
    for (const char* hidden : {"Puzzle2", "Puzzle3", "invention1", "invention2", "invention3"}) {
        EXPECT_FALSE(Child(lab, hidden).Visible()) << hidden;
    }
    EXPECT_TRUE(Child(lab, "Puzzle1").Visible());

    // What a solved board sends its screen; an invention's click brings the next board.
    const char* said[] = {"better1patientzoe", "better2patientzoe", "better3patientzoe"};
    for (int n = 1; n <= 3; ++n) {
        const std::string invention = "invention" + std::to_string(n);
        Send(lab, "totype_patient_incrementstate");
        Send(lab, "totype_patient_rundoctorstate");
        Send(lab, "showobj_" + invention);
        Send(lab, "hideobj_start");
        EXPECT_EQ(doctor.CurrentState(), said[n - 1]);
        EXPECT_EQ(zoe.CurrentState(), "better" + std::to_string(n));
        if (n == 3) break;
        Received();  // the screen passes its hides up; the layer ignores them from it
        Act(Child(lab, invention), "handmouseclick");
        const std::string next = "Puzzle" + std::to_string(n + 1);
        EXPECT_TRUE(Child(lab, next).Visible()) << next;
        EXPECT_TRUE(Child(lab, "start").Visible()) << next;
        EXPECT_FALSE(Child(lab, invention).Visible()) << invention;
        EXPECT_EQ(doctor.CurrentState(), n == 1 ? "askwater" : "askcolours");
        EXPECT_EQ(Received(), std::vector<std::string>{"hideobj_" + invention});
    }
    Received();

    // With the third invention Zoe is well: the next pointer event, wherever it is,
    // celebrates once and gives her star to the floor's chart.
    Act(zoe, "nothandmouseover");
    EXPECT_EQ(zoe.CurrentState(), "healed");
    EXPECT_EQ(Received(), WithStar({}, {"toscreen_floor2hall1_toobj_starchart_useraction_healed"}));
    EXPECT_FALSE(dynamic_cast<GameObjectKind&>(zoe).Inner().Effects().empty());
    Act(zoe, "nothandmouseover");
    EXPECT_EQ(Received(), std::vector<std::string>{});
    Act(zoe, "medicalbookmouseclick");
    EXPECT_EQ(doctor.CurrentState(), "zoehealedbook");
    EXPECT_EQ(Log(), "");
}

TEST_F(SampleGameTest, EveryLabBoardIsSolvedWithThePieMenusPiecesAndNotWithout) {
    struct Place {
        const char* type;
        int column;
        int row;
    };
    struct Level {
        const char* difficulty;
        std::vector<std::vector<Place>> solutions;  // per board
    };
    const Level levels[] = {
        {"Normal",
         {{{"leftmirror", 0, 2}},
          {{"leftmirror", 0, 2}, {"solidtoliquidpipe", 2, 2}},
          {{"rightmirror", 1, 0}, {"leftmirror", 1, 3}}}},
        {"Easy", {{{"leftmirror", 0, 2}}, {{"solidtoliquidpipe", 1, 1}}, {{"leftmirror", 0, 3}}}},
    };
    const std::string difficulty = g_strDifficulty;
    for (const Level& level : levels) {
        SCOPED_TRACE(level.difficulty);
        g_strDifficulty = level.difficulty;
        IGameObject& lab = Screen("floor2puzzleroom");
        lab.TurnOn();
        IGameObject& menu = Child(lab, "piecemenu");
        std::set<std::string> offered;
        int menuTop = 600;  // where the open pie menu begins
        for (auto& entry : menu.Children()) {
            offered.insert(entry.item->CurrentState());
            menuTop = std::min(menuTop, menu.ypos() + entry.item->ypos());
        }
        IGameObject& doctor = Global("doctor");
        IGameObject& zoe = Child(lab, "patientzoe");

        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(n);
            const std::string name = "Puzzle" + std::to_string(n);
            auto& board = dynamic_cast<PuzzleObject&>(Child(lab, name));
            ASSERT_TRUE(board.Visible());
            ASSERT_TRUE(board.Problems().empty()) << board.Problems().front().what;
            EXPECT_LE(board.GridToScreenY(board.RowsInUse()), menuTop)
                << "the cells in use reach under the pie menu";
            IGameObject& invention = Child(lab, "invention" + std::to_string(n));

            // Every piece on the board has a look and the book tells about it.
            for (const auto& piece : board.Pieces()) {
                const std::string type = piece->ObjectType();
                EXPECT_TRUE(board.IsPieceType(type)) << type;
                board.UpdateGameObject(piece->xpos() + 5, piece->ypos() + 5,
                                       "medicalbookmouseclick");
                EXPECT_EQ(doctor.CurrentState(), "info" + type);
            }
            Received();

            // Started with nothing placed, nothing is solved.
            auto run = [&] {
                Send(lab, "totype_puzzle_startpuzzle");
                for (int tick = 0; tick < 300 && board.PuzzleUpdateTimerID() != 0; ++tick) {
                    board.UpdateGameData();
                }
                EXPECT_EQ(board.PuzzleUpdateTimerID(), 0u) << "the tick ends";
            };
            run();
            EXPECT_TRUE(board.Visible());
            EXPECT_FALSE(invention.Visible());
            EXPECT_EQ(zoe.CurrentState(), n == 1 ? "default" : "better" + std::to_string(n - 1));
            Send(lab, "totype_puzzle_resetpuzzle");

            // The pie menu's pieces, put where they belong, bring it home.
            for (const Place& place : level.solutions[n - 1]) {
                EXPECT_EQ(offered.count(place.type), 1u) << place.type;
                const int x = board.GridToScreenX(place.column) + 20;
                const int y = board.GridToScreenY(place.row) + 20;
                board.UpdateGameObject(x, y, std::string(place.type) + "mouseover");
                board.UpdateGameObject(x, y, std::string(place.type) + "mouseclick");
            }
            run();
            EXPECT_FALSE(board.Visible()) << "solved";
            EXPECT_TRUE(invention.Visible());
            EXPECT_EQ(zoe.CurrentState(), "better" + std::to_string(n));
            if (n < 3) Act(invention, "handmouseclick");
        }
        EXPECT_EQ(doctor.CurrentState(), "better3patientzoe");
    }
    g_strDifficulty = difficulty;
    EXPECT_EQ(Log(), "");
}

TEST_F(SampleGameTest, TheExitQuestionShowsAndGoesAway) {
    IGameObject& cursors = Screen("cursors");
    const char* parts[] = {"exitquestion", "exityes", "exitno"};
    for (const char* part : parts) EXPECT_FALSE(Child(cursors, part).Visible()) << part;
    Send(cursors, "showtype_dialog");  // what the layer sends on Escape
    for (const char* part : parts) EXPECT_TRUE(Child(cursors, part).Visible()) << part;

    Act(Child(cursors, "exityes"), "nothandmouseclick");
    EXPECT_EQ(Received(), std::vector<std::string>{});
    Act(Child(cursors, "exitno"), "handmouseclick");
    for (const char* part : parts) EXPECT_FALSE(Child(cursors, part).Visible()) << part;
    std::vector<std::string> received = Received();
    EXPECT_NE(std::find(received.begin(), received.end(), "endexitondemand"), received.end())
        << Joined(received);

    // Once the question is up again, yes leaves the game, whatever is in hand.
    Send(cursors, "showtype_dialog");
    Act(Child(cursors, "exityes"), "spongemouseclick");
    EXPECT_EQ(Received(), std::vector<std::string>{"exitgame"});
}

// A click on the exit question also reaches the room below: in the tool rooms and the
// patients' rooms nothing a child can click (an object whose state runs a script) lies under
// it (the fire and the canvas fill their rooms and lie under everything). The lab's boards
// fill the top of the lab, so its door sets the question lower down, over rows no board uses
// and the doctor, who answers no click, and its way back sets it where it was.
TEST_F(SampleGameTest, TheExitQuestionCoversNothingInTheToolAndPatientRooms) {
    struct Box {
        int x, y, width, height;
        bool Meets(const Box& o) const {
            return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
        }
    };
    IGameObject& cursors = Screen("cursors");
    cursors.TurnOn();
    Send(cursors, "showtype_dialog");
    // Only what the question is sent from the rooms reaches the cursor layer.
    auto deliver = [&](const std::vector<std::string>& messages) {
        const std::string prefix = "toscreen_cursors_";
        for (const std::string& message : messages) {
            if (message.rfind(prefix, 0) == 0) Send(cursors, message.substr(prefix.size()));
        }
    };
    // The question's picture, which holds its yes and no buttons.
    auto question = [&] {
        IGameObject& q = Child(cursors, "exitquestion");
        const Box box{q.xpos(), q.ypos(), q.width(), q.height()};
        for (const char* button : {"exityes", "exitno"}) {
            IGameObject& b = Child(cursors, button);
            EXPECT_TRUE(b.Visible()) << button;
            EXPECT_TRUE(b.xpos() >= box.x && b.ypos() >= box.y &&
                        b.xpos() + b.width() <= box.x + box.width &&
                        b.ypos() + b.height() <= box.y + box.height)
                << button << " at " << b.xpos() << "," << b.ypos();
        }
        return box;
    };
    auto expectApart = [](const Box& q, const Box& thing, const std::string& what) {
        EXPECT_FALSE(q.Meets(thing)) << what << " at " << thing.x << "," << thing.y;
    };
    auto clickable = [](IGameObject& object) {
        ObjState* state = object.QueryObjState(object.CurrentState());
        return object.Visible() && state != nullptr &&
               !EqualsNoCase(state->ScriptState(), "nothing");
    };

    const Box usual = question();
    for (const char* name :
         {"floor1emptyroom", "floor3emptyroom", "floor1door1room", "floor1door2room",
          "floor2door1room", "floor3fireroom", "floor3artroom", "floor3spaceroom"}) {
        IGameObject& room = Screen(name);
        room.TurnOn();
        for (auto& entry : room.Children()) {
            IGameObject& child = *entry.item;
            if (!clickable(child) || child.width() >= 800) continue;
            expectApart(usual, {child.xpos(), child.ypos(), child.width(), child.height()},
                        std::string(name) + ": " + child.ObjectName());
        }
        room.TurnOff();
    }

    Act(Child(Screen("floor2hall1"), "labdoor"), "handmouseclickdoor");
    deliver(Received());
    const Box low = question();
    const std::string difficulty = g_strDifficulty;
    for (const char* level : {"Normal", "Easy"}) {
        g_strDifficulty = level;
        IGameObject& lab = Screen("floor2puzzleroom");
        lab.TurnOn();
        // The pie menu counts as it is while open.
        Send(lab, "showobj_piecemenu");
        for (auto& entry : lab.Children()) {
            IGameObject& child = *entry.item;
            const std::string what = std::string(level) + " lab: " + child.ObjectName();
            // A board is clicked only in the cells its puzzle uses, shown or not yet.
            if (auto* board = dynamic_cast<PuzzleObject*>(&child)) {
                const int left = board->GridToScreenX(0);
                const int top = board->GridToScreenY(0);
                expectApart(low,
                            {left, top, board->GridToScreenX(board->ColumnsInUse()) - left,
                             board->GridToScreenY(board->RowsInUse()) - top},
                            what);
                continue;
            }
            if (!child.Visible()) continue;
            if (clickable(child)) {
                expectApart(low, {child.xpos(), child.ypos(), child.width(), child.height()}, what);
            }
            for (auto& inner : child.Children()) {
                IGameObject& part = *inner.item;
                if (!clickable(part)) continue;
                expectApart(low,
                            {child.xpos() + part.xpos(), child.ypos() + part.ypos(), part.width(),
                             part.height()},
                            what + " " + part.ObjectName());
            }
        }
        lab.TurnOff();
    }
    g_strDifficulty = difficulty;

    // The way back puts the question where the other rooms expect it.
    Act(Child(Screen("floor2puzzleroom"), "back"), "handmouseclick");
    deliver(Received());
    const Box back = question();
    EXPECT_EQ(std::tie(back.x, back.y, back.width, back.height),
              std::tie(usual.x, usual.y, usual.width, usual.height));
}

TEST_F(SampleGameTest, PicturesUseTheKeyColourExactlyAndOnlyWhereTransparent) {
    constexpr std::uint32_t kKey = 200 + 256 * 200 + 65536 * 200;
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    // A screen's own picture is its background: drawn edge to edge, nothing see-through.
    std::set<std::string> backgrounds;
    for (const std::string& name : m_layer.screens) {
        IGameObject& screen = Screen(name);
        if (!EqualsNoCase(screen.ObjectType(), "overlay") &&
            !EqualsNoCase(screen.PictureName(), "nothing")) {
            backgrounds.insert(lower(screen.PictureName()));
        }
    }
    EXPECT_GE(backgrounds.size(), 5u);

    const std::filesystem::path data = std::filesystem::path(KIV_SOURCE_DIR) / "data";
    int sprites = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "Info")) {
        const std::string extension = lower(entry.path().extension().string());
        if (extension != ".png" && extension != ".bmp") continue;
        // Particles are keyed on black and drawn additively; they have rules of their own.
        if (lower(entry.path().parent_path().filename().string()) == "particles") continue;
        std::string programPath = "\\" + entry.path().lexically_relative(data).string();
        for (char& c : programPath) c = c == '/' ? '\\' : c;
        std::optional<kiv::Bitmap> picture = kiv::LoadPictureFile(entry.path());
        ASSERT_TRUE(picture.has_value()) << programPath;

        // A grey fringe: colours just off the key on the edge of what is drawn (inside a
        // sprite a white-and-ink blend may come close to the key and does no harm).
        auto nearKey = [](std::uint32_t pixel) {
            for (int shift : {0, 8, 16}) {
                if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - 200) > 8) return false;
            }
            return pixel != kKey;
        };
        int keyed = 0;
        int fringe = 0;
        for (int y = 0; y < picture->Height(); ++y) {
            for (int x = 0; x < picture->Width(); ++x) {
                std::uint32_t pixel = picture->GetPixel(x, y);
                if (pixel == kKey) {
                    ++keyed;
                } else if (nearKey(pixel) && (picture->GetPixel(x - 1, y) == kKey ||
                                              picture->GetPixel(x + 1, y) == kKey ||
                                              picture->GetPixel(x, y - 1) == kKey ||
                                              picture->GetPixel(x, y + 1) == kKey)) {
                    ++fringe;
                }
            }
        }
        if (backgrounds.count(lower(programPath)) != 0) {
            EXPECT_EQ(keyed, 0) << programPath << " shows through";
            EXPECT_EQ(picture->Width(), 800) << programPath;
            EXPECT_EQ(picture->Height(), 600) << programPath;
        } else {
            ++sprites;
            EXPECT_EQ(picture->GetPixel(0, 0), kKey) << programPath << " is not laid on the key";
            EXPECT_EQ(fringe, 0) << programPath << " has a grey fringe";
        }
    }
    EXPECT_GE(sprites, 10);
}

// The elevator and the arcade games carry tunes of their own: a sound that starts when the
// screen is shown and stops when it is left.
TEST_F(SampleGameTest, TheElevatorAndTheArcadeGamesPlayTunesOfTheirOwn) {
    const std::pair<const char*, const char*> tunes[] = {{"elevator", "lifttune"},
                                                         {"bobblerscreen", "arcadetune"},
                                                         {"blinkerscreen", "arcadetune"},
                                                         {"shooterscreen", "arcadetune"}};
    auto voices = [] { return kiv::Audio().Mixer().VoiceCount(); };
    for (const auto& [name, tune] : tunes) {
        const std::size_t before = voices();
        IGameObject& screen = Screen(name);
        screen.TurnOn();
        SoundState* sound = Child(screen, tune).QuerySoundState("tune");
        ASSERT_NE(sound, nullptr) << name;
        m_timers.Advance(15'000);  // a ride in the elevator, a round of a game
        EXPECT_TRUE(sound->IsPlaying()) << name << " ended before a ride or a round did";
        // Leaving stops every sound the screen started: no voice is left in the mixer.
        screen.TurnOff();
        EXPECT_EQ(voices(), before) << name << " plays on after the screen is left";
    }
    EXPECT_EQ(Log(), "");
}
