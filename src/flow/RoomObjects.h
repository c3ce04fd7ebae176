#pragma once
// The furniture of the game flow: screens (and the tool bar and cursor overlays), menus,
// buttons, tools and sub-game screens. Each wraps a GameObject and changes only what is
// declared here.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/GameObjectKind.h"

// A screen ("hall", "overlay"): the root of a room's tree. The screen named "tools" is the
// tool bar: it lays out the tools the child has collected, scrolls them and decides whether
// a new tool may be added.
class ScreenObject : public GameObjectKind {
public:
    void LoadObject(const std::string& objType, const std::string& objName,
                    const std::string& dataFileName, std::int16_t depth, IMessageTarget* parent,
                    std::int16_t& width, std::int16_t& height, const std::string& childrenFile,
                    IGameObject* derivedObject, const std::string& preferences,
                    kiv::Bitmap* drawingSurface) override;
    void TurnOn() override;
    void AddChildObject(std::shared_ptr<IGameObject> child) override;
    void RemoveChild(const std::string& name) override;
    void HandleMessage(const std::string& message, IGameObject* sender, bool verifyMode,
                       bool& isValid) override;

    bool IsToolBar() const { return m_bIsToolBar; }
    // Tools scrolled out of view on the left of a crowded bar.
    std::int16_t ToolOffset() const { return m_nToolOffset; }

    // Tool-bar layout: the row, the first tool's x and the distance between tools.
    static constexpr std::int16_t kBarY = 500;
    static constexpr std::int16_t kFirstToolX = 60;
    static constexpr std::int16_t kToolSpacing = 85;

private:
    void LayoutToolBar();
    // Removes every tool child but those named in `keep`, laying the bar out each time.
    void RemoveTools(std::initializer_list<const char*> keep);
    bool ToolBarMessage(const std::string& message, bool verifyMode, bool& isValid);

    bool m_bIsToolBar = false;
    std::int16_t m_nToolOffset = 0;
};

// A menu ("menu"). Its children come only from its children file: objects added while the
// game runs are refused. Score messages go to its "scoring" children.
class MenuObject : public GameObjectKind {
public:
    void LoadObject(const std::string& objType, const std::string& objName,
                    const std::string& dataFileName, std::int16_t depth, IMessageTarget* parent,
                    std::int16_t& width, std::int16_t& height, const std::string& childrenFile,
                    IGameObject* derivedObject, const std::string& preferences,
                    kiv::Bitmap* drawingSurface) override;
    void AddChildObject(std::shared_ptr<IGameObject> child) override;
    void HandleMessage(const std::string& message, IGameObject* sender, bool verifyMode,
                       bool& isValid) override;

private:
    // The children file is being read: its children are the menu's own.
    bool m_bLoading = false;
};

// A button ("dialog", "button", "Invention", "key").
class ButtonObject : public GameObjectKind {};

// A tool of the tool bar ("tool").
class ToolObject : public GameObjectKind {};

// A sub-game host screen ("subgame"): score messages go to its menus, results up to the
// game logic.
class SubgameObject : public GameObjectKind {
public:
    void HandleMessage(const std::string& message, IGameObject* sender, bool verifyMode,
                       bool& isValid) override;
};
