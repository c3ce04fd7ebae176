// State changes, run states and their return, and the "better" numbering. The return of a
// run state when its animation ends needs animation steps; until then the pending return
// state is seen through TurnOff and through the state a memento saves.

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/GameObjectMemento.h"

using ::testing::HasSubstr;

using GameObjectStatesTest = EngineFixture;

namespace {

const char* const kPatient = "\\Info\\screens\\hall\\patient\\patient.txt";

std::string SavedState(IGameObject& object) {
    GameObjectMemento memento;
    object.CreateMemento(memento);
    return memento.m_strCurrentState;
}

}  // namespace

TEST_F(GameObjectStatesTest, StateNamesIgnoreCaseAndUnknownNamesChangeNothing) {
    std::shared_ptr<IGameObject> patient = Load(kPatient);
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ(patient->ProcessState("BETTER1"), "nothing");
    EXPECT_EQ(patient->CurrentState(), "better1");
    patient->ProcessState("worse");
    EXPECT_EQ(patient->CurrentState(), "better1");
}

TEST_F(GameObjectStatesTest, RunStateToTheCurrentStateReRunsOnlyForTheDoctor) {
    struct Case {
        std::shared_ptr<IGameObject> object;
        const char* other;
        const char* afterTurnOff;
    } cases[] = {
        // Nothing was pushed: the later plain change stands.
        {Load(kPatient), "better1", "better1"},
        // The doctor re-ran "default", so "default" is its pending return state.
        {m_doctor, "wave", "default"},
    };
    for (Case& c : cases) {
        ASSERT_NE(c.object, nullptr);
        SCOPED_TRACE(c.object->ObjectName());
        c.object->ProcessState("default");
        Send(*c.object, "runstate_default");
        EXPECT_EQ(c.object->CurrentState(), "default");
        Send(*c.object, std::string("changestate_") + c.other);
        EXPECT_EQ(SavedState(*c.object), c.afterTurnOff);
        c.object->TurnOff();
        EXPECT_EQ(c.object->CurrentState(), c.afterTurnOff);
    }
}

TEST_F(GameObjectStatesTest, NestedRunStatesReturnToTheStateBeforeTheFirst) {
    std::shared_ptr<IGameObject> patient = Load(kPatient);
    ASSERT_NE(patient, nullptr);
    patient->TurnOn();
    Send(*patient, "runstate_better1");
    bool ignored = false;
    patient->Interpret("runstate better9", false, ignored);
    EXPECT_EQ(patient->CurrentState(), "better9");
    EXPECT_EQ(SavedState(*patient), "default");
    patient->TurnOff();
    EXPECT_EQ(patient->CurrentState(), "default");
}

TEST_F(GameObjectStatesTest, IncrementStateStepsThroughTheBetterStates) {
    struct Case {
        const char* from;
        const char* to;
    } cases[] = {
        {"default", "better1"},
        {"better9", "better10"},
        {"waiting", "waiting"},
        {"better1", "better1"},  // the patient has no "better2"
    };
    std::shared_ptr<IGameObject> patient = Load(kPatient);
    ASSERT_NE(patient, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        patient->ProcessState(c.from);
        bool ignored = false;
        patient->Interpret("change <incrementstate>", false, ignored);
        EXPECT_EQ(patient->CurrentState(), c.to);
    }

    // The message does the same.
    patient->ProcessState("default");
    Send(*patient, "incrementstate");
    EXPECT_EQ(patient->CurrentState(), "better1");

    // A run state's name cannot be numbered: it stays, with a warning.
    patient->ProcessState("better1-owww");
    bool ignored = false;
    patient->Interpret("change <incrementstate>", false, ignored);
    EXPECT_EQ(patient->CurrentState(), "better1-owww");
    EXPECT_THAT(Log(), HasSubstr("cannot number the state after better1-owww"));
}
