// What the room kinds add to a plain object: the tool bar's layout, scrolling and answers,
// menus that keep their own children, score routing, the pie menu's ring, the point system,
// and the mode scripts installed at start.

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MessageSending.h"
#include "TempProgramFolder.h"
#include "core/Globals.h"
#include "engine/EngineFixture.h"
#include "engine/FakeGameObject.h"
#include "flow/ModeScripts.h"
#include "flow/QuestionObjects.h"
#include "flow/RoomObjects.h"
#include "registry/ObjectFactory.h"

// Objects loaded here get m_parent as their parent, so every message they pass upward is recorded
// in order.
class RoomKindsTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        UseFixture("flow");
        // Each test gets a fresh list of global objects, so nothing added with Add carries over
        // into the next test.
        g_cGlobalObjects = std::make_unique<kiv::KeyedList<std::shared_ptr<IGameObject>>>();
    }

    std::shared_ptr<IGameObject> Load(const std::string& header) {
        auto object = CreateGameObject(AppPath(header), nullptr, &m_parent);
        // Throwing fails the test and names the header, instead of dereferencing a null object
        // later.
        if (!object) throw std::runtime_error("cannot load " + header);
        return object;
    }
    // The object is made from its type, then given its type and name explicitly, so
    // Children().Find can match it by name.
    static std::shared_ptr<IGameObject> Make(const std::string& type, const std::string& name) {
        auto object = CreateObjectOfType(type);
        object->SetObjectType(type);
        object->SetObjectName(name);
        return object;
    }
    // The tool bar with `others` other children (the scroll arrows) first, then `tools`.
    std::shared_ptr<IGameObject> ToolBar(int others, int tools) {
        auto bar = Load("\\Info\\screens\\tools.txt");
        for (int i = 0; i < others; ++i)
            bar->AddChildObject(Make("button", "arrow" + std::to_string(i)));
        for (int i = 0; i < tools; ++i)
            bar->AddChildObject(Make("tool", "t" + std::to_string(i) + "tool"));
        return bar;
    }
    // "x" for a visible child at x, "-" for a hidden one, in child order.
    static std::vector<std::string> Layout(IGameObject& bar) {
        std::vector<std::string> seen;
        for (auto& entry : bar.Children()) {
            IGameObject& child = *entry.item;
            seen.push_back(child.Visible() ? std::to_string(child.xpos()) : "-");
            if (child.Visible()) {
                EXPECT_EQ(child.ypos(), 500) << child.ObjectName();
            }
        }
        return seen;
    }

    RecordingParent m_parent;
};

using Strings = std::vector<std::string>;

TEST_F(RoomKindsTest, ToolBarShowsSixToolsAndScrollsWhenCrowded) {
    auto bar = ToolBar(2, 6);
    // With six tools nothing scrolls. Both arrows are hidden, and the tools sit 85 apart starting
    // at 60: 60, 145, 230, 315, 400, 485.
    EXPECT_EQ(Layout(*bar), (Strings{"-", "-", "60", "145", "230", "315", "400", "485"}));

    // A seventh tool arriving through the message: the newest come into view.
    g_cGlobalObjects->Add("t6tool", Make("tool", "t6tool"));
    Send(*bar, "addglobalobj_t6tool");
    // Seven tools move the offset to 1. The arrows appear at 15 and 620, the first tool is hidden,
    // and the other six shift into its place.
    EXPECT_EQ(dynamic_cast<ScreenObject&>(*bar).ToolOffset(), 1);
    EXPECT_EQ(Layout(*bar), (Strings{"15", "620", "-", "60", "145", "230", "315", "400", "485"}));

    // Scrolling right goes on while the child count is at least the offset plus six.
    for (int i = 0; i < 5; ++i) Send(*bar, "inctoolcounter");
    // Nine children stop the scrolling at offset 4. At offset 3, 3+6=9 is not more than nine, so
    // the offset rises to 4. At offset 4, 10 is more than nine, so the remaining sends do nothing.
    // Only t4, t5 and t6 stay in view.
    EXPECT_EQ(dynamic_cast<ScreenObject&>(*bar).ToolOffset(), 4);
    EXPECT_EQ(Layout(*bar), (Strings{"15", "620", "-", "-", "-", "-", "60", "145", "230"}));

    for (int i = 0; i < 6; ++i) Send(*bar, "dectoolcounter");
    // Decrements stop at 0 rather than going negative, and the first tool is back at 60.
    EXPECT_EQ(dynamic_cast<ScreenObject&>(*bar).ToolOffset(), 0);
    EXPECT_EQ(Layout(*bar).at(2), "60");
}

