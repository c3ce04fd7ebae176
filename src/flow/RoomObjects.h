#pragma once
// The object kinds of the rooms. They forward everything to their GameObject for now;
// their own behaviour arrives with the game flow.

#include "engine/GameObjectKind.h"

// A screen ("hall", "overlay"): the root of a room's tree.
class ScreenObject : public GameObjectKind {};

// A menu ("menu").
class MenuObject : public GameObjectKind {};

// A button ("dialog", "button", "Invention", "key").
class ButtonObject : public GameObjectKind {};

// A tool of the tool bar ("tool").
class ToolObject : public GameObjectKind {};

// A sub-game host screen ("subgame").
class SubgameObject : public GameObjectKind {};
