#pragma once
// The puzzle file a board reads: six header lines (line 3 the rows in use, line 4 the
// columns in use), then one block per piece:
//   two lines (the second "endobjectdefinitions" ends the list), type keyword, velocity x
//   and y, acceleration x and y, mass, movable (True/False), x and y (real numbers), column,
//   row, temperature, state, visible, subtype, two skipped lines, tag, one skipped line,
//   layer names up to "endlayers", and one closing line.
// A damaged file never stops the game: a bad block is skipped, a truncated one dropped,
// and each problem is kept with its file and line so the content check can report it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/PuzzlePieceMemento.h"

class TextStream;

// One thing wrong with a puzzle or piece file.
struct PuzzleProblem {
    std::string file;
    int line = 0;  // 0 when the problem is not tied to a line
    std::string what;
};

// A piece block as read: the record (type keyword in m_strType, positions as in the file)
// and the line of its type keyword.
struct PuzzlePieceDefinition {
    PuzzlePieceMemento record;
    int line = 0;
};

struct PuzzleFileContents {
    std::vector<std::string> header;  // the six header lines
    std::int16_t rows = 0;
    std::int16_t columns = 0;
    std::vector<PuzzlePieceDefinition> pieces;
    std::vector<PuzzleProblem> problems;
};

// The board's grid: 12 columns by 8 rows.
inline constexpr std::int16_t kPuzzleColumns = 12;
inline constexpr std::int16_t kPuzzleRows = 8;

// Reads a puzzle file from `stream`; `fileName` names it in problems. `originX` and
// `originY` are added to a block's x and y. `knownType` answers whether a type keyword
// has a look in the piece data; a block of an unknown type is skipped.
PuzzleFileContents ReadPuzzleFile(TextStream& stream, const std::string& fileName,
                                  std::int16_t originX, std::int16_t originY,
                                  const std::function<bool(const std::string&)>& knownType);
