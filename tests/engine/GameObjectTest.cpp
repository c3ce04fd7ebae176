// The object's lifecycle (turning on and off, release, children) and mouse actions reaching
// state scripts.

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/SoundState.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using GameObjectLifecycleTest = EngineFixture;
using GameObjectScriptsTest = EngineFixture;

// TurnOn re-parents each child to the outer object itself, not to the object InnerOf returns, and
// it does so at every depth: the door handle takes the door as its parent and is turned on along
// with it.
TEST_F(GameObjectLifecycleTest, TurnOnMakesTheOuterObjectEveryChildsParent) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(m_doctor->Parent(), &m_layer) << "a global reference leaves the parent alone";

    hall->TurnOn();
    EXPECT_TRUE(hall->ObjectOn());
    // SCOPED_TRACE puts the child's key into any failure from this loop, so a wrong parent names
    // the child it belongs to.
    for (auto& entry : hall->Children()) {
        SCOPED_TRACE(entry.key);
        EXPECT_TRUE(entry.item->ObjectOn());
        EXPECT_EQ(entry.item->Parent(), hall.get());
        EXPECT_NE(entry.item->Parent(), &InnerOf(*hall));
    }
    IGameObject& door = Child(*hall, "door");
    EXPECT_EQ(Child(door, "doorhandle").Parent(), &door);
    EXPECT_TRUE(Child(door, "doorhandle").ObjectOn());
}

TEST_F(GameObjectLifecycleTest, AddedChildIsTurnedOnOnlyWhenTheParentIsOn) {
    // Each pass loads its own hall, so a lamp added while the parent was on cannot be seen by the
    // pass where it is off.
    for (bool parentOn : {true, false}) {
        SCOPED_TRACE(parentOn ? "parent on" : "parent off");
        std::shared_ptr<IGameObject> hall = LoadHall();
        ASSERT_NE(hall, nullptr);
        if (parentOn) hall->TurnOn();
        std::shared_ptr<IGameObject> lamp = Load(kLamp);
        ASSERT_NE(lamp, nullptr);
        // AddChildObject inserts the child and turns it on only when the parent is already on;
        // unlike TurnOn, it does not re-parent, so the lamp still reports the layer.
        hall->AddChildObject(lamp);
        ASSERT_TRUE(hall->Children().Contains("lamp"));
        EXPECT_EQ(lamp->ObjectOn(), parentOn);
        EXPECT_EQ(lamp->Parent(), &m_layer) << "adding does not change the parent";
    }
}

TEST_F(GameObjectLifecycleTest, ChildWhoseNameDiffersOnlyInCaseIsIgnored) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    hall->TurnOn();
    IGameObject* door = &Child(*hall, "door");
    std::shared_ptr<IGameObject> other = Load(kLamp);
    ASSERT_NE(other, nullptr);
    // Renaming the lamp "DOOR" makes its key clash with the existing "door", because keys compare
    // without case.
    other->SetObjectName("DOOR");

    hall->AddChildObject(other);
    hall->AddChildObject(nullptr);
    // The original door object survives, and a count of 4 after both calls shows that neither the
    // clashing lamp nor the null pointer was stored; the rejected lamp is not turned on either.
    EXPECT_EQ(&Child(*hall, "door"), door);
    EXPECT_EQ(hall->Children().Count(), 4u);
    EXPECT_FALSE(other->ObjectOn());
}

TEST_F(GameObjectLifecycleTest, TurnOffGoesBackToThePendingReturnState) {
    std::shared_ptr<IGameObject> patient = Load("\\Info\\screens\\hall\\patient\\patient.txt");
    ASSERT_NE(patient, nullptr);
    patient->TurnOn();
    // runstate_better1 moves the patient to better1 and leaves default pending as the state to
    // return to, which TurnOff then applies.
    Send(*patient, "runstate_better1");
    EXPECT_EQ(patient->CurrentState(), "better1");

    patient->TurnOff();
    EXPECT_FALSE(patient->ObjectOn());
    EXPECT_EQ(patient->CurrentState(), "default");

    // The return state was used up: a plain change is not undone by the next TurnOff.
    patient->TurnOn();
    Send(*patient, "changestate_better9");
    patient->TurnOff();
    EXPECT_EQ(patient->CurrentState(), "better9");
}

TEST_F(GameObjectLifecycleTest, OnlyTheFinalReleaseFreesAGlobalObject) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    hall->TurnOn();
    ASSERT_EQ(m_doctor->Parent(), hall.get());

    // Release(false) on the hall empties its own child list but leaves the global doctor whole:
    // the doctor keeps its child bag until its own release.
    hall->Release(false);
    EXPECT_THAT(ChildNames(*hall), IsEmpty());
    m_doctor->Release(false);
    EXPECT_THAT(ChildNames(*m_doctor), ElementsAre("bag"));
    EXPECT_NE(m_doctor->Parent(), hall.get()) << "no pointer back into the released screen";
    // After a partial release the doctor still has its states, so ProcessState can still move it
    // to default.
    m_doctor->ProcessState("default");
    EXPECT_EQ(m_doctor->CurrentState(), "default");

    // Only Release(true) clears the children, the states and the current state, so QueryObjState
    // returns null and CurrentState is empty.
    m_doctor->Release(true);
    EXPECT_THAT(ChildNames(*m_doctor), IsEmpty());
    EXPECT_EQ(m_doctor->QueryObjState("wave"), nullptr);
    EXPECT_EQ(m_doctor->CurrentState(), "");
}

