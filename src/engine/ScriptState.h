#pragma once
// A named script of an object: the parsed tree of its script file. An object's state names
// the script to run when the mouse acts on the object; scripts shared by many objects live
// in the global script registry and are the same ScriptState in every object using them.

#include <memory>
#include <string>
#include <vector>

#include "engine/Command.h"
#include "util/KeyedList.h"
#include "util/SourceLine.h"

class IGameObject;

// A script file's lines in order. The global script reader keys each line of the file
// itself with its line number ("1", "2", …); lines spliced in from a subscript have no key.
using ScriptLines = kiv::KeyedList<std::string>;

class ScriptState {
public:
    const std::string& Name() const { return m_strName; }
    void SetName(const std::string& name) { m_strName = name; }
    // The file the lines come from, as the event log names it; "" when not known.
    void SetSource(const std::string& source) { m_strSource = source; }
    // Where each line given to Parse comes from, in the same order. While a line is carried
    // out it is marked (kiv::SourceLine), so a fault in the message it sends (a word where a
    // number belongs) names that file and line.
    void SetLineOrigins(std::vector<kiv::LineOrigin> origins) { m_cOrigins = std::move(origins); }

    // Runs the script: its actions go to target.Interpret. Does nothing before Parse or for
    // a script without lines.
    void Execute(const ScriptVariables& variables, IGameObject& target) const;

    // Replaces the script with the one these lines hold: the statement on the first line
    // (normally a "begin" block). Lines after it are not read. A block left open at the end
    // of the lines is reported to the event log; the statements read up to there are kept.
    // Returns false in that case. So are lines the first statement leaves unread, and a
    // condition whose text closes its group (any line holding "end" does).
    bool Parse(const std::vector<std::string>& lines);
    bool Parse(const ScriptLines& lines);

    // Appends the script's lines, regenerated from the parsed tree.
    void PrintScript(std::vector<std::string>& lines) const;

    // The root statement; nullptr before Parse or for a script without lines.
    const Command* Root() const { return m_ptrRoot.get(); }

private:
    std::string m_strName;
    std::string m_strSource;
    std::vector<kiv::LineOrigin> m_cOrigins;
    std::unique_ptr<Command> m_ptrRoot;
};