TEST_F(RoomKindsTest, ToolBarAnswersWhetherAToolMayBeAdded) {
    auto bar = ToolBar(0, 3);  // t0tool, t1tool, t2tool
    Send(*bar, "Addchild?_t1");
    Send(*bar, "Addchild?_spoon");
    for (int i = 3; i < 12; ++i)
        bar->AddChildObject(Make("tool", "t" + std::to_string(i) + "tool"));
    Send(*bar, "Addchild?_fork");
    // Each answer goes up to the parent. t1 matches the existing t1tool. spoon is allowed. With
    // twelve tools any new name is refused.
    EXPECT_EQ(m_parent.messages,
              (Strings{"tool_alreadyhavetool", "tool_yes_spoon", "tool_toomany"}));
    EXPECT_EQ(bar->Children().Count(), 12u) << "the bar adds nothing itself";
}

TEST_F(RoomKindsTest, RemovingToolsKeepsTheHandAndTheBook) {
    auto bar = ToolBar(1, 2);
    bar->AddChildObject(Make("tool", "handtool"));
    bar->AddChildObject(Make("tool", "medicalbooktool"));
    // Only the hand and the medical book tools survive. The remaining arrow stays hidden, and the
    // two tools take the first two slots at 60 and 145.
    Send(*bar, "removechildren");
    EXPECT_EQ(Layout(*bar), (Strings{"-", "60", "145"}));
    EXPECT_NE(bar->Children().Find("medicalbooktool"), nullptr);
    // A full removal also drops the medical book, keeping only the hand and the non-tool arrow.
    Send(*bar, "removeallchildren");
    EXPECT_EQ(bar->Children().Count(), 2u);
    EXPECT_NE(bar->Children().Find("handtool"), nullptr);
    EXPECT_NE(bar->Children().Find("arrow0"), nullptr) << "only tools are removed";
}

TEST_F(RoomKindsTest, ScreensPassToolAndSubgameCommandsUpAndAttachGlobalObjects) {
    auto room = Load("\\Info\\screens\\floor1hall1.txt");
    Send(*room, "tool_thermometer");
    Send(*room, "subgame_bobblerscreen");
    Send(*room, "toobj_thermometer_runscript_toolwon");  // for a child, not the layer
    // tool_ and subgame_ messages are forwarded to the parent. A toobj_ message is handled below
    // the layer and never reaches it.
    EXPECT_EQ(m_parent.messages, (Strings{"tool_thermometer", "subgame_bobblerscreen"}));

    auto lamp = Make("button", "lamp");
    g_cGlobalObjects->Add("lamp", lamp);
    // An addchild_ message looks the name up in the global list, attaches that object as a child
    // and sets the room as its parent. An unknown name is logged instead.
    Send(*room, "addchild_lamp");
    EXPECT_NE(room->Children().Find("lamp"), nullptr);
    EXPECT_EQ(lamp->Parent(), room.get());
    Send(*room, "addchild_ghost");
    EXPECT_NE(Log().find("addchild names no global object ghost"), std::string::npos);

    // A global object that holds the room cannot become its child, nor take it as parent.
    auto box = Make("button", "box");
    g_cGlobalObjects->Add("box", box);
    box->AddChildObject(room);
    // The box already holds the room as a child. Adding the box under the room would close a loop,
    // so the room refuses it.
    Send(*room, "addchild_box");
    EXPECT_EQ(room->Children().Find("box"), nullptr);
    EXPECT_NE(box->Parent(), room.get());
    // The room is detached from the box so the test does not leave the global object holding the
    // room.
    box->RemoveChild(room->ObjectName());
}

