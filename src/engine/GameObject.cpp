// Accessors, lifecycle and children of GameObject.
#include "engine/GameObject.h"

#include <unordered_set>

#include "core/Globals.h"
#include "engine/ObjState.h"
#include "engine/SoundState.h"
#include "gfx/ParticleEffect.h"
#include "platform/Timers.h"
#include "registry/GlobalRegistries.h"
#include "util/PathMacros.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

namespace {

// The children as they are now: turning a child on or off may run scripts that add or
// remove children, so walks go over a copy.
std::vector<std::shared_ptr<IGameObject>> Snapshot(GameObjectList& children) {
    std::vector<std::shared_ptr<IGameObject>> copy;
    copy.reserve(children.Count());
    for (auto& entry : children) copy.push_back(entry.item);
    return copy;
}

}  // namespace

GameObject::GameObject() = default;

GameObject::~GameObject() {
    // Nothing may keep pointing at an object that is gone: its timer and its place in the
    // animating list go with it.
    KillAnimationTimer();
    Release(false);
    // Release keeps a registered global's parts, but no child may point at what is gone.
    UnlinkChildren();
}

std::string GameObject::CurrentState() {
    return m_ptrCurrObjState ? m_ptrCurrObjState->Name() : std::string();
}

void GameObject::AddAnimationState(std::shared_ptr<AnimationState> state, const std::string&) {
    if (state) m_cAnimationStates.push_back(std::move(state));
}

void GameObject::TurnOn() {
    m_bObjectOn = true;
    if (m_ptrCurrObjState) {
        Derived().ProcessState(CurrentState());
    } else {
        LogEvent("Object " + m_strObjectName + " was turned on without a current state", 10,
                 "General");
    }
    PlaceGlobalChildren();
    for (const auto& child : Snapshot(m_cChildren)) {
        child->SetParent(&Derived());
        child->TurnOn();
    }
    m_bEffectsActive = false;
}

void GameObject::TurnOff() {
    m_bObjectOn = false;
    KillAnimationTimer();
    if (!m_strCurrSoundState.empty()) StopSoundState(m_strCurrSoundState);
    m_strCurrAnimationState.clear();
    if (!m_cReturnStates.empty()) {
        std::string returnState = m_cReturnStates.front();
        ProcessState(returnState);
        m_cReturnStates.clear();
    }
    for (const auto& child : Snapshot(m_cChildren)) child->TurnOff();
}

void GameObject::Release(bool finalRelease) {
    if (!finalRelease && IsGlobalObject(m_strObjectName)) return;
    if (finalRelease) KillAnimationTimer();

    for (const auto& child : Snapshot(m_cChildren)) child->Release(false);
    UnlinkChildren();
    m_hBitmap.reset();
    m_ptrParent = nullptr;
    m_ptrCurrObjState.reset();
    m_cObjStates.clear();
    m_cSoundStates.clear();
    m_cScriptStates.clear();
    m_cAnimationStates.clear();
    m_cFrames.clear();
    m_cFrameRegions.clear();
    m_ptrTexture.reset();
    m_cChildren.Clear();
    m_ptrDerivedObject = nullptr;
    m_cCurrentFrames.clear();
    m_cReturnStates.clear();
    m_ptrDShowObj.reset();
    m_cEffects.clear();
    m_bEffectsActive = false;
}

// A shared global object outlives the screens that show it, also after it was removed from
// one; it must not keep pointing at this object.
void GameObject::UnlinkChildren() {
    IMessageTarget* self = &Derived();
    auto unlink = [&](const std::shared_ptr<IGameObject>& child) {
        if (child && (child->Parent() == self || child->Parent() == this)) {
            child->SetParent(nullptr);
        }
    };
    for (const auto& child : Snapshot(m_cChildren)) unlink(child);
    for (const auto& removed : m_cRemovedChildren) unlink(removed.lock());
    m_cRemovedChildren.clear();
}

bool GameObject::WouldCloseLoop(IGameObject& child) {
    const IGameObject* self = &Derived();
    // Shared objects make the tree a graph: each object is looked at once.
    std::vector<IGameObject*> pending{&child};
    std::unordered_set<const IGameObject*> seen;
    while (!pending.empty()) {
        IGameObject* object = pending.back();
        pending.pop_back();
        if (object == self || object == this) {
            LogEvent(m_strObjectName + " Warning: " + child.ObjectName() +
                         " is not added as a child of " + m_strObjectName +
                         ": it would become its own ancestor (a loop in the object tree)",
                     10, "General");
            return true;
        }
        if (!seen.insert(object).second) continue;
        for (auto& entry : object->Children()) pending.push_back(entry.item.get());
    }
    return false;
}

bool GameObject::LinkChild(const std::shared_ptr<IGameObject>& child) {
    if (WouldCloseLoop(*child)) return false;
    return m_cChildren.Add(child->ObjectName(), child);  // false when the name is taken
}

void GameObject::AddChildObject(std::shared_ptr<IGameObject> child) {
    if (!child || !LinkChild(child)) return;
    if (m_bObjectOn) child->TurnOn();
}

void GameObject::RemoveChild(const std::string& name) {
    std::size_t index = m_cChildren.IndexOf(name);
    if (index == GameObjectList::npos) return;
    std::shared_ptr<IGameObject> child = m_cChildren.At(index);
    child->TurnOff();
    // Turning off may have changed the list; remove the object itself, wherever it is now.
    for (std::size_t i = 0; i < m_cChildren.Count(); ++i) {
        if (m_cChildren.At(i) == child) {
            m_cChildren.RemoveAt(i);
            break;
        }
    }
    // It keeps this object as its parent while both live (a script that removed its own
    // object may still send from it); remember it so the pointer is cleared in time.
    if (child->Parent() == &Derived() || child->Parent() == this) {
        std::erase_if(m_cRemovedChildren, [](const auto& removed) { return removed.expired(); });
        m_cRemovedChildren.push_back(child);
    }
}

void GameObject::NotifyChild(const std::string& message, const std::string& type) {
    for (const auto& child : Snapshot(m_cChildren)) {
        if (!kiv::EqualsNoCase(child->ObjectType(), type)) continue;
        bool isValid = false;
        child->HandleMessage(message, &Derived(), false, isValid);
    }
}

void GameObject::NotifyParent(const std::string& message, bool verifyMode, bool& isValid) {
    // The logic layer and objects take messages through the same interface, so the one
    // class test (is the parent the logic layer?) needs no branch here.
    if (m_ptrParent != nullptr)
        m_ptrParent->HandleMessage(message, &Derived(), verifyMode, isValid);
}

std::string GameObject::LoadCurrentDirectory(const std::string& fileName) {
    return ExpandObjectPathMacros(m_strCurrentDirectory, m_strObjectName, m_strObjectType,
                                  fileName);
}
