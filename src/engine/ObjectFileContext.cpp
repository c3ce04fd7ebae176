/*
 * Implements the object-file context's path helpers and the shared line reader. Each Next advances
 * m_line, which ReadRecordLines, Report and Number use to name the line concerned. FirstRecord and
 * SkipIgnored are built on Next.
 */
#include "engine/ObjectFileContext.h"

#include <utility>

#include "core/Globals.h"
#include "util/Numbers.h"
#include "util/PathMacros.h"
#include "util/SourceLine.h"
#include "util/StringFunctions.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

std::string ObjectFileContext::LoadCurrentDirectory(std::string_view fileName) const {
    return ExpandObjectPathMacros(currentDirectory, objectName, objectType, fileName);
}

std::string ObjectFileContext::RootObjectName() const { return RootObjectNameOf(objectName); }

ObjectFileReader::ObjectFileReader(std::string path)
    : m_path(std::move(path)), m_stream(OpenTextStream(m_path, ForReading, false)) {}

bool ObjectFileReader::Next(std::string& line) {
    if (m_stream.AtEndOfStream()) {
        line.clear();
        return false;
    }
    line = m_stream.ReadLine();
    // Only lines actually read are counted, so after the first Next m_line is 1 and LineNumber
    // names the line just returned.
    ++m_line;
    return true;
}

bool ObjectFileReader::ReadRecordLines(std::string_view kind, std::string_view firstLine,
                                       std::initializer_list<std::string*> lines) {
    const int firstLineNumber = m_line;
    for (std::string* line : lines) {
        if (Next(*line)) continue;
        // Example: a record whose name line is the file's empty last line has an empty firstLine
        // and fails on its first Next with m_line unchanged, so nothing is logged. A record cut
        // after at least one more line is always logged.
        if (!firstLine.empty() || m_line > firstLineNumber) {
            Report("the " + std::string(kind) + " '" + std::string(firstLine) +
                   "' is cut short by the end of the file");
        }
        return false;
    }
    return true;
}

void ObjectFileReader::SkipIgnored(int count) {
    std::string ignored;
    // The loop stops early at the end of the file with no report, since the skipped lines carry
    // nothing.
    for (int i = 0; i < count && Next(ignored); ++i) {
    }
}

bool ObjectFileReader::FirstRecord(std::string& line, std::string_view whenEmpty) {
    if (!Next(line)) {
        // A missing file also reads as empty, so FileExists keeps this message to a file that is
        // there but has no lines.
        if (FileExists(m_path)) ReportFile(whenEmpty);
        return false;
    }
    // "nothing" is matched without case; any other first line, a blank one included, starts a
    // record.
    return !kiv::EqualsNoCase(line, "nothing");
}

std::string ObjectFileReader::DisplayPath() const { return SF_remove(m_path, g_strAppPath); }

// Every report is a fault in the data, so it is a warning: the verification walk counts
// warnings, and a missing picture or a word where a number belongs must not pass it.
void ObjectFileReader::Report(std::string_view problem, int line) const {
    LogEvent("Warning: " + DisplayPath() + " line " + std::to_string(line != 0 ? line : m_line) +
                 ": " + std::string(problem),
             10, "General");
}

void ObjectFileReader::ReportFile(std::string_view problem) const {
    LogEvent("Warning: " + DisplayPath() + ": " + std::string(problem), 10, "General");
}

std::int16_t ObjectFileReader::Number(std::string_view text, int line) const {
    // The SourceLine object lives until the return, so this file and line are current while
    // ReadNumber runs.
    const kiv::SourceLine at(m_path, line != 0 ? line : m_line);
    return kiv::ReadNumber(text);
}
