#pragma once
// What an object's own file readers need to know about the object that reads, and the line
// reader they share. The readers return what they read; the object moves it into its lists.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "util/DataFiles.h"

// The reading object as its path macros see it.
struct ObjectFileContext {
    std::string currentDirectory;  // m_strCurrentDirectory: '\Info\screens\hall\door\'
    std::string objectName;
    std::string objectType;

    // The object's LoadCurrentDirectory: `fileName` with its path macros expanded.
    std::string LoadCurrentDirectory(std::string_view fileName) const;
    // ObjectName without its first "tool", "cursor" and "object".
    std::string RootObjectName() const;
};

// Reads one object file line by line, counting lines, so every problem it reports says
// which file and line it is about. A missing file has already shown its message when
// opened and reads as empty.
class ObjectFileReader {
public:
    explicit ObjectFileReader(std::string path);

    bool AtEnd() const { return m_stream.AtEndOfStream(); }
    // The next line into `line`; false (and `line` emptied) at the end of the file.
    bool Next(std::string& line);
    // The first line of a file of records into `line`; false when there are none: the file
    // ends at once (then, when it exists, `whenEmpty` is logged as the file's problem: a
    // missing one has shown its own message) or says "nothing".
    bool FirstRecord(std::string& line, std::string_view whenEmpty);
    // Reads the lines of a record that follow its first line, `firstLine`, read last. False
    // when the file ends first: the record is cut short, which is logged as a `kind` record
    // unless the first line was a blank last line (the end of the file, not a record).
    bool ReadRecordLines(std::string_view kind, std::string_view firstLine,
                         std::initializer_list<std::string*> lines);
    // Reads up to `count` lines that carry nothing; a file may end among them.
    void SkipIgnored(int count);
    // The number of the line read last (1 for the first line).
    int LineNumber() const { return m_line; }

    // Logs "<file> line <n>: <problem>" to the event log; `line` 0 means the line read last.
    void Report(std::string_view problem, int line = 0) const;
    // Logs "<file>: <problem>" to the event log.
    void ReportFile(std::string_view problem) const;
    // `text` as a data number (kiv::ReadNumber); malformed text gives 0 and a log line
    // naming this file and `line` (0: the line read last).
    std::int16_t Number(std::string_view text, int line = 0) const;

    // The file's path without the program folder in front, as logs show it.
    std::string DisplayPath() const;

private:
    std::string m_path;
    TextStream m_stream;
    int m_line = 0;
};
