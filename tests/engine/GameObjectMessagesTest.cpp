// Messages between objects: forwarding down by name and type, passing up, the order of the
// command rows, verification answers and warnings, special effects, script macros, and
// a message that keeps coming back.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/MessageDelivery.h"
#include "gfx/ParticleEffects.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using GameObjectMessagesTest = EngineFixture;

namespace {

// A parent that hands every message straight back down, as a logic layer that answers
// "done" with "done" would.
class EchoingParent : public IMessageTarget {
public:
    // Counts each message and hands it straight back down to the target, with no sender and the
    // same verify flag and answer. This makes the loop the cut-off test needs. With no target set,
    // it only counts.
    void HandleMessage(const std::string& message, IGameObject*, bool verifyMode,
                       bool& isValid) override {
        ++received;
        if (target != nullptr) target->HandleMessage(message, nullptr, verifyMode, isValid);
    }
    IGameObject* target = nullptr;
    int received = 0;
};

// Counts occurrences of part in text. The search resumes one character after each match, so
// overlapping matches count: "aaa" holds "aa" twice.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

// A toobj_ message naming no child changes nothing and is not passed up. The second send shows
// that the child name ignores case and that an extra underscore before the command still delivers
// it.
TEST_F(GameObjectMessagesTest, ToObjReachesTheNamedChildOrIsDropped) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    IGameObject& door = Child(*hall, "door");

    Send(*hall, "toobj_gate_changestate_open");
    EXPECT_EQ(door.CurrentState(), "default");
    EXPECT_THAT(m_layer.messages, IsEmpty()) << "a missing target is not passed up";

    Send(*hall, "toobj_DOOR__changestate_open");
    EXPECT_EQ(door.CurrentState(), "open");
    EXPECT_THAT(m_layer.messages, IsEmpty());
}

// Once the hall no longer has a "doctor" child, toobj_doctor reaches the global doctor, and
// nothing is passed up.
TEST_F(GameObjectMessagesTest, ToObjDoctorFallsBackToTheGlobalDoctor) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    hall->RemoveChild("doctor");
    ASSERT_FALSE(hall->Children().Contains("doctor"));
    m_doctor->ProcessState("default");

    Send(*hall, "toobj_doctor_runstate_wave");
    EXPECT_EQ(m_doctor->CurrentState(), "wave");
    EXPECT_THAT(m_layer.messages, IsEmpty());
}

// The door hides its own children of type tool, here the doorhandle, but not itself. It then
// passes the message up. The hall is a screen, so it sends the message on to the layer unchanged.
TEST_F(GameObjectMessagesTest, HideTypeHidesChildrenOfThatTypeOnTheWayUp) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    IGameObject& door = Child(*hall, "door");
    IGameObject& tool = Child(*hall, "tool");
    tool.SetVisible(true);

    Send(door, "hidetype_tool");
    EXPECT_FALSE(Child(door, "doorhandle").Visible());
    // The hall is a screen: a message that mentions "tool" goes straight up to the game
    // logic, so the hall's own tool stays.
    EXPECT_TRUE(tool.Visible());
    EXPECT_TRUE(door.Visible());
    EXPECT_THAT(m_layer.messages, ElementsAre("hidetype_tool"));
}

// Each message containing "cs" is passed up before any later command row is tried. That is why
// specialeffectcs starts no effect and removeobjcs removes nothing.
TEST_F(GameObjectMessagesTest, CommandContainingCsGoesUpBeforeTheLaterRows) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    Send(*hall, "cs_ward");
    Send(*hall, "specialeffectcs_sparkles");
    Send(*hall, "removeobjcs_door");
    EXPECT_THAT(m_layer.messages,
                ElementsAre("cs_ward", "specialeffectcs_sparkles", "removeobjcs_door"));
    EXPECT_THAT(InnerOf(*hall).Effects(), IsEmpty());
    EXPECT_TRUE(hall->Children().Contains("door"));

    // The first removeobj_door removes the child. The second finds no such child and is passed up
    // instead.
    Send(*hall, "removeobj_door");
    EXPECT_FALSE(hall->Children().Contains("door"));
    Send(*hall, "removeobj_door");
    EXPECT_EQ(m_layer.messages.back(), "removeobj_door") << "no such child: passed up";
}

