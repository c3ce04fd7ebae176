#pragma once
// The record a puzzle piece carries: what it is, where it sits on the board, how it moves,
// and the layers (filters, colours) it has picked up or, for a goal, asks for.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Variable.h"

class PuzzlePieceMemento {
public:
    // Appends a layer unless the last layer already has that name (ignoring case); only
    // the last one is looked at, so a name may occur more than once. True when appended.
    bool AddLayer(std::string_view name);
    // Removes the first layer with that name (ignoring case); false when there is none.
    bool RemoveLayer(std::string_view name);
    // Copies every field of the record, the layers as a list of their own, into dest.
    void CopyVal(PuzzlePieceMemento& dest) const;

    std::string m_strName;
    std::string m_strType;
    std::int16_t m_nVelocityX = 0;
    std::int16_t m_nVelocityY = 0;
    std::int16_t m_nAccelerationX = 0;
    std::int16_t m_nAccelerationY = 0;
    std::int16_t m_nMass = 0;
    bool m_bMovable = false;
    std::int16_t m_nXPos = 0;
    std::int16_t m_nYPos = 0;
    std::int16_t m_nGridPosX = 0;
    std::int16_t m_nGridPosY = 0;
    std::int16_t m_nTemperature = 0;
    std::string m_strState;
    bool m_bVisible = false;
    std::string m_strSubType;
    std::int16_t m_nAngle = 0;
    std::string m_strTag;
    // Held by value, so every copy of a record has layers of its own.
    std::vector<variable> m_ptrLayers;
};

// What setting an object's PuzzlePieceInfo does: `own` takes every field of `given` except
// its type keyword, and fresh layers holding just each layer's name and value. The record
// the puzzle keeps for its reset therefore never changes during play.
void AssignPuzzlePieceInfo(PuzzlePieceMemento& own, const PuzzlePieceMemento& given);
