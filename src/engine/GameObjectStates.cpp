// States: changing state, run states and their return, the "better" numbering, and the
// verification walk.
#include <algorithm>

#include "core/Globals.h"
#include "engine/AnimationState.h"
#include "engine/GameObject.h"
#include "engine/ObjState.h"
#include "engine/ScriptState.h"
#include "engine/SoundState.h"
#include "registry/GlobalRegistries.h"
#include "util/Numbers.h"
#include "util/StringFunctions.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

using kiv::ContainsNoCase;
using kiv::EqualsNoCase;

void GameObject::LoadStateFile(const std::string& path) {
    for (ObjState& state : ReadStateFile(path)) {
        m_cObjStates.push_back(std::make_shared<ObjState>(std::move(state)));
    }
}

ObjState* GameObject::QueryObjState(const std::string& name) {
    for (const auto& state : m_cObjStates) {
        if (EqualsNoCase(state->Name(), name)) return state.get();
    }
    return nullptr;
}

std::string GameObject::ProcessState(const std::string& stateName) {
    std::shared_ptr<ObjState> found;
    for (const auto& state : m_cObjStates) {
        if (EqualsNoCase(state->Name(), stateName)) {
            found = state;
            break;
        }
    }
    if (!found) return "nothing";

    if (m_ptrCurrObjState) m_strPrevSoundState = m_ptrCurrObjState->SoundState();
    m_ptrCurrObjState = found;
    if (m_bObjectOn) {
        PlayStateSound(found->SoundState());
        StartAnimation(found->AnimationState());
    } else if (EqualsNoCase(m_strObjectName, "doctor") &&
               !ContainsNoCase(found->SoundState(), "subgame")) {
        // The doctor speaks even while off (the guide talks over screen changes).
        PlayStateSound(found->SoundState());
    }
    return "nothing";
}

void GameObject::PlayStateSound(const std::string& soundStateName) {
    if (EqualsNoCase(soundStateName, "unchanged")) return;  // the sound goes on with the state
    m_strStateSoundState = PlaySoundState(soundStateName) ? soundStateName : std::string();
}

bool GameObject::PlaySoundState(const std::string& soundStateName) {
    if (EqualsNoCase(soundStateName, "unchanged")) return false;
    // Leaving a state whose sound was "unchanged" stops the sound started last: that is the
    // one still sounding.
    if (EqualsNoCase(m_strPrevSoundState, "unchanged")) {
        StopSoundState(m_strCurrSoundState);
    } else if (!EqualsNoCase(m_strPrevSoundState, "nothing")) {
        StopSoundState(m_strPrevSoundState);
    }
    if (EqualsNoCase(soundStateName, "nothing")) return false;
    SoundState* sound = QuerySoundState(soundStateName);
    if (sound == nullptr) {
        LogEvent(m_strObjectName + " Warning: no sound state named " + soundStateName, 10,
                 "General");
        return false;
    }
    m_strCurrSoundState = soundStateName;
    StartSoundState(*sound);
    return true;
}

void GameObject::RunState(const std::string& stateName) {
    if (EqualsNoCase(stateName, CurrentState()) && !EqualsNoCase(m_strObjectName, "doctor")) {
        return;
    }
    // A state that does not exist would change nothing but leave a return state behind,
    // which a later TurnOff would go back to. (Asking for one is normal: a patient asks the
    // doctor for the state named after its own, which only some states have.)
    if (QueryObjState(stateName) == nullptr) return;
    if (m_cReturnStates.empty()) m_cReturnStates.push_back(CurrentState());
    Derived().ProcessState(stateName);
}

void GameObject::StateDone() {
    if (m_cReturnStates.empty()) return;
    std::string returnState = m_cReturnStates.back();
    m_cReturnStates.pop_back();

    if (EqualsNoCase(m_strObjectType, "patient") && ContainsNoCase(CurrentState(), "-owww")) {
        bool ignored = false;
        if (!EqualsNoCase(g_strDifficulty, "Easy")) {
            ProcessState("default");
            NotifyParent("toobj_doctor_runstate_startover", false, ignored);
            NotifyParent("totype_invention_changestate_default", false, ignored);
            return;
        }
        NotifyParent("toobj_doctor_runstate_tryagain", false, ignored);
    }
    ProcessState(returnState);
}

std::string GameObject::IncrementStateName(const std::string& stateName) {
    if (EqualsNoCase(stateName, "default")) return "better1";
    if (!ContainsNoCase(stateName, "better")) return stateName;
    double number = 0;
    std::string rest = SF_remove(stateName, "better");
    if (!kiv::ParseDecimal(rest, number)) {
        LogEvent(m_strObjectName + " Warning: cannot number the state after " + stateName, 10,
                 "General");
        return stateName;
    }
    return "better" + std::to_string(kiv::RoundHalfEven(number) + 1);
}

bool GameObject::VerifyState(const std::string& stateName) {
    for (const auto& state : m_cObjStates) {
        if (EqualsNoCase(state->Name(), stateName) && VerifySoundState(state->SoundState()) &&
            VerifyAnimationState(state->AnimationState())) {
            return true;
        }
    }
    return false;
}

void GameObject::VerifyStates() {
    // A failed check is logged with its object, so a content author sees what to fix.
    // "unchanged" and "terminate" name no record but are not faults.
    auto check = [this](bool valid, const ObjState& state, const char* what,
                        const std::string& name, const std::string& detail = "") {
        if (valid || EqualsNoCase(name, "unchanged") || EqualsNoCase(name, "terminate")) return;
        // The record's place last, so that the message still starts as authors know it.
        LogEvent(m_strObjectName + " Warning: the state " + state.Name() + " has " + what + " " +
                     name + ", which does not verify" + detail +
                     (state.Source().empty() ? "" : " (" + state.Source() + ")"),
                 10, "General");
    };
    for (const auto& state : std::vector<std::shared_ptr<ObjState>>(m_cObjStates)) {
        check(VerifySoundState(state->SoundState()), *state, "the sound", state->SoundState());
        check(VerifyAnimationState(state->AnimationState()), *state, "the animation",
              state->AnimationState());
        m_strVerifyingState = state->Name();
        std::string failedLine;
        const bool scriptValid = VerifyScript(state->ScriptState(), &failedLine);
        m_strVerifyingState.clear();
        const bool known = std::any_of(
            m_cScriptStates.begin(), m_cScriptStates.end(),
            [&](const auto& script) { return EqualsNoCase(script->Name(), state->ScriptState()); });
        check(scriptValid, *state, "the script", state->ScriptState(),
              !known ? ": no script of that name is in the object's script list file; add it "
                       "there, or correct the name in the state file"
              : !failedLine.empty()
                  ? ": its line '" + failedLine +
                        "' names a state, sound, object or screen that does not exist; correct "
                        "the name, or add what it names"
                  : "");
    }
    if (EqualsNoCase(m_strObjectName, "doctor") && g_cGlobalObjects) {
        for (const auto& entry : *g_cGlobalObjects) {
            if (EqualsNoCase(entry.item->ObjectType(), "tool")) {
                VerifyState(BaseToolName(entry.item->ObjectName()) + "info");
            }
        }
    }
}

void GameObject::Verify() {
    VerifyStates();
    GameObjectList children = m_cChildren;
    for (auto& entry : children) entry.item->Verify();
}
