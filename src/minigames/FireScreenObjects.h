#pragma once
// The fire screen and the drawing canvas. They forward everything to their GameObject
// for now.

#include "engine/GameObjectKind.h"

// Flames to put out ("firescreen").
class FireScreenObject : public GameObjectKind {};

// A surface the mouse paints on ("CanvasObject").
class CanvasObject : public GameObjectKind {};
