/*
 * Text streams of three kinds. A reader holds the whole file's content and hands out lines, a
 * writer gathers text in memory and writes it on Close, and an appender writes through an
 * OutputFile as it goes. OpenTextStream checks that the file exists; when it is missing and not to
 * be created, it shows a message and returns an empty stream. Otherwise it builds the kind that
 * matches the mode. The free helpers wrap the program folder for reading a first line, writing a
 * single line, and checking, deleting and copying files.
 */
#include "util/DataFiles.h"

#include "core/Globals.h"
#include "platform/MessageBox.h"
#include "util/SourceLine.h"
#include "util/StringFunctions.h"
#include "util/TestingObject.h"

namespace {

// A file saved with bare CR line ends reads as one long line, which no reader can use: a
// script of that kind silently does nothing. Said once, when the file is opened.
void WarnAboutBareCarriageReturns(std::string_view path, const std::string& content) {
    // Each CR is checked in turn, and the first one not followed by LF warns and stops. In
    // "a\r\nb\rc", the CR at 1 is followed by LF, but the one at 4 is followed by 'c'. A CR as the
    // very last character also counts.
    for (std::size_t at = content.find('\r'); at != std::string::npos;
         at = content.find('\r', at + 1)) {
        if (at + 1 == content.size() || content[at + 1] != '\n') {
            // The path is logged relative to the application folder.
            LogEvent("Warning: " + SF_remove(path, g_strAppPath) +
                         ": its lines end with a bare CR (carriage return), so it reads as one "
                         "line; save it with CR LF or LF line ends",
                     10, "General");
            return;
        }
    }
}

}  // namespace

TextStream TextStream::Reader(std::string content) {
    TextStream stream;
    stream.m_kind = Kind::Read;
    stream.m_content = std::move(content);
    return stream;
}

TextStream TextStream::Writer(std::string path) {
    TextStream stream;
    stream.m_kind = Kind::Write;
    stream.m_path = std::move(path);
    return stream;
}

TextStream TextStream::Appender(std::unique_ptr<kiv::OutputFile> file) {
    TextStream stream;
    // A null file gives a stream of kind None, which Write and Close skip.
    if (!file) return stream;
    stream.m_kind = Kind::Append;
    stream.m_out = std::move(file);
    return stream;
}

TextStream& TextStream::operator=(TextStream&& other) {
    if (this != &other) {
        // The target is closed first, so a pending writer still writes its file before it is
        // replaced.
        Close();
        m_kind = other.m_kind;
        m_content = std::move(other.m_content);
        m_pos = other.m_pos;
        m_linesRead = other.m_linesRead;
        m_path = std::move(other.m_path);
        m_out = std::move(other.m_out);
        // The source is left as kind None, so a later Close on it writes nothing.
        other.m_kind = Kind::None;
    }
    return *this;
}

std::string TextStream::ReadLine() {
    if (AtEndOfStream()) return "";
    std::size_t end = m_content.find('\n', m_pos);
    // Lines end at LF, and a CR just before it is dropped. In "ab\r\ncd" the first call finds end
    // 3, trims length to 2 and returns "ab" with m_pos 4. The second call finds no LF, returns
    // "cd" and sets m_pos to 6.
    std::size_t next = end == std::string::npos ? m_content.size() : end + 1;
    if (end == std::string::npos) end = m_content.size();
    std::size_t length = end - m_pos;
    if (length > 0 && m_content[end - 1] == '\r') --length;
    std::string line = m_content.substr(m_pos, length);
    m_pos = next;
    ++m_linesRead;
    return line;
}

std::string TextStream::ReadAll() {
    if (AtEndOfStream()) return "";
    std::string rest = m_content.substr(m_pos);
    // ReadAll leaves m_linesRead unchanged.
    m_pos = m_content.size();
    return rest;
}

void TextStream::Write(std::string_view text) {
    // Read and None streams ignore writes.
    if (m_kind == Kind::Write) m_content.append(text);
    if (m_kind == Kind::Append) m_out->Write(text);
}

bool TextStream::Close() {
    bool ok = true;
    // Only a writer can report failure here; an appender's close result is not passed on. Because
    // Close resets the kind, a second Close writes nothing and returns true.
    if (m_kind == Kind::Write) ok = kiv::Folder().WriteAll(m_path, m_content);
    if (m_kind == Kind::Append) m_out->Close();
    m_kind = Kind::None;
    m_content.clear();
    m_out.reset();
    return ok;
}

TextStream OpenTextStream(std::string_view path, int mode, bool create) {
    kiv::ProgramFolder& folder = kiv::Folder();
    bool exists = folder.Exists(path);
    if (!exists && !create) {
        // A name that is not a file is often a line shifted by a missing one: say which
        // line named it.
        const std::string namedBy = kiv::CurrentSourceLine();
        kiv::ShowMessage("File " + std::string(path) + " not found" +
                             (namedBy.empty() ? std::string()
                                              : " (named by " + namedBy +
                                                    "; is a line missing or extra above it?)"),
                         kProgramTitle);
        return TextStream();
    }
    switch (mode) {
        case ForReading: {
            // A missing file gets this far only when `create` is set, and it reads as empty; a
            // failed read is also treated as empty.
            std::string content = exists ? folder.ReadAll(path).value_or("") : "";
            WarnAboutBareCarriageReturns(path, content);
            return TextStream::Reader(std::move(content));
        }
        case ForWriting:
            return TextStream::Writer(std::string(path));
        case ForAppending: {
            // Appending to a shipped file starts from its content in the writable folder.
            if (exists && !folder.InUserRoot(path) && !folder.Copy(path, path)) {
                // When the copy into the writable folder fails, an empty stream comes back and
                // later writes are dropped.
                return TextStream();
            }
            return TextStream::Appender(folder.OpenOutput(path, false));
        }
        default:
            // An unknown mode also gives an empty stream.
            return TextStream();
    }
}

std::string ReadFirstLine(std::string_view path) {
    // Checking first means a missing file gives "" without the not-found message.
    if (!FileExists(path)) return "";
    return OpenTextStream(path, ForReading, false).ReadLine();
}

bool WriteSingleLine(std::string_view path, std::string_view line) {
    TextStream stream = OpenTextStream(path, ForWriting, true);
    stream.WriteLine(line);
    // The result tells whether the file was written.
    return stream.Close();
}

bool FileExists(std::string_view path) { return kiv::Folder().Exists(path); }

void DeleteFileIfExists(std::string_view path) { kiv::Folder().Delete(path); }

bool CopyDataFile(std::string_view from, std::string_view to) {
    return kiv::Folder().Copy(from, to);
}
