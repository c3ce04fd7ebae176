#include "engine/ScriptState.h"

#include "util/TestingObject.h"

void ScriptState::Execute(const ScriptVariables& variables, IGameObject& target) const {
    if (m_ptrRoot) m_ptrRoot->Execute(variables, target);
}

bool ScriptState::Parse(const std::vector<std::string>& lines) {
    m_ptrRoot.reset();
    if (lines.empty()) return true;
    auto root = std::make_unique<Command>();
    std::size_t position = 0;
    std::string parserState;
    bool closed = root->Parse(lines, position, parserState);
    if (!closed) {
        LogEvent("Script " + m_strName + " leaves a block open at its last line (" +
                     std::to_string(lines.size()) + " lines); it was read up to there",
                 10, "General");
    }
    m_ptrRoot = std::move(root);
    return closed;
}

bool ScriptState::Parse(const ScriptLines& lines) {
    std::vector<std::string> text;
    text.reserve(lines.Count());
    for (const auto& entry : lines) text.push_back(entry.item);
    return Parse(text);
}

void ScriptState::PrintScript(std::vector<std::string>& lines) const {
    if (m_ptrRoot) m_ptrRoot->PrintCommand(lines);
}
