/*
 * Reads script files and script list files through ObjectFileReader. ReadScriptListFile takes
 * three-line records and passes each one to ReadScriptRecord. ReadScriptRecord either looks up a
 * registered global script or reads the named file with ReadScriptLines and parses it into a new
 * ScriptState. ReadScriptLines splices each subscript in place through SpliceSubscript, which adds
 * the subscript's name to the program-wide SplicedSubscripts set and, when asked, appends an
 * origin for every line.
 */
#include "engine/ScriptFiles.h"

#include "core/Globals.h"
#include "registry/GlobalRegistries.h"
#include "util/DataFiles.h"
#include "util/SourceLine.h"
#include "util/StringFunctions.h"
#include "util/TextCompare.h"

namespace {

bool IsBlank(std::string_view line) { return SF_unSpace(line).empty(); }

// Appends every line of the subscript named on the line just read (its second word).
void SpliceSubscript(const ObjectFileReader& script, const std::string& line,
                     const PathExpander& expand, ScriptLines& lines,
                     std::vector<kiv::LineOrigin>* origins) {
    // The second word is taken as the file name; any further words are not used.
    std::vector<std::string> words = SplitWords(line, " ");
    if (words.size() < 2) {
        script.Report("the subscript line '" + line + "' names no file; it is left out");
        return;
    }
    // Holds the script's file and the subscript line as current for as long as the subscript is
    // read.
    const kiv::SourceLine at(script.DisplayPath(), script.LineNumber());
    const std::string name = expand(words[1]);
    // Lower-cased before insertion, so names that differ only in case are stored once.
    SplicedSubscripts().insert(kiv::ToLowerAscii(name));
    // Lines read here are added as they are and never tested for "subscript", so splicing does not
    // nest.
    TextStream subscript = OpenTextStream(g_strAppPath + name, ForReading, false);
    while (!subscript.AtEndOfStream()) {
        lines.Add(subscript.ReadLine());
        // One origin is pushed per added line, so origins and lines stay aligned by index.
        if (origins != nullptr) origins->push_back({name, subscript.LinesRead()});
    }
}

// One record of a script list file: the script it names, or nullptr when it is left out.
std::shared_ptr<ScriptState> ReadScriptRecord(const ObjectFileReader& list, std::string name,
                                              std::string fileName, int fileLine,
                                              const ObjectFileContext& context) {
    // Macros are filled in first, so the "globalscript_" test and the name stored on the script
    // both see the expanded name.
    if (kiv::ContainsNoCase(name, "<object")) {
        name = SF_replace(name, "<objectname>", context.objectName);
        name = SF_replace(name, "<objecttype>", context.objectType);
    }
    if (kiv::ContainsNoCase(name, "globalscript_")) {
        // The registry's own script; the file line is not used.
        std::string globalName = SF_remove(name, "globalscript_");
        std::shared_ptr<ScriptState> shared = FindGlobalScriptState(globalName);
        if (!shared) {
            list.ReportFile("global script '" + globalName + "' is not registered; left out");
        }
        // A null pointer returned here also tells the caller to leave the record out.
        return shared;
    }
    if (IsBlank(fileName)) {
        list.ReportFile("script '" + name + "' names no file; left out");
        return nullptr;
    }
    // The other path macros are expanded afterwards by LoadCurrentDirectory.
    if (kiv::ContainsNoCase(fileName, "<object")) {
        fileName = SF_replace(fileName, "<objectname>", context.objectName);
    }
    const std::string path = context.LoadCurrentDirectory(fileName);
    ScriptLines lines;
    std::vector<kiv::LineOrigin> origins;
    {
        // Scoped to the read, so the list file and its file line are current while the script file
        // is read.
        const kiv::SourceLine at(list.DisplayPath(), fileLine);
        lines = ReadScriptLines(g_strAppPath + path, context, false, &origins);
    }
    // An empty script is a click (or whatever runs it) that does nothing, with no sign of
    // why; a missing file has shown its own message.
    if (lines.Count() == 0 && FileExists(g_strAppPath + path)) {
        list.Report("the script '" + name + "' reads " + path +
                        ", which is empty, so it does nothing; put its lines back, or name "
                        "the script nothing in the state file",
                    fileLine);
    }
    // Each record gets a new ScriptState, so a file named twice parses into two separate objects,
    // whereas a global script is the registry's shared one.
    auto script = std::make_shared<ScriptState>();
    script->SetName(name);
    script->SetSource(path);
    script->SetLineOrigins(std::move(origins));
    script->Parse(lines);
    return script;
}

}  // namespace

std::set<std::string>& SplicedSubscripts() {
    // A function-local static: a single set for the whole program, created on first call and never
    // cleared in this file.
    static std::set<std::string> names;
    return names;
}

ScriptLines ReadScriptLines(std::string_view path, const PathExpander& expand, bool keyLines,
                            std::vector<kiv::LineOrigin>* origins) {
    ScriptLines lines;
    ObjectFileReader file{std::string(path)};
    std::string line;
    while (file.Next(line)) {
        // Any line containing "subscript" anywhere, in any case, is treated as a subscript line
        // and is not kept itself.
        if (kiv::ContainsNoCase(line, "subscript")) {
            SpliceSubscript(file, line, expand, lines, origins);
            continue;
        }
        // Lines of the file itself record DisplayPath, while spliced lines record the expanded
        // subscript name.
        if (origins != nullptr) origins->push_back({file.DisplayPath(), file.LineNumber()});
        if (keyLines) {
            lines.Add(std::to_string(file.LineNumber()), std::move(line));
        } else {
            lines.Add(std::move(line));
        }
    }
    return lines;
}

ScriptLines ReadScriptLines(std::string_view path, const ObjectFileContext& context, bool keyLines,
                            std::vector<kiv::LineOrigin>* origins) {
    // Adapts the context to a PathExpander; the lambda holds context by reference and is used only
    // within this call.
    return ReadScriptLines(
        path, [&context](std::string_view name) { return context.LoadCurrentDirectory(name); },
        keyLines, origins);
}

std::vector<std::shared_ptr<ScriptState>> ReadScriptListFile(std::string_view path,
                                                             const ObjectFileContext& context) {
    std::vector<std::shared_ptr<ScriptState>> scripts;
    ObjectFileReader list{std::string(path)};
    std::string name;
    std::string fileName;
    while (list.Next(name)) {
        // A record is a name and a file line; SkipIgnored then passes over its third line.
        if (!list.Next(fileName)) {
            // Blank lines at the end of the file are not a record.
            if (!IsBlank(name)) {
                list.Report("the script record '" + name + "' ends before its file line");
            }
            break;
        }
        // Kept so that warnings about the script name the line that gives its file.
        const int fileLine = list.LineNumber();
        list.SkipIgnored(1);
        // A record whose name and file lines are both blank, such as a gap between records, is
        // passed over without a message.
        if (IsBlank(name) && IsBlank(fileName)) continue;
        if (auto script = ReadScriptRecord(list, name, fileName, fileLine, context)) {
            scripts.push_back(std::move(script));
        }
    }
    return scripts;
}
