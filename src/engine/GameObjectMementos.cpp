// Mementos: an object tree's names, states, positions and visibility, taken and applied.
#include "engine/GameObject.h"
#include "engine/GameObjectMemento.h"
#include "engine/PuzzlePieceMemento.h"
#include "registry/GlobalRegistries.h"
#include "util/DataFiles.h"
#include "util/TextCompare.h"

PuzzlePieceMemento* GameObject::PuzzlePieceInfo() { return m_ptrPuzzlePieceInfo.get(); }

void GameObject::SetPuzzlePieceInfo(const PuzzlePieceMemento& info) {
    if (!m_ptrPuzzlePieceInfo) m_ptrPuzzlePieceInfo = std::make_shared<PuzzlePieceMemento>();
    AssignPuzzlePieceInfo(*m_ptrPuzzlePieceInfo, info);
}

std::string GameObject::GetObjHeader(TextStream& stream) {
    stream.ReadLine();  // "begin"
    return stream.ReadLine();
}

void GameObject::CreateMemento(GameObjectMemento& memento) {
    // A run state is a passing interlude: the state it returns to is what counts.
    memento.m_strCurrentState = m_cReturnStates.empty() ? CurrentState() : m_cReturnStates.front();
    memento.m_nCurrentX = m_nXpos;
    memento.m_nCurrentY = m_nYpos;
    memento.m_strObjectName = m_strObjectName;
    memento.m_bIsVisible = m_bVisible;
    GameObjectList children = m_cChildren;
    for (auto& entry : children) {
        auto child = std::make_shared<GameObjectMemento>();
        entry.item->CreateMemento(*child);
        memento.m_ptrMementoChildren.Add(child->m_strObjectName, child);
    }
}

void GameObject::LoadMemento(GameObjectMemento& memento) {
    ProcessState(memento.m_strCurrentState);
    m_strObjectName = memento.m_strObjectName;
    m_nXpos = memento.m_nCurrentX;
    m_nYpos = memento.m_nCurrentY;
    m_bVisible = memento.m_bIsVisible;
    for (auto& entry : memento.m_ptrMementoChildren) {
        GameObjectMemento& childMemento = *entry.item;
        bool matched = false;
        GameObjectList children = m_cChildren;
        for (auto& child : children) {
            if (kiv::EqualsNoCase(child.item->ObjectName(), childMemento.m_strObjectName)) {
                child.item->LoadMemento(childMemento);
                matched = true;
            }
        }
        if (matched) continue;
        // A global object added during play ("addglobalobj") comes back as a child.
        std::shared_ptr<IGameObject> global = FindGlobalObject(childMemento.m_strObjectName);
        if (global && LinkChild(global)) global->LoadMemento(childMemento);
    }
}
