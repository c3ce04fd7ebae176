#pragma once
// A piece of the puzzle board. Everything that makes a piece act lives on the board, which
// tests the piece's type keyword and its record (PuzzlePieceInfo); the piece itself is a
// plain object whose look comes from the shared piece data file.

#include "engine/GameObjectKind.h"

class MasterPuzzlePiece : public GameObjectKind {};
