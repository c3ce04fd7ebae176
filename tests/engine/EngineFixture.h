#pragma once
// A test fixture on the program folder tests/fixtures/engine: a hall screen with a door (and
// the door's handle), a patient and a tool, plus the doctor, which is loaded and registered
// as a global object before each test as start-up would. The screen's parent is a recording
// stand-in for the game logic layer.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MessageSending.h"
#include "TempProgramFolder.h"
#include "engine/GameObject.h"
#include "engine/GameObjectKind.h"
#include "registry/ObjectFactory.h"
#include "util/TestingObject.h"

// Stands above a screen: records every message that reaches it and answers verification
// with a fixed verdict.
class RecordingParent : public IMessageTarget {
public:
    explicit RecordingParent(bool logicLayer = true) : m_logicLayer(logicLayer) {}

    void HandleMessage(const std::string& message, IGameObject*, bool verifyMode,
                       bool& isValid) override {
        messages.push_back(message);
        if (verifyMode) isValid = verifyAnswer;
    }
    bool IsGameLogicLayer() const override { return m_logicLayer; }

    std::vector<std::string> messages;
    bool verifyAnswer = true;

private:
    bool m_logicLayer;
};

class EngineFixture : public TempProgramFolder {
protected:
    static constexpr const char* kHall = "\\Info\\screens\\hall\\hall.txt";
    static constexpr const char* kDoctor = "\\Info\\GlobalReferences\\doctor\\doctor.txt";
    static constexpr const char* kLamp = "\\Info\\screens\\hall\\lamp\\lamp.txt";

    void SetUp() override {
        TempProgramFolder::SetUp();
        UseFixture("engine");
        g_cGlobalObjects = std::make_unique<kiv::KeyedList<std::shared_ptr<IGameObject>>>();
        m_doctor = Load(kDoctor);
        ASSERT_NE(m_doctor, nullptr);
        g_cGlobalObjects->Add("doctor", m_doctor);
    }

    // Builds the object of a program-folder header file, with the logic layer as parent.
    std::shared_ptr<IGameObject> Load(const std::string& header) {
        return CreateGameObject(AppPath(header), nullptr, &m_layer);
    }
    std::shared_ptr<IGameObject> LoadHall() {
        auto hall = Load(kHall);
        EXPECT_NE(hall, nullptr);
        return hall;
    }
    // The lamp, registered as a global object (one a script may add anywhere).
    std::shared_ptr<IGameObject> LoadGlobalLamp() {
        auto lamp = Load(kLamp);
        EXPECT_NE(lamp, nullptr);
        if (lamp) g_cGlobalObjects->Add("lamp", lamp);
        return lamp;
    }

    // The child of that name; fails the test when there is none.
    static IGameObject& Child(IGameObject& parent, const std::string& name) {
        std::shared_ptr<IGameObject>* found = parent.Children().Find(name);
        if (found == nullptr) {
            ADD_FAILURE() << parent.ObjectName() << " has no child " << name;
            throw std::runtime_error("missing child " + name);
        }
        return **found;
    }
    static std::vector<std::string> ChildNames(IGameObject& parent) {
        std::vector<std::string> names;
        for (auto& entry : parent.Children()) names.push_back(entry.item->ObjectName());
        return names;
    }
    static GameObject& InnerOf(IGameObject& object) {
        return dynamic_cast<GameObjectKind&>(object).Inner();
    }

    RecordingParent m_layer;
    std::shared_ptr<IGameObject> m_doctor;
};
