#include "engine/Command.h"

#include "engine/IGameObject.h"
#include "util/StringFunctions.h"
#include "util/TextCompare.h"

namespace {

bool Has(std::string_view text, std::string_view word) { return kiv::ContainsNoCase(text, word); }

std::string FirstWord(std::string_view line) {
    std::vector<std::string> words = SplitWords(line, " ");
    return words.empty() ? std::string() : words[0];
}

}  // namespace

ScriptVariables ActionVariables(std::string_view actionText) {
    ScriptVariables variables;
    variables.Add("action", variable{"action", "string", std::string(actionText)});
    return variables;
}

bool MatchesPattern(std::string_view value, std::string_view pattern) {
    std::size_t star = pattern.find('*');
    if (star == std::string_view::npos) return kiv::EqualsNoCase(value, pattern);
    std::string rest = std::string(pattern.substr(0, star)) + std::string(pattern.substr(star + 1));
    if (rest.size() > value.size()) return false;
    if (star == 0) return kiv::EqualsNoCase(value.substr(value.size() - rest.size()), rest);
    return kiv::StartsWithNoCase(value, rest);
}

std::string Command::Execute(const ScriptVariables& variables, IGameObject& target,
                             const std::vector<kiv::LineOrigin>* origins) const {
    if (m_strKind == kBegin) {
        ExecuteChildren(variables, target, origins);
    } else if (m_strKind == kAction) {
        Interpret(target, origins);
    } else if (m_strKind == kIfBranch || m_strKind == kElseIfBranch) {
        if (!ConditionHolds(variables)) return "false";
        ExecuteChildren(variables, target, origins);
        return "true";
    } else if (m_strKind == kElseBranch) {
        ExecuteChildren(variables, target, origins);
        return "true";
    } else if (m_strKind == kIf) {
        for (const Command& branch : m_cChildren) {
            if (branch.Execute(variables, target, origins) == "true") break;
        }
    }
    return "";
}

void Command::ExecuteChildren(const ScriptVariables& variables, IGameObject& target,
                              const std::vector<kiv::LineOrigin>* origins) const {
    for (const Command& child : m_cChildren) child.Execute(variables, target, origins);
}

void Command::Interpret(IGameObject& target, const std::vector<kiv::LineOrigin>* origins) const {
    bool isValid = true;
    if (origins == nullptr || m_nLine >= origins->size()) {
        target.Interpret(m_strStatement, false, isValid);
        return;
    }
    // The message this line sends is handled before Interpret returns, so the mark covers
    // every object it reaches; one script file may serve many objects, hence the runner.
    const kiv::SourceLine at((*origins)[m_nLine],
                             target.ObjectName() + " in state " + target.CurrentState());
    target.Interpret(m_strStatement, false, isValid);
}

bool Command::ConditionHolds(const ScriptVariables& variables) const {
    // "<variable> = <pattern>"; the operator word is not looked at.
    std::vector<std::string> words = SplitWords(m_strStatement, " ");
    if (words.empty()) return false;
    const variable* tested = variables.Find(words[0]);
    if (tested == nullptr) return false;
    return MatchesPattern(tested->m_pValue, words.size() > 2 ? words[2] : std::string());
}

void Command::PrintCommand(std::vector<std::string>& lines) const {
    if (m_strKind == kBegin) {
        lines.push_back("begin");
        for (const Command& child : m_cChildren) child.PrintCommand(lines);
        lines.push_back("end");
    } else if (m_strKind == kIfBranch || m_strKind == kElseIfBranch || m_strKind == kElseBranch) {
        const char* keyword = m_strKind == kIfBranch       ? "if"
                              : m_strKind == kElseIfBranch ? "elseif"
                                                           : "else";
        lines.push_back(keyword + m_strStatement);
        for (const Command& child : m_cChildren) child.PrintCommand(lines);
    } else if (m_strKind == kAction) {
        lines.push_back(m_strStatement);
    } else if (m_strKind == kIf) {
        for (const Command& branch : m_cChildren) branch.PrintCommand(lines);
        lines.push_back("endif");
    }
}

bool Command::Parse(const std::vector<std::string>& lines, std::size_t& position,
                    std::string& state) {
    if (position >= lines.size()) {
        position = lines.size();
        return false;
    }
    // A pending branch marker means the caller is an "if" group asking for its next branch.
    if (Has(state, "bool")) return ParseBranch(lines, position, state);
    std::string first = FirstWord(lines[position]);
    if (kiv::EqualsNoCase(first, "begin")) return ParseBlock(lines, position, state);
    // Only a lower-case "if" opens a group; "If" and "IF" are actions.
    if (first != "if") {
        m_strKind = kAction;
        m_strStatement = lines[position];
        m_nLine = position;
        return true;
    }
    return ParseIfGroup(lines, position, state);
}

bool Command::ParseChild(const std::vector<std::string>& lines, std::size_t& position,
                         std::string& state) {
    m_cChildren.emplace_back();
    return m_cChildren.back().Parse(lines, position, state);
}

bool Command::ParseBranch(const std::vector<std::string>& lines, std::size_t& position,
                          std::string& state) {
    for (std::string_view marker : {kIfBranch, kElseIfBranch, kElseBranch}) {
        if (Has(state, marker)) {
            m_strKind = marker;
            state = SF_remove(state, marker);
            break;
        }
    }
    const std::string& line = lines[position];
    if (Has(line, "elseif")) {
        m_strStatement = SF_remove(line, "elseif");
    } else if (Has(line, "else")) {
        m_strStatement = SF_remove(line, "else");
    } else {
        m_strStatement = SF_remove(line, "if");
    }
    // The body runs up to the line that starts the next branch or closes the group; that
    // line is left for the group.
    while (++position < lines.size()) {
        const std::string& next = lines[position];
        if (Has(next, "endif") || Has(next, "elseif") || Has(next, "else")) return true;
        if (!ParseChild(lines, position, state)) return false;
    }
    return false;
}

bool Command::ParseBlock(const std::vector<std::string>& lines, std::size_t& position,
                         std::string& state) {
    m_strKind = kBegin;
    state += "begin";
    // The test is made on the line looked at last, starting with the "begin" line itself,
    // so a block's first line is always a statement, even when it is "end".
    std::size_t looked = position;
    ++position;
    bool closed = true;
    while (!Has(lines[looked], "end")) {
        if (position >= lines.size() || !ParseChild(lines, position, state) ||
            ++position >= lines.size()) {
            closed = false;
            position = lines.size();
            break;
        }
        looked = position;
    }
    state = SF_remove(state, "begin");
    return closed;
}

bool Command::ParseIfGroup(const std::vector<std::string>& lines, std::size_t& position,
                           std::string& state) {
    m_strKind = kIf;
    state += "if";
    bool closed = true;
    // Each branch stops on the line that follows it: the next "elseif"/"else" or the
    // "endif", which contains "end" and so closes the group.
    while (!Has(lines[position], "end")) {
        const std::string& line = lines[position];
        if (Has(line, "elseif")) {
            state += kElseIfBranch;
        } else if (Has(line, "else")) {
            state += kElseBranch;
        } else {
            state += kIfBranch;  // the "if" line itself
        }
        if (!ParseChild(lines, position, state)) {
            closed = false;
            break;
        }
    }
    state = SF_remove(state, "if");
    return closed;
}
