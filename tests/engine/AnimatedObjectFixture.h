#pragma once
// Objects of tests/fixtures/animation (or another fixture folder, see FixtureName) loaded and
// turned on as a screen would, on a manual clock, the headless audio output and the software
// renderer.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "MessageSending.h"
#include "core/Globals.h"
#include "engine/AnimationFrame.h"
#include "gfx/Graphics.h"
#include "platform/AudioServices.h"
#include "platform/SdlGraphicsDevice.h"
#include "platform/Timers.h"

class AnimatedObjectFixture : public TempProgramFolder {
protected:
    static constexpr const char* kSprite = "\\Info\\sprite\\sprite.txt";
    static constexpr int kStepMs = 100;  // every animation of the fixture steps at 100 ms

    void SetUp() override {
        TempProgramFolder::SetUp();
        UseFixture(FixtureName());
        kiv::InstallTimeServices(&m_timers.GetClock(), &m_timers);
        kiv::InstallAudio(std::make_unique<kiv::AudioServices>(false));
        InitGraphicsWithDevice(kiv::SdlGraphicsDevice::CreateHeadless());
        AnimatingObjects = std::make_unique<kiv::KeyedList<IGameObject*>>();
    }
    // The program folder under tests/fixtures the objects come from.
    virtual const char* FixtureName() const { return "animation"; }
    void TearDown() override {
        m_objects.clear();
        ReleaseGraphics();
        kiv::InstallTimeServices(nullptr, nullptr);
        TempProgramFolder::TearDown();
    }

    // Loads an object and turns it on, as a screen does when it is shown.
    GameObject& On(const char* header = kSprite) {
        auto object = CreateGameObject(AppPath(header), nullptr, &m_layer);
        if (object == nullptr) throw std::runtime_error(std::string("cannot load ") + header);
        object->TurnOn();
        m_objects.push_back(object);
        return dynamic_cast<GameObjectKind&>(*object).Inner();
    }
    void Step(int steps = 1) { m_timers.Advance(static_cast<std::int64_t>(steps) * kStepMs); }
    static std::vector<std::string> Shown(const GameObject& object) {
        std::vector<std::string> names;
        for (const auto& frame : object.CurrentFrames()) names.push_back(frame->Name);
        return names;
    }

    kiv::ManualTimers m_timers;
    RecordingParent m_layer;
    std::vector<std::shared_ptr<IGameObject>> m_objects;
};
