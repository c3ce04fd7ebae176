// Scripts and mouse actions: running the current state's script on an action, scripts run
// by name, and script verification.
#include "engine/Command.h"
#include "engine/GameObject.h"
#include "engine/ObjState.h"
#include "engine/ObjectFileContext.h"
#include "engine/ScriptFiles.h"
#include "engine/ScriptState.h"
#include "util/StringFunctions.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

namespace {

bool IsNothing(const std::string& name) { return kiv::EqualsNoCase(name, "nothing"); }

// The region a condition such as "if action = *mouseclickdoor" waits for a click on
// ("door"); "" when it names none. A trailing '*' stays: any region starting so will do.
std::string RegionTested(const std::string& condition) {
    std::vector<std::string> words = SplitWords(condition, " ");
    if (words.size() < 3 || !kiv::EqualsNoCase(words[0], "action")) return "";
    const std::string& pattern = words[2];
    for (std::string_view action : {"mouseclick", "mousemove"}) {
        const std::size_t at = kiv::FindNoCase(pattern, action);
        if (at == std::string::npos) continue;
        const std::string region = pattern.substr(at + action.size());
        return region == "*" ? "" : region;
    }
    return "";
}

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

bool GameObject::HasRegion(const std::string& pattern) const {
    for (const FrameRegions& frame : m_cFrameRegions) {
        for (const Region& region : frame.Regions) {
            if (MatchesPattern(region.Name(), pattern)) return true;
        }
    }
    return false;
}

bool GameObject::VerifyScript(const std::string& name, std::string* failedLine) {
    if (IsNothing(name)) return true;
    std::shared_ptr<ScriptState> found;
    for (const auto& script : m_cScriptStates) {
        if (kiv::EqualsNoCase(script->Name(), name)) found = script;
    }
    if (!found) return false;
    std::vector<std::string> lines;
    found->PrintScript(lines);
    bool valid = true;
    // A branch that changes state before "rundoctorstate" asks for the doctor state of the
    // new one: followed branch by branch, from the state being checked.
    const std::string checkedState = m_strVerifyingState;
    for (const std::string& line : lines) {
        // The closers as the tree prints them; a statement with "end" inside a word (such as
        // "endexitondemand") is checked like any other.
        if (line == "begin" || line == "end" || line == "endif") continue;
        if (kiv::StartsWithNoCase(line, "else") || kiv::ContainsNoCase(line, "if ")) {
            m_strVerifyingState = checkedState;
        }
        if (!checkedState.empty() && kiv::StartsWithNoCase(line, "change ")) {
            const std::string to = SF_unSpace(line.substr(7));
            if (kiv::EqualsNoCase(to, "<incrementstate>")) {
                m_strVerifyingState = IncrementStateName(m_strVerifyingState);
            } else if (!kiv::EqualsNoCase(to, "unchanged")) {
                m_strVerifyingState = to;
            }
        }
        if (kiv::ContainsNoCase(line, "if ")) {
            // "action" is the only variable a script can test; any test of it can be
            // evaluated, including the "not*" guard and results such as "gamewon".
            if (!kiv::ContainsNoCase(line, "action")) valid = false;
            const std::string region = RegionTested(line.substr(line.find_first_of(' ') + 1));
            if (!region.empty() && !HasRegion(region)) {
                LogEvent(m_strObjectName + " Warning: the script " + name +
                             " tests a click on the region '" + region + "', which no frame of " +
                             m_strObjectName +
                             " has, so that part of the script never runs; check the region "
                             "files its frame file names",
                         10, "General");
            }
            continue;
        }
        bool lineValid = true;
        Derived().Interpret(line, true, lineValid);
        if (!lineValid && valid && failedLine != nullptr) *failedLine = line;
        if (!lineValid) valid = false;
    }
    m_strVerifyingState = checkedState;
    return valid;
}
