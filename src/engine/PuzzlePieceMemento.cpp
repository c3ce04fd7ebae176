/*
 * Edits a piece record's layer list by name and copies records. CopyVal copies the fields it
 * lists. AssignPuzzlePieceInfo calls it while keeping the receiving record's own type and clearing
 * each layer's m_strType.
 */
#include "engine/PuzzlePieceMemento.h"

#include <algorithm>

#include "util/TextCompare.h"

bool PuzzlePieceMemento::AddLayer(std::string_view name) {
    // Only the last layer is compared: adding "red" twice in a row gives one layer, but "red",
    // "blue", "red" gives three.
    if (!m_ptrLayers.empty() && kiv::EqualsNoCase(m_ptrLayers.back().m_strName, name)) {
        return false;
    }
    variable layer;
    layer.m_strName = std::string(name);
    // A new layer's value is its own name.
    layer.m_pValue = std::string(name);
    m_ptrLayers.push_back(std::move(layer));
    return true;
}

bool PuzzlePieceMemento::RemoveLayer(std::string_view name) {
    auto found = std::find_if(m_ptrLayers.begin(), m_ptrLayers.end(), [name](const variable& v) {
        return kiv::EqualsNoCase(v.m_strName, name);
    });
    if (found == m_ptrLayers.end()) return false;
    // Only the first match goes; later layers with the same name stay.
    m_ptrLayers.erase(found);
    return true;
}

// Field by field rather than `dest = *this`: the particle emitter a piece record also
// holds is not part of the copy.
void PuzzlePieceMemento::CopyVal(PuzzlePieceMemento& dest) const {
    // Fields of dest that are not listed here keep their values.
    dest.m_strName = m_strName;
    dest.m_strType = m_strType;
    dest.m_nVelocityX = m_nVelocityX;
    dest.m_nVelocityY = m_nVelocityY;
    dest.m_nAccelerationX = m_nAccelerationX;
    dest.m_nAccelerationY = m_nAccelerationY;
    dest.m_nMass = m_nMass;
    dest.m_bMovable = m_bMovable;
    dest.m_nXPos = m_nXPos;
    dest.m_nYPos = m_nYPos;
    dest.m_nGridPosX = m_nGridPosX;
    dest.m_nGridPosY = m_nGridPosY;
    dest.m_nTemperature = m_nTemperature;
    dest.m_strState = m_strState;
    dest.m_bVisible = m_bVisible;
    dest.m_strSubType = m_strSubType;
    dest.m_nAngle = m_nAngle;
    dest.m_strTag = m_strTag;
    dest.m_ptrLayers = m_ptrLayers;
}

void AssignPuzzlePieceInfo(PuzzlePieceMemento& own, const PuzzlePieceMemento& given) {
    // Saved before CopyVal overwrites it and restored afterwards, so own keeps its type keyword.
    const std::string ownType = own.m_strType;
    given.CopyVal(own);
    own.m_strType = ownType;
    // Each layer keeps its name and value but loses its type text.
    for (variable& layer : own.m_ptrLayers) layer.m_strType.clear();
}
