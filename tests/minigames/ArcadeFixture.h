#pragma once
// The arcade games on the program folder tests/fixtures/arcade: each game is a sub-game
// screen (\Info\<game>\screen.txt) holding its area and a hidden "Play1" button, under a
// recording stand-in for the logic layer, on a manual clock, the headless audio output and
// the software renderer. Every cell picture is a plain rectangle (bobbler cells 100 × 100,
// bricks 48 × 48, the ball 20 × 20, the paddle 100 × 20, enemies 40 × 40, the player
// 60 × 40, shots 8 × 16), so tests place cells where a click or a shot must meet them.

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "MessageSending.h"
#include "core/Globals.h"
#include "engine/DShowObj.h"
#include "engine/EngineFixture.h"
#include "gfx/Graphics.h"
#include "minigames/PlayAreaObjects.h"
#include "platform/AudioServices.h"
#include "platform/SdlGraphicsDevice.h"
#include "platform/Timers.h"

class ArcadeFixture : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        UseFixture("arcade");
        kiv::InstallTimeServices(&m_timers.GetClock(), &m_timers);
        kiv::InstallAudio(std::make_unique<kiv::AudioServices>(false));
        InitGraphicsWithDevice(kiv::SdlGraphicsDevice::CreateHeadless());
        AnimatingObjects = std::make_unique<kiv::KeyedList<IGameObject*>>();
    }
    void TearDown() override {
        for (auto& screen : m_screens) screen->Release(true);
        m_screens.clear();
        ReleaseGraphics();
        kiv::InstallTimeServices(nullptr, nullptr);
        TempProgramFolder::TearDown();
    }

    // Loads the screen of `game` ("bobbler", "breaker", "shooter") and turns it on, as a
    // room change would; returns its area.
    template <class Area>
    Area& Open(const std::string& game) {
        auto screen =
            CreateGameObject(AppPath("\\Info\\" + game + "\\screen.txt"), nullptr, &m_layer);
        if (screen == nullptr) throw std::runtime_error("cannot load the screen of " + game);
        m_screens.push_back(screen);
        screen->TurnOn();
        if (!screen->Children().Contains(game + "area")) {
            throw std::runtime_error("no area on the screen of " + game + "; the log:\n" + Log());
        }
        return dynamic_cast<Area&>(Child(*screen, game + "area"));
    }
    IGameObject& Screen() { return *m_screens.back(); }
    IGameObject& PlayButton() { return Child(Screen(), "Play1"); }

    // A game of its own in the user root, \Info\<game>\: its screen and area, a cell file
    // of the given lines, and cell data files (name, look) with the fixture's looks.
    void WriteGame(const std::string& game, const std::string& areaType,
                   const std::vector<std::string>& cellFile,
                   const std::vector<std::pair<std::string, std::string>>& cellData) {
        const std::string folder = "\\Info\\" + game + "\\";
        auto lines = [](const std::vector<std::string>& items) {
            std::string text;
            for (const std::string& item : items) text += item + "\r\n";
            return text;
        };
        WriteProgramFile(folder + "screen.txt",
                         lines({"subgame", game + "screen", "0", "0", "0", "0",
                                "<CurrentDirectory>\\screendata.txt",
                                "<CurrentDirectory>\\screenchildren.txt", ""}));
        WriteProgramFile(
            folder + "screendata.txt",
            lines({"\\Info\\cells\\plainstates.txt", "nothing", "nothing", "nothing", "unused"}));
        WriteProgramFile(
            folder + "screenchildren.txt",
            lines({"<CurrentDirectory>\\area.txt", "\\Info\\bobbler\\play.txt visible_off"}));
        WriteProgramFile(folder + "area.txt",
                         lines({areaType, game + "area", "0", "0", "0", "0",
                                "<CurrentDirectory>\\areadata.txt", "nothing", ""}));
        WriteProgramFile(folder + "areadata.txt",
                         lines({"\\Info\\cells\\states.txt", "nothing", "\\Info\\cells\\sounds.txt",
                                "nothing", "unused", "<CurrentDirectory>\\cells.txt"}));
        WriteProgramFile(folder + "cells.txt", lines(cellFile));
        for (const auto& [name, look] : cellData) {
            WriteProgramFile(folder + name,
                             lines({"\\Info\\cells\\states.txt", "\\Info\\cells\\" + look + ".txt",
                                    "\\Info\\cells\\sounds.txt", "nothing", "unused"}));
        }
    }

    // Advances the clock by whole ticks of `ms`.
    void Tick(std::uint32_t ms, int ticks = 1) {
        m_timers.Advance(static_cast<std::int64_t>(ticks) * ms);
    }
    static void Click(IGameObject& area, int x, int y) {
        area.UpdateGameObject(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                              "mouseclick");
    }
    static void MouseOver(IGameObject& area, int x, int y) {
        area.UpdateGameObject(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                              "mouseover");
    }
    static void Place(IGameObject& cell, int x, int y) {
        cell.Setxpos(static_cast<std::int16_t>(x));
        cell.Setypos(static_cast<std::int16_t>(y));
    }
    // The sound a cell plays now ("hit", "owww", "bounce", "fire"), or "".
    static std::string Sounding(IGameObject& cell) {
        DShowObj* player = cell.GetDShowObj();
        if (player == nullptr || !player->StillPlaying(0)) return "";
        for (const char* name : {"hit", "owww", "bounce", "fire"}) {
            if (player->FileName().find(name) != std::string::npos) return name;
        }
        return player->FileName();
    }
    static IGameObject& Child(IGameObject& parent, const std::string& name) {
        std::shared_ptr<IGameObject>* found = parent.Children().Find(name);
        if (found == nullptr) throw std::runtime_error(parent.ObjectName() + " has no " + name);
        return **found;
    }
    std::size_t Count(const std::string& message) const {
        return static_cast<std::size_t>(
            std::count(m_layer.messages.begin(), m_layer.messages.end(), message));
    }

    kiv::ManualTimers m_timers;
    RecordingParent m_layer;
    std::vector<std::shared_ptr<IGameObject>> m_screens;
};
