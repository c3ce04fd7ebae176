/*
 * Turns a script's text lines into a Command tree, checks how much of the text that tree covers,
 * and runs or prints the tree. Parse drops any old tree, lets the root Command read lines from
 * index 0, then logs three kinds of trouble: a block left open, a condition line whose letters
 * close its group, and unread lines after the first statement. Any of these makes Parse return
 * false, but the tree is kept anyway. Execute and PrintScript do nothing until a tree exists.
 */
#include "engine/ScriptState.h"

#include "util/StringFunctions.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

namespace {

// True when the first blank-separated word opens or continues an if group. "if" must match
// exactly, while "elseif" and "else" match in any case.
bool IsCondition(const std::string& line) {
    std::vector<std::string> words = SplitWords(line, " ");
    if (words.empty()) return false;
    return words[0] == "if" || kiv::EqualsNoCase(words[0], "elseif") ||
           kiv::EqualsNoCase(words[0], "else");
}

// A line that only closes what is already closed: left unread, it changes nothing.
bool IsCloserOrBlank(const std::string& line) {
    const std::string word = SF_unSpace(line);
    return word.empty() || kiv::EqualsNoCase(word, "end") || kiv::EqualsNoCase(word, "endif");
}

}  // namespace

void ScriptState::Execute(const ScriptVariables& variables, IGameObject& target) const {
    if (m_ptrRoot) m_ptrRoot->Execute(variables, target, &m_cOrigins);
}

bool ScriptState::Parse(const std::vector<std::string>& lines) {
    // The old tree is dropped first, so an empty line list leaves no tree and Execute does
    // nothing.
    m_ptrRoot.reset();
    if (lines.empty()) return true;
    auto root = std::make_unique<Command>();
    std::size_t position = 0;
    std::string parserState;
    // position comes back as the index of the line where the root statement ended. False means the
    // lines ran out before that statement closed.
    bool closed = root->Parse(lines, position, parserState);
    const std::string where =
        "Warning: " + (m_strSource.empty() ? std::string() : m_strSource + ": ") + "the script " +
        m_strName;
    if (!closed) {
        LogEvent(where + " leaves a block open at its last line (" + std::to_string(lines.size()) +
                     " lines); it was read up to there. End each begin with an end line and "
                     "each if with an endif line",
                 10, "General");
    }
    // The parser closes a block or an if group on any line holding "end", so a word such as
    // "friend" in a condition ends the group early.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // "end" is matched in any case anywhere on the line, so "if friend_here" is flagged while
        // "if x endif" is not. A flagged line makes the result false even when the parse closed.
        if (IsCondition(lines[i]) && kiv::ContainsNoCase(lines[i], "end") &&
            !kiv::ContainsNoCase(lines[i], "endif")) {
            LogEvent(where + ": line " + std::to_string(i + 1) + " '" + lines[i] +
                         "' holds the letters \"end\", which close the if group there; rename "
                         "the word that holds them",
                     10, "General");
            closed = false;
        }
    }
    if (closed && position < lines.size()) {
        for (std::size_t i = position + 1; i < lines.size(); ++i) {
            if (IsCloserOrBlank(lines[i])) continue;
            LogEvent(where + " ends at line " + std::to_string(position + 1) + " '" +
                         lines[position] + "', so line " + std::to_string(i + 1) + " '" + lines[i] +
                         "' and those after it never run. A script is one statement: put its "
                         "lines between begin and end, and keep the letters \"end\" out of "
                         "other lines (they close a block)",
                     10, "General");
            closed = false;
            break;
        }
    }
    m_ptrRoot = std::move(root);
    return closed;
}

// Copies each entry's text in list order, dropping the keys, and parses that.
bool ScriptState::Parse(const ScriptLines& lines) {
    std::vector<std::string> text;
    text.reserve(lines.Count());
    for (const auto& entry : lines) text.push_back(entry.item);
    return Parse(text);
}

void ScriptState::PrintScript(std::vector<std::string>& lines) const {
    if (m_ptrRoot) m_ptrRoot->PrintCommand(lines);
}