TEST_F(RoomKindsTest, MenusKeepTheirOwnChildrenAndScoresReachTheirTargets) {
    auto menu = Load("\\Info\\kinds\\menu.txt");
    EXPECT_EQ(menu->Children().Count(), 2u) << "children from the file";
    menu->AddChildObject(Make("button", "extra"));
    EXPECT_EQ(menu->Children().Count(), 2u) << "nothing added while the game runs";

    auto scoring = std::make_shared<FakeGameObject>();
    scoring->SetObjectName("score");
    scoring->SetObjectType("scoring");
    // AddChildObject on the menu is refused, so the scoring object goes through Inner. The score
    // message is then routed to the child whose type is scoring.
    dynamic_cast<GameObjectKind&>(*menu).Inner().AddChildObject(scoring);
    Send(*menu, "scorevalue_12");
    EXPECT_EQ(scoring->m_handledMessages, Strings{"scorevalue_12"});

    auto game = Load("\\Info\\screens\\bobblerscreen.txt");
    auto menuOfGame = std::make_shared<FakeGameObject>();
    menuOfGame->SetObjectName("scores");
    menuOfGame->SetObjectType("menu");
    game->AddChildObject(menuOfGame);
    // On a game screen the score goes to the child of type menu. The won and done results are
    // passed up to the parent unchanged.
    Send(*game, "scorevalue_3");
    EXPECT_EQ(menuOfGame->m_handledMessages, Strings{"scorevalue_3"});
    Send(*game, "subgame_won");
    Send(*game, "gamedone");
    EXPECT_EQ(m_parent.messages, (Strings{"subgame_won", "gamedone"})) << "results go up";
}

TEST_F(RoomKindsTest, PieMenuRingAndPointTallies) {
    auto pie = Load("\\Info\\kinds\\pie.txt");
    pie->Setypos(300);
    std::vector<std::pair<int, int>> ring;
    for (auto& entry : pie->Children()) ring.emplace_back(entry.item->xpos(), entry.item->ypos());
    // The four children sit on a ring of radius 75 around the menu's origin. Moving the menu to y
    // 300 leaves their own coordinates unchanged.
    EXPECT_EQ(ring, (std::vector<std::pair<int, int>>{{75, 0}, {0, 75}, {-75, 0}, {0, -75}}));
    EXPECT_EQ(pie->ypos(), 300);

    auto points = Load("\\Info\\kinds\\points.txt");
    auto& tallies = dynamic_cast<PointSystemObject&>(*points).PointItems();
    // Names are matched without case, so RED adds to red: red 3+3=6 and blue 4+4=8. Removing
    // points from an unknown name creates it at -2.
    Send(*points, "addpoints_red_3_blue_4");
    Send(*points, "addpoints_RED_3_blue_4");
    Send(*points, "removepoints_green_2");
    ASSERT_EQ(tallies.Count(), 3u);
    EXPECT_EQ(tallies.Find("red")->m_nPoints, 6);
    EXPECT_EQ(tallies.Find("blue")->m_nPoints, 8);
    EXPECT_EQ(tallies.Find("green")->m_nPoints, -2);
    Send(*points, "addclass_red");
    EXPECT_EQ(tallies.Find("red")->m_nPoints, 6) << "a second addclass keeps the tally";
}

TEST_F(RoomKindsTest, ModeScriptsFollowTheDifficultyAtEveryStart) {
    const std::string folder = "Info/GlobalReferences/scripts/";
    // Both calls install 19 scripts. The argument chooses the first word written into each file,
    // safe for true and normal for false, followed by the script's name.
    EXPECT_EQ(InstallModeScripts(true), 19);
    EXPECT_EQ(Get(m_user / (folder + "BatteryShooterpatientillnessstate.txt")),
              "safe BatteryShooterpatientillnessstate\n");
    EXPECT_EQ(InstallModeScripts(false), 19);
    EXPECT_EQ(Get(m_user / (folder + "BakingSodaShooterpatientillnessstate.txt")),
              "normal BakingSodaShooterpatientillnessstate\n");
    EXPECT_EQ(ModeScriptFiles().size(), 19u);
}
