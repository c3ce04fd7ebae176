#pragma once
// Readers of an object's script list file and of script files with their subscripts.
//
// A script list file holds records of three lines to its end: the script name, the script
// file, and a line that is not used. A name containing "globalscript_" refers to a script
// of the global registry instead of a file. A script file line containing "subscript" is
// replaced by the lines of the file named by its second word; lines spliced in that way are
// taken as they are, so a subscript cannot itself pull in another one.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ObjectFileContext.h"
#include "engine/ScriptState.h"
#include "util/SourceLine.h"

// Expands the path macros of a file name written in a data file.
using PathExpander = std::function<std::string(std::string_view)>;

// The lines of the script file at `path` (a full path), with every line containing
// "subscript" replaced by the lines of the file its second word names (expanded with
// `expand`, joined to g_strAppPath). With `keyLines` each line of the file itself is keyed
// with its line number as decimal text, counting every line from 1; spliced lines have no
// key. `origins`, when given, gets the file and line each returned line comes from.
ScriptLines ReadScriptLines(std::string_view path, const PathExpander& expand, bool keyLines,
                            std::vector<kiv::LineOrigin>* origins = nullptr);
// The same with an object's expander for subscript names.
ScriptLines ReadScriptLines(std::string_view path, const ObjectFileContext& context, bool keyLines,
                            std::vector<kiv::LineOrigin>* origins = nullptr);

// Reads the script list file at `path` (a full path) for the object described by `context`.
// The scripts come in file order; a name may occur more than once. A global script is the
// registry's own ScriptState; one missing from the registry is left out, with a line in the
// event log.
std::vector<std::shared_ptr<ScriptState>> ReadScriptListFile(std::string_view path,
                                                             const ObjectFileContext& context);

// Every subscript file spliced in so far (its name as written, expanded, lower case): the
// content check looks at the other versions of the fragments the loaded scripts use.
std::set<std::string>& SplicedSubscripts();