// Each object is 40 by 40 at 100,100, so the first effect starts at its centre: 100 + 40/2 = 120
// on both axes. A trailing number sets how many effects start, and the table lists their places in
// order. The traveler starts at 0,300 whatever the object's place.
TEST_F(GameObjectMessagesTest, SpecialEffectsStartAtTheirPlaces) {
    using Places = std::vector<std::pair<float, float>>;
    struct Case {
        const char* name;
        std::function<bool(ParticleEffect*)> isKind;
        Places places;
    } cases[] = {
        {"flowerfireworks5",
         [](ParticleEffect* e) { return dynamic_cast<colFlowerFireworks*>(e) != nullptr; },
         {{120, 120}, {80, 80}, {160, 80}, {40, 160}, {160, 160}}},
        {"bigrandomexplosion3",
         [](ParticleEffect* e) { return dynamic_cast<colRandomExplosion*>(e) != nullptr; },
         {{120, 120}, {80, 80}, {160, 80}}},
        {"fireworks",
         [](ParticleEffect* e) { return dynamic_cast<colFireworks*>(e) != nullptr; },
         {{120, 120}}},
        {"sparkles",
         [](ParticleEffect* e) { return dynamic_cast<colGalaxy2*>(e) != nullptr; },
         {{120, 120}}},
        {"traveler",
         [](ParticleEffect* e) { return dynamic_cast<colTraveler*>(e) != nullptr; },
         {{0, 300}}},
        {"confetti", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject object;
        object.Setxpos(100);
        object.Setypos(100);
        object.Setwidth(40);
        object.Setheight(40);
        Send(object, std::string("specialeffect_") + c.name);
        Places started;
        // The loop body runs only for started effects. Confetti starts none, so its empty isKind
        // is never called, which would otherwise throw std::bad_function_call.
        for (const auto& effect : object.Effects()) {
            EXPECT_TRUE(c.isKind(effect.get()));
            EXPECT_EQ(effect->ParticleCounts, 100);
            EXPECT_EQ(effect->Particles().size(), 101u) << "begun";
            started.emplace_back(effect->sngNewX, effect->sngNewY);
        }
        EXPECT_EQ(started, c.places);
    }
}

TEST_F(GameObjectMessagesTest, ScriptMacrosNameTheObjectAndItsState) {
    std::shared_ptr<IGameObject> lamp = Load(kLamp);
    ASSERT_NE(lamp, nullptr);
    ASSERT_EQ(lamp->CurrentState(), "on");
    bool ignored = false;
    // Each mtp statement is sent up to the layer after its macros are replaced. <objectname> and
    // <currentstate> become "lamp" and "on".
    lamp->Interpret("mtp toobj_<objectname>_changestate_<currentstate>", false, ignored);
    // Of two <objecttype> macros, only the first is replaced, giving "button_<objecttype>".
    lamp->Interpret("MTP <objecttype>_<objecttype>", false, ignored);
    // rundoctorstate asks the doctor to run a state whose name joins the lamp's state and name:
    // "on" + "lamp" gives "onlamp".
    Send(*lamp, "rundoctorstate");
    EXPECT_THAT(m_layer.messages, ElementsAre("toobj_lamp_changestate_on",
                                              "button_<objecttype>",  // first occurrence only
                                              "toobj_doctor_runstate_onlamp"));
}

// Of <rootobjectname>, <objectname> and <parentobjectname> only the first that the
// statement holds is replaced, once; the logic layer has no name to give.
TEST_F(GameObjectMessagesTest, NameMacrosReplaceOnlyTheFirstThatApplies) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    // The four statements are passed up in order and recorded by the layer.
    hall->TurnOn();
    IGameObject& door = Child(*hall, "door");
    bool ignored = false;
    door.Interpret("mtp a_<rootobjectname>_<objectname>", false, ignored);
    door.Interpret("mtp b_<objectname>_<parentobjectname>", false, ignored);
    door.Interpret("mtp c_<parentobjectname>", false, ignored);
    hall->Interpret("mtp d_<parentobjectname>", false, ignored);
    EXPECT_THAT(m_layer.messages, ElementsAre("a_door_<objectname>", "b_door_<parentobjectname>",
                                              "c_hall", "d_<parentobjectname>"));
}

