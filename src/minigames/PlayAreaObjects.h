#pragma once
// The three arcade play areas. They forward everything to their GameObject for now; the
// games arrive with the mini-games.

#include "engine/GameObjectKind.h"

// The bobbler ("playareabobbler").
class PlayAreaObject_Bob : public GameObjectKind {};

// The breaker ("playareablinker").
class PlayAreaObject_Bkr : public GameObjectKind {};

// The shooter ("playareashooter").
class PlayAreaObject_Shtr : public GameObjectKind {};