TEST_F(GameObjectLifecycleTest, RemovedGlobalObjectForgetsTheScreenWhenTheScreenGoes) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    hall->TurnOn();
    // removeobj_doctor drops the doctor from the hall's children and turns it off, but the doctor
    // keeps the hall as its parent.
    Send(*hall, "removeobj_doctor");
    ASSERT_FALSE(hall->Children().Contains("doctor"));
    EXPECT_FALSE(m_doctor->ObjectOn());
    EXPECT_EQ(m_doctor->Parent(), hall.get()) << "it may still send to the screen it left";

    // Resetting the hall's pointer must set the doctor's parent to null, so the later Send finds
    // no parent and the layer receives nothing.
    hall.reset();
    EXPECT_EQ(m_doctor->Parent(), nullptr);
    Send(*m_doctor, "done");  // passed to no parent
    EXPECT_THAT(m_layer.messages, IsEmpty());
}

TEST_F(GameObjectLifecycleTest, NotifyChildReachesOnlyChildrenOfThatType) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    IGameObject& door = Child(*hall, "door");

    // A type that no child has reaches no child, and nothing is forwarded to the layer.
    hall->NotifyChild("changestate_open", "nosuchtype");
    EXPECT_EQ(door.CurrentState(), "default");
    EXPECT_THAT(m_layer.messages, IsEmpty());

    // The door takes the message under the type "BUTTON", while the patient, under another type,
    // stays at default.
    hall->NotifyChild("changestate_open", "BUTTON");
    EXPECT_EQ(door.CurrentState(), "open");
    EXPECT_EQ(Child(*hall, "patient").CurrentState(), "default");
}

// The report script sends clicked_<name> for the action handmouseclick and
// notclicked_<name> for nothandmouseclick; the hall, the patient and the tool run it.
TEST_F(GameObjectScriptsTest, InvisibleObjectRunsNotActionWhileVisibleChildrenGetTheAction) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    // Only the hall is hidden, the patient is made visible and the tool is already hidden, so each
    // object exercises a different visibility branch.
    hall->SetVisible(false);
    Child(*hall, "patient").SetVisible(true);
    ASSERT_FALSE(Child(*hall, "tool").Visible());

    hall->UpdateGameObject(-1, -1, "handmouseclick");
    // The door (first in the list) also gets (-1, -1): its click script opens it and moves
    // the patient on to better1, which runs the report script too.
    EXPECT_EQ(Child(*hall, "door").CurrentState(), "open");
    EXPECT_EQ(Child(*hall, "patient").CurrentState(), "better1");
    // The order of the messages shows that the hall's own not-action runs before the visible
    // child's action.
    EXPECT_THAT(m_layer.messages, ElementsAre("notclicked_hall", "clicked_patient"))
        << "the hidden tool gets nothing";
}

TEST_F(GameObjectScriptsTest, VisibleObjectWithoutPositionRunsTheActionAsIs) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    // The action name is matched without case, so "HandMouseClick" runs the same report script as
    // "handmouseclick".
    hall->UpdateGameObject(-1, -1, "HandMouseClick");
    EXPECT_THAT(m_layer.messages, ElementsAre("clicked_hall"));
}

TEST_F(GameObjectScriptsTest, ClickOnTheDoorOpensItAndChangesItsSibling) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    IGameObject& door = Child(*hall, "door");
    IGameObject& patient = Child(*hall, "patient");

    // Mouse-over has no effect on the door; only the click opens it.
    door.UpdateGameObject(-1, -1, "handmouseover");
    EXPECT_EQ(door.CurrentState(), "default");

    door.UpdateGameObject(-1, -1, "handmouseclick");
    EXPECT_EQ(door.CurrentState(), "open");
    EXPECT_EQ(patient.CurrentState(), "better1") << "mtp toobj_patient_... went through the hall";
    // The door's scripts reach the patient through the hall but send nothing to the layer.
    EXPECT_THAT(m_layer.messages, IsEmpty());
}

// A global sound named on line 2 of a sound file is known by the local name of line 1; one
// named on line 1 by its own name; the first of a repeated key counts.
TEST_F(GameObjectLifecycleTest, SoundStatesAreFoundUnderTheirKeys) {
    // A fresh global list holding only Ding replaces any list left by an earlier test before the
    // lamp's sound file is read, so both lookups below must resolve to that one object.
    g_cGlobalSoundStates = std::make_unique<kiv::KeyedList<std::shared_ptr<SoundState>>>();
    auto ding = std::make_shared<SoundState>();
    ding->SetName("Ding");
    g_cGlobalSoundStates->Add("Ding", ding);

    std::shared_ptr<IGameObject> lamp = Load(kLamp);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->QuerySoundState("CLICK"), ding.get());
    EXPECT_EQ(lamp->QuerySoundState("ding"), ding.get());
    EXPECT_EQ(lamp->QuerySoundState("Ding")->Parent(), nullptr) << "a shared sound is not parented";
}