TEST_F(GameObjectMessagesTest, RootStateDropsTheHighlight) {
    // Two states of six lines each, "on" and "glow-highlight", replace the lamp's state list.
    WriteProgramFile("\\Info\\screens\\hall\\lamp\\lampstates.txt",
                     "on\r\nnothing\r\nnothing\r\nnothing\r\n-\r\n-\r\n"
                     "glow-highlight\r\nnothing\r\nnothing\r\nnothing\r\n-\r\n-\r\n");
    std::shared_ptr<IGameObject> lamp = Load(kLamp);
    ASSERT_NE(lamp, nullptr);
    lamp->ProcessState("glow-highlight");
    bool ignored = false;
    // <currentrootstate> drops the "-highlight" part, so "glow-highlight" gives "glow". In the
    // next statement, <currentstate> is replaced and <currentrootstate> is left as written.
    lamp->Interpret("mtp x_<currentrootstate>", false, ignored);
    lamp->Interpret("mtp y_<currentstate>_<currentrootstate>", false, ignored);
    EXPECT_THAT(m_layer.messages, ElementsAre("x_glow", "y_glow-highlight_<currentrootstate>"));
}

// parentAnswer is what the layer answers when a message is passed up for verification. For
// example, hidetype_nosuch is valid only when the layer agrees and warns only when it does not.
// showtype_nosuch is invalid even when the layer agrees, and its warning says "object".
// totype_nosuch is valid and still warns.
TEST_F(GameObjectMessagesTest, VerificationAnswersAndWarnings) {
    struct Case {
        const char* message;
        bool parentAnswer;
        bool valid;
        const char* logged;  // the whole line, "" for none
    } cases[] = {
        {"showobj_door", true, true, ""},
        {"showobj_nosuch", true, false, ""},
        {"runstate_default", true, true, ""},
        {"runstate_nosuch", true, false, ""},
        {"changestate_nosuch", true, false, ""},
        {"addglobalobj_doctor", true, true, ""},
        {"addglobalobj_nurse", true, false, ""},
        {"runscript_report", true, true, ""},
        {"runscript_nosuch", true, false, ""},
        {"useraction", true, false, ""},
        {"hidetype_nosuch", true, true, ""},
        {"hidetype_nosuch", false, false,
         "hall Warning: Did not Find the type requested by the message hidetype_nosuch"},
        {"turnontype_tool", false, false, ""},
        {"hideobj_nosuch", false, false,
         "hall Warning: Did not Find the object requested by the message hideobj_nosuch"},
        {"showtype_nosuch", true, false,
         "hall Warning: Did not Find the object requested by the message showtype_nosuch"},
        {"totype_nosuch_changestate_open", true, true,
         "hall Warning: Did not Find the type requested by the message "
         "totype_nosuch_changestate_open"},
        {"totype_button_changestate_nosuch", true, false, ""},
        {"whatever_else", false, false, ""},
    };
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        m_layer.verifyAnswer = c.parentAnswer;
        std::string before = Log();
        EXPECT_EQ(Verify(*hall, c.message), c.valid);
        // The log only grows, so the text after its earlier length is exactly what this case
        // wrote. That text must be the expected line with CRLF, or nothing.
        std::string added = Log().substr(before.size());
        EXPECT_EQ(added, *c.logged ? std::string(c.logged) + "\r\n" : "");
    }
}

