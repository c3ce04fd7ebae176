// Scripts and mouse actions: running the current state's script on an action, scripts run
// by name, and script verification.
#include "engine/GameObject.h"
#include "engine/ObjState.h"
#include "engine/ObjectFileContext.h"
#include "engine/ScriptFiles.h"
#include "engine/ScriptState.h"
#include "util/TextCompare.h"

namespace {

bool IsNothing(const std::string& name) { return kiv::EqualsNoCase(name, "nothing"); }

}  // namespace

void GameObject::LoadScriptFile(const std::string& path) {
    for (auto& script : ReadScriptListFile(path, FileContext())) m_cScriptStates.push_back(script);
}

// Every script of that name runs, in file order, against the kind wrapping this object.
void GameObject::RunNamedScripts(const std::string& name, const std::string& action) {
    if (IsNothing(name)) return;
    ScriptVariables variables = ActionVariables(action);
    // A copy: an action may reload or drop this object's scripts while one runs.
    std::vector<std::shared_ptr<ScriptState>> scripts = m_cScriptStates;
    for (const auto& script : scripts) {
        if (kiv::EqualsNoCase(script->Name(), name)) script->Execute(variables, Derived());
    }
}

void GameObject::RunStateScript(const std::string& action) {
    if (m_ptrCurrObjState) RunNamedScripts(m_ptrCurrObjState->ScriptState(), action);
}

void GameObject::RunScript(const std::string& name) { RunNamedScripts(name, "nothing"); }

void GameObject::UpdateGameObject(std::int16_t x, std::int16_t y, const std::string& action) {
    std::string actionText;
    if (x == -1 && y == -1 && m_bVisible) {
        actionText = action;
    } else if (m_bVisible && Derived().AreWeOnTheObject(x, y)) {
        actionText = action + FindRegion(x, y);
    } else {
        actionText = "not" + action;
    }
    RunStateScript(actionText);
    GameObjectList children = m_cChildren;
    for (auto& entry : children) {
        if (entry.item->Visible()) {
            entry.item->UpdateGameObject(static_cast<std::int16_t>(x - m_nXpos),
                                         static_cast<std::int16_t>(y - m_nYpos), action);
        }
    }
}

bool GameObject::VerifyScript(const std::string& name) {
    if (IsNothing(name)) return true;
    std::shared_ptr<ScriptState> found;
    for (const auto& script : m_cScriptStates) {
        if (kiv::EqualsNoCase(script->Name(), name)) found = script;
    }
    if (!found) return false;
    std::vector<std::string> lines;
    found->PrintScript(lines);
    bool valid = true;
    for (const std::string& line : lines) {
        if (kiv::ContainsNoCase(line, "begin") || kiv::ContainsNoCase(line, "end")) continue;
        if (kiv::ContainsNoCase(line, "if ")) {
            // "action" is the only variable a script can test; any test of it can be
            // evaluated, including the "not*" guard and results such as "gamewon".
            if (!kiv::ContainsNoCase(line, "action")) valid = false;
            continue;
        }
        bool lineValid = true;
        Derived().Interpret(line, true, lineValid);
        if (!lineValid) valid = false;
    }
    return valid;
}
