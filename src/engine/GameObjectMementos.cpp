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
        // A shared object may stand on another screen now: this one's place is saved.
        if (const GlobalChildPlace* place = GlobalChildPlaceOf(entry.item->ObjectName())) {
            child->m_nCurrentX = place->x;
            child->m_nCurrentY = place->y;
        }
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
            if (!kiv::EqualsNoCase(child.item->ObjectName(), childMemento.m_strObjectName)) {
                continue;
            }
            matched = true;
            const GlobalChildPlace* place = GlobalChildPlaceOf(childMemento.m_strObjectName);
            if (place == nullptr) {
                child.item->LoadMemento(childMemento);
                continue;
            }
            // A shared object keeps the place the screen shown gives it; this object places
            // it when shown, and a saved place (older saved games hold wherever it stood at
            // the time) does not count.
            IGameObject& shared = *child.item;
            const std::int16_t x = shared.xpos();
            const std::int16_t y = shared.ypos();
            shared.LoadMemento(childMemento);
            shared.Setxpos(m_bObjectOn ? place->x : x);
            shared.Setypos(m_bObjectOn ? place->y : y);
        }
        if (matched) continue;
        // A global object added during play ("addglobalobj") comes back as a child.
        std::shared_ptr<IGameObject> global = FindGlobalObject(childMemento.m_strObjectName);
        if (global && LinkChild(global)) global->LoadMemento(childMemento);
    }
}

void GameObject::RememberGlobalChildPlace(IGameObject& child) {
    const std::string name = child.ObjectName();
    std::shared_ptr<IGameObject> global = FindGlobalObject(name);
    if (!global || global.get() != &child) return;
    std::erase_if(m_cGlobalChildPlaces, [&](const GlobalChildPlace& place) {
        return kiv::EqualsNoCase(place.name, name);
    });
    m_cGlobalChildPlaces.push_back({name, child.xpos(), child.ypos()});
}

const GameObject::GlobalChildPlace* GameObject::GlobalChildPlaceOf(const std::string& name) const {
    for (const GlobalChildPlace& place : m_cGlobalChildPlaces) {
        if (kiv::EqualsNoCase(place.name, name)) return &place;
    }
    return nullptr;
}

void GameObject::PlaceGlobalChildren() {
    for (const GlobalChildPlace& place : m_cGlobalChildPlaces) {
        if (std::shared_ptr<IGameObject>* child = m_cChildren.Find(place.name)) {
            (*child)->Setxpos(place.x);
            (*child)->Setypos(place.y);
        }
    }
}
