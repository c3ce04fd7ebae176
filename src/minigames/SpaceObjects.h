#pragma once
// The space scene's objects. They forward everything to their GameObject for now.

#include "engine/GameObjectKind.h"

// A planet ("planetobject").
class PlanetObject : public GameObjectKind {};

// A star ("starobject").
class StarObject : public GameObjectKind {};

// A shooting star ("shootingStar").
class shootingStar : public GameObjectKind {};

// A wormhole ("wormholeobject").
class WormholeObject : public GameObjectKind {};