// The tool is turned off and, as loaded, hidden. The door is on through the hall. Removing the
// doctor leaves three children. Every message below would change one of these if it were carried
// out, so each check shows verification only answers.
TEST_F(GameObjectMessagesTest, VerificationChangesNothing) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    hall->TurnOn();
    IGameObject& door = Child(*hall, "door");
    IGameObject& tool = Child(*hall, "tool");
    tool.TurnOff();
    hall->RemoveChild("doctor");
    for (const char* message :
         {"showobj_tool", "showtype_tool", "turnontype_tool", "hideobj_door", "hidetype_button",
          "turnofftype_button", "changestate_open", "runstate_open", "toobj_door_runstate_open",
          "addglobalobj_doctor"}) {
        SCOPED_TRACE(message);
        Verify(*hall, message);
        EXPECT_FALSE(tool.Visible());
        EXPECT_FALSE(tool.ObjectOn());
        EXPECT_TRUE(door.Visible());
        EXPECT_TRUE(door.ObjectOn());
        EXPECT_EQ(door.CurrentState(), "default");
        EXPECT_EQ(hall->Children().Count(), 3u);
    }
}

// The lamp passes "done" up and the parent echoes it back down, so more than one receipt shows the
// round trip. The loop is cut with a single warning.
TEST_F(GameObjectMessagesTest, MessageGoingRoundInALoopIsCut) {
    EchoingParent parent;
    std::shared_ptr<IGameObject> lamp = CreateGameObject(AppPath(kLamp), nullptr, &parent);
    ASSERT_NE(lamp, nullptr);
    parent.target = lamp.get();

    Send(*lamp, "done");
    EXPECT_GT(parent.received, 1);
    EXPECT_EQ(Count(Log(), "went round in a loop"), 1u);
    EXPECT_THAT(Log(), HasSubstr("lamp Warning: the message went round in a loop"));

    // The depth is back to zero afterwards: an ordinary message is handled again.
    parent.target = nullptr;
    // A message handled normally after the loop is handled and adds nothing to the log, which
    // shows the depth was reset.
    Send(*lamp, "changestate_off");
    EXPECT_EQ(lamp->CurrentState(), "off");
    EXPECT_THAT(Log(), Not(HasSubstr("changestate_off")));
}

// Inside one OutsideEvent, kMaxPerEvent sends spend the whole budget. The two later "off" messages
// are dropped, and one warning is written for the event.
TEST_F(GameObjectMessagesTest, OneOutsideEventHasOneBudgetOfDeliveries) {
    std::shared_ptr<IGameObject> lamp = CreateGameObject(AppPath(kLamp), nullptr, &m_layer);
    ASSERT_NE(lamp, nullptr);
    {
        const kiv::OutsideEvent click;
        for (long i = 0; i < kiv::MessageDelivery::kMaxPerEvent; ++i) Send(*lamp, "changestate_on");
        Send(*lamp, "changestate_off");
        Send(*lamp, "changestate_off");
        EXPECT_EQ(lamp->CurrentState(), "on") << "past the event's budget nothing is handled";
    }
    EXPECT_EQ(Count(Log(), "too many messages"), 1u) << "one line for the event";
    EXPECT_THAT(Log(), HasSubstr("lamp Warning: one event caused too many messages"));

    // Without a marked event, each message from outside is an event of its own.
    for (long i = 0; i <= kiv::MessageDelivery::kMaxPerEvent; ++i) Send(*lamp, "changestate_on");
    Send(*lamp, "changestate_off");
    EXPECT_EQ(lamp->CurrentState(), "off");
    EXPECT_EQ(Count(Log(), "too many messages"), 1u);

    // A click handled while a frame tick has spent its budget has a budget of its own.
    {
        // The tick's last send goes past its budget and writes the second warning. The nested
        // click still gets a fresh budget, so its "off" is handled.
        const kiv::OutsideEvent tick;
        for (long i = 0; i <= kiv::MessageDelivery::kMaxPerEvent; ++i) {
            Send(*lamp, "changestate_on");
        }
        {
            const kiv::OutsideEvent click;
            Send(*lamp, "changestate_off");
        }
        EXPECT_EQ(lamp->CurrentState(), "off");
    }
    EXPECT_EQ(Count(Log(), "too many messages"), 2u);
}
