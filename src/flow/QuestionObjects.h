#pragma once
// Pie menus, questions and the point system. They forward everything to their GameObject
// for now; their own behaviour arrives with the game flow.

#include "engine/GameObjectKind.h"

// A ring of choices ("piemenu").
class PieMenuObject : public GameObjectKind {};

// A question ("questionobject").
class QuestionObject : public GameObjectKind {};

// A score keeper ("pointsystem").
class PointSystemObject : public GameObjectKind {};
