#pragma once
// Text files of the program folder. Every data and settings reader opens its file here.
// Files are single-byte text; lines end in CR LF on write, and a bare LF is accepted on read.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ProgramFolder.h"
#include "util/PathMacros.h"

enum IOMode { ForReading = 1, ForWriting = 2, ForAppending = 8 };

// An open text file, or none. None reads as an empty file and drops what is written, so a
// reader of a missing file simply finds nothing.
class TextStream {
public:
    TextStream() = default;
    static TextStream Reader(std::string content);
    static TextStream Writer(std::string path);
    static TextStream Appender(std::unique_ptr<kiv::OutputFile> file);

    TextStream(TextStream&&) = default;
    TextStream& operator=(TextStream&&);
    ~TextStream() { Close(); }

    bool IsOpen() const { return m_kind != Kind::None; }
    bool AtEndOfStream() const { return m_kind != Kind::Read || m_pos >= m_content.size(); }
    // The next line without its line break; "" past the end.
    std::string ReadLine();
    // How many lines ReadLine has handed out: the number of the last one read.
    int LinesRead() const { return m_linesRead; }
    // The rest of the file.
    std::string ReadAll();

    void Write(std::string_view text);
    void WriteLine(std::string_view text) {
        Write(text);
        Write("\r\n");
    }
    // Finishes the file. A written file replaces the old one only now, whole; false when
    // that failed (the old file is then kept).
    bool Close();

private:
    enum class Kind { None, Read, Write, Append };
    Kind m_kind = Kind::None;
    std::string m_content;  // read: the file; write: what was written so far
    std::size_t m_pos = 0;
    int m_linesRead = 0;
    std::string m_path;
    std::unique_ptr<kiv::OutputFile> m_out;
};

// Opens `path` for ForReading, ForWriting (the file is emptied) or ForAppending. A file
// that does not exist is created when `create`; otherwise the message "File <path> not
// found" is shown and none comes back.
TextStream OpenTextStream(std::string_view path, int mode, bool create);

// The first line of a file that exists, without a message when it does not ("" then).
std::string ReadFirstLine(std::string_view path);
// Replaces a file with one line.
bool WriteSingleLine(std::string_view path, std::string_view line);

bool FileExists(std::string_view path);
// Deletes the file when it exists, read-only or not.
void DeleteFileIfExists(std::string_view path);
// Copies a file (read from wherever it is found) into the writable program folder.
bool CopyDataFile(std::string_view from, std::string_view to);
