#pragma once
// One node of a parsed object script. A script is a tree: a "begin" block holds statements,
// an "if" group holds its branches ("boolif1", "boolelseif1", "boolelse1"), a branch holds
// the statements of its body, and an "action" is a one-line statement the target object
// carries out with Interpret.
//
// The parser reads the data files as they were written for the game, quirks included: its
// keyword tests look anywhere in a line ignoring case, so an action line that happens to
// contain "end" closes its block, and one containing "else" or "endif" ends a branch body.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Variable.h"
#include "util/KeyedList.h"
#include "util/SourceLine.h"

class IGameObject;

// The variables a script reads, keyed by m_strName. The engine passes exactly one,
// "action".
using ScriptVariables = kiv::KeyedList<variable>;

// The list holding the one variable "action" (type "string") with the given text.
ScriptVariables ActionVariables(std::string_view actionText);

// Whether a condition's pattern matches a value, ignoring case: "*tail" matches values that
// end with "tail", "head*" (a "*" anywhere but first) values that start with the pattern
// without its first "*", a lone "*" every value, and a pattern without "*" an equal value.
bool MatchesPattern(std::string_view value, std::string_view pattern);

class Command {
public:
    // The kinds of node.
    static constexpr std::string_view kBegin = "begin";
    static constexpr std::string_view kIf = "if";
    static constexpr std::string_view kIfBranch = "boolif1";
    static constexpr std::string_view kElseIfBranch = "boolelseif1";
    static constexpr std::string_view kElseBranch = "boolelse1";
    static constexpr std::string_view kAction = "action";

    // Runs this node against `target`. A branch returns "true" when it was taken and
    // "false" when its condition failed; every other kind returns "". With `origins` (where
    // each parsed line came from) an action marks its line while it is carried out.
    std::string Execute(const ScriptVariables& variables, IGameObject& target,
                        const std::vector<kiv::LineOrigin>* origins = nullptr) const;

    // Appends this node's script lines, regenerated from the tree.
    void PrintCommand(std::vector<std::string>& lines) const;

    // Parses the statement at lines[position]. On return `position` is on the last line the
    // statement used (a block's "end", a group's "endif", a branch's terminating line).
    // `state` is the parser's stack of open-block markers, shared by the whole parse.
    // Returns false when the lines ran out inside an open block or group; what was read up
    // to there is kept and `position` is then lines.size().
    bool Parse(const std::vector<std::string>& lines, std::size_t& position, std::string& state);

    const std::string& Kind() const { return m_strKind; }
    // The whole line for an action; the condition text (after its keyword) for a branch.
    const std::string& Statement() const { return m_strStatement; }
    const std::vector<Command>& Children() const { return m_cChildren; }

private:
    bool ParseBranch(const std::vector<std::string>& lines, std::size_t& position,
                     std::string& state);
    bool ParseBlock(const std::vector<std::string>& lines, std::size_t& position,
                    std::string& state);
    bool ParseIfGroup(const std::vector<std::string>& lines, std::size_t& position,
                      std::string& state);
    // Parses a new last child at `position`.
    bool ParseChild(const std::vector<std::string>& lines, std::size_t& position,
                    std::string& state);
    bool ConditionHolds(const ScriptVariables& variables) const;
    void ExecuteChildren(const ScriptVariables& variables, IGameObject& target,
                         const std::vector<kiv::LineOrigin>* origins) const;
    void Interpret(IGameObject& target, const std::vector<kiv::LineOrigin>* origins) const;

    std::vector<Command> m_cChildren;
    std::string m_strStatement;
    std::string m_strKind;
    // An action's place among the parsed lines.
    std::size_t m_nLine = 0;
};
