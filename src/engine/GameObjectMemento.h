#pragma once
// A snapshot of an object tree (name, state, position and visibility of each object), kept
// by the screen keeper between visits and written into the saved game as nested text
// blocks:
//   begin / name / state / x / y / True|False / one block per child / end

#include <cstdint>
#include <memory>
#include <string>

#include "util/KeyedList.h"

class TextStream;

class GameObjectMemento {
public:
    // Reads the rest of a block whose "begin" line the caller has already read, leaving the
    // stream just after the block's "end". Visibility reads as true for "True" in any case
    // or a non-zero number ("-1" is how a true flag is stored as a number). A second child
    // with a name already used is read past and dropped. False when the block is cut short
    // by the end of the stream; what was read is kept. Every problem goes to the event log.
    bool LoadFromFile(TextStream& stream);
    // Writes the whole block, children in list order.
    void SaveToFile(TextStream& stream) const;

    kiv::KeyedList<std::shared_ptr<GameObjectMemento>> m_ptrMementoChildren;
    std::string m_strCurrentState;
    std::int16_t m_nCurrentX = 0;
    std::int16_t m_nCurrentY = 0;
    bool m_bIsVisible = false;
    std::string m_strObjectName;

    // Real trees are a few levels deep; a damaged file must not run the stack out, so
    // blocks nested deeper than this are read past and dropped.
    static constexpr int kMaxDepth = 64;

private:
    bool LoadBlock(TextStream& stream, int depth);
};
