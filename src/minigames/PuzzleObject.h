#pragma once
// The light-and-matter puzzle board. It forwards everything to its GameObject for now;
// the puzzle itself arrives with the mini-games.

#include "engine/GameObjectKind.h"

// The puzzle board ("puzzle").
class PuzzleObject : public GameObjectKind {};
