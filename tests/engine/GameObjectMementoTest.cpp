// Mementos of whole object trees: taken from a loaded screen, written and read back as
// blocks, and applied to a freshly loaded copy of the screen.

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/GameObjectMemento.h"
#include "util/DataFiles.h"

using ::testing::ElementsAre;

using GameObjectMementoTest = EngineFixture;

namespace {

// Fills a new memento through the object's own CreateMemento. Taking it leaves the object as it
// was.
std::shared_ptr<GameObjectMemento> Take(IGameObject& object) {
    auto memento = std::make_shared<GameObjectMemento>();
    object.CreateMemento(*memento);
    return memento;
}

// One line per object, indented by depth: where two trees part shows in a failure.
std::string Describe(const GameObjectMemento& m, const std::string& indent = "") {
    // Only the name, state, position and visibility are written. Two trees that differ in anything
    // else, such as being on, describe the same.
    std::string text = indent + m.m_strObjectName + " | " + m.m_strCurrentState + " | " +
                       std::to_string(m.m_nCurrentX) + "," + std::to_string(m.m_nCurrentY) + " | " +
                       (m.m_bIsVisible ? "shown" : "hidden") + "\n";
    // Children are visited in the order the memento holds them, each indented two spaces deeper,
    // so the line where two descriptions part shows which subtree differs.
    for (const auto& entry : m.m_ptrMementoChildren) text += Describe(*entry.item, indent + "  ");
    return text;
}

}  // namespace

// Changes are made at all three levels, plus a patient and the global doctor. The expected text is
// captured before the round trip through the file.
TEST_F(GameObjectMementoTest, ThreeLevelTreeSurvivesTheSavedGame) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    IGameObject& door = Child(*hall, "door");
    IGameObject& handle = Child(door, "doorhandle");
    hall->Setxpos(-3);
    door.ProcessState("open");
    door.Setxpos(5);
    door.Setypos(6);
    handle.ProcessState("turned");
    handle.SetVisible(false);
    Child(*hall, "patient").ProcessState("better9");
    Child(*hall, "patient").SetVisible(true);
    m_doctor->ProcessState("default");
    const std::string played = Describe(*Take(*hall));
    {
        // The inner scope ends the writer before the same file is opened for reading. Close
        // reports whether the write succeeded.
        TextStream out = OpenTextStream(AppPath("\\Saved\\hall.txt"), ForWriting, true);
        Take(*hall)->SaveToFile(out);
        ASSERT_TRUE(out.Close());
    }

    TextStream in = OpenTextStream(AppPath("\\Saved\\hall.txt"), ForReading, false);
    // The "begin" line is read here, before LoadFromFile is called, so LoadFromFile starts on the
    // line after it.
    ASSERT_EQ(in.ReadLine(), "begin");
    GameObjectMemento saved;
    ASSERT_TRUE(saved.LoadFromFile(in));

    std::shared_ptr<IGameObject> fresh = LoadHall();
    ASSERT_NE(fresh, nullptr);
    // Checking that a fresh hall differs proves the played changes are not simply the load
    // defaults. The equality after LoadMemento then shows the memento restored them.
    ASSERT_NE(Describe(*Take(*fresh)), played);
    fresh->LoadMemento(saved);
    EXPECT_EQ(Describe(*Take(*fresh)), played);
    EXPECT_EQ(Child(Child(*fresh, "door"), "doorhandle").CurrentState(), "turned");
    EXPECT_FALSE(fresh->ObjectOn()) << "restoring does not turn anything on";
}

// While "open" runs as a run state, the memento stores "default", the state the door will return
// to. The door itself stays in "open".
TEST_F(GameObjectMementoTest, RunStateIsSavedAsItsReturnState) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    hall->TurnOn();
    Send(*hall, "toobj_door_runstate_open");
    ASSERT_EQ(Child(*hall, "door").CurrentState(), "open");

    std::shared_ptr<GameObjectMemento> memento = Take(*hall);
    EXPECT_EQ((*memento->m_ptrMementoChildren.Find("door"))->m_strCurrentState, "default");
    EXPECT_EQ(Child(*hall, "door").CurrentState(), "open") << "taking a memento changes nothing";
}

// The hand-built memento covers only the ghost and the door. The ghost has no matching child and
// is skipped. The door never sets m_bIsVisible and still ends hidden, so a restore applies that
// field even at its default. The patient, tool and doctor, which are absent from the memento, stay
// children.
TEST_F(GameObjectMementoTest, ChildMementoWithoutAnObjectIsIgnored) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    GameObjectMemento memento;
    memento.m_strObjectName = "hall";
    memento.m_strCurrentState = "default";
    memento.m_bIsVisible = true;
    auto ghost = std::make_shared<GameObjectMemento>();
    ghost->m_strObjectName = "ghost";
    ghost->m_strCurrentState = "open";
    memento.m_ptrMementoChildren.Add("ghost", ghost);
    auto door = std::make_shared<GameObjectMemento>();
    door->m_strObjectName = "door";
    door->m_strCurrentState = "open";
    door->m_nCurrentX = 7;
    memento.m_ptrMementoChildren.Add("door", door);

    hall->LoadMemento(memento);
    EXPECT_THAT(ChildNames(*hall), ElementsAre("door", "patient", "tool", "doctor"));
    EXPECT_EQ(Child(*hall, "door").CurrentState(), "open") << "the entries after it still apply";
    EXPECT_EQ(Child(*hall, "door").xpos(), 7);
    EXPECT_FALSE(Child(*hall, "door").Visible());
}

// The lamp is added during play and captured off at x 33. It is then changed so the restore has
// something to undo. LoadMemento puts the registered lamp object itself back into a hall that was
// loaded without it.
TEST_F(GameObjectMementoTest, GlobalObjectAddedDuringPlayIsAChildAgain) {
    std::shared_ptr<IGameObject> lamp = LoadGlobalLamp();
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_TRUE(lamp && hall);
    Send(*hall, "addglobalobj_lamp");
    ASSERT_TRUE(hall->Children().Contains("lamp"));
    lamp->ProcessState("off");
    lamp->Setxpos(33);
    std::shared_ptr<GameObjectMemento> memento = Take(*hall);

    lamp->ProcessState("on");
    lamp->Setxpos(0);
    std::shared_ptr<IGameObject> fresh = LoadHall();
    ASSERT_NE(fresh, nullptr);
    ASSERT_FALSE(fresh->Children().Contains("lamp"));
    fresh->LoadMemento(*memento);
    std::shared_ptr<IGameObject>* restored = fresh->Children().Find("lamp");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->get(), lamp.get());
    EXPECT_EQ(lamp->CurrentState(), "off");
    EXPECT_EQ(lamp->xpos(), 33);
    EXPECT_FALSE(lamp->ObjectOn());
}
