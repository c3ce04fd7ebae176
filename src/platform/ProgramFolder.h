#pragma once
// The program folder: every data path the game uses ("\Info\screens.txt") is looked up
// here, ignoring letter case in each path component, across two roots. The data root holds
// the game as shipped and is only read; the user root holds everything the program writes.
// Reads look in the user root first, so a written file overrides a shipped one.
//
// The user root is kept safe: a link in it is followed only when it leads to somewhere inside
// it (else it is refused, named once, and the data root's file is read instead); a write that
// cannot be made is held in memory, so the rest of the run reads what it wrote; a user root
// that cannot be written is told once and the game plays on from memory.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kiv {

// A file opened for appending text; each write goes to the disk at once (the event log
// must keep its lines if the program dies).
class OutputFile {
public:
    explicit OutputFile(std::FILE* file) : m_file(file) {}
    ~OutputFile() { Close(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool Write(std::string_view text);
    void Close();

private:
    std::FILE* m_file;
};

class ProgramFolder {
public:
    using RenameFunction = std::function<int(const char* from, const char* to)>;

    // `dataRoot` is also the program's path (g_strAppPath): paths that begin with it are
    // taken relative to it.
    ProgramFolder(std::string dataRoot, std::string userRoot);

    const std::string& DataRoot() const { return m_dataRoot; }
    // The user root in use: a private folder of its own when the shared one under the
    // temporary folder turns out to belong to someone else.
    const std::string& UserRoot() const { return m_userRoot; }

    // The path's components below the program folder, or nothing when the path would
    // leave it ("..").
    std::optional<std::vector<std::string>> Components(std::string_view path) const;

    // The real file a read opens: the user root's when it has one, else the data root's.
    std::optional<std::filesystem::path> Locate(std::string_view path);
    bool Exists(std::string_view path);
    // True when the user root has the file (a write would replace it rather than shadow
    // a shipped one).
    bool InUserRoot(std::string_view path);
    // The whole file as bytes (what this run last wrote, when the write could not be kept on
    // disk); nothing when it is missing or unreadable.
    std::optional<std::string> ReadAll(std::string_view path);

    // Replaces the file in the user root through a temporary file and a rename, creating
    // missing folders. On failure the previous file is left whole, the content is held in
    // memory for the rest of the run, and false is returned.
    bool WriteAll(std::string_view path, std::string_view content);
    // Deletes the user root's file (or the memory's), whatever its permission bits. True when
    // one was deleted.
    bool Delete(std::string_view path);
    // Copies a file read through both roots to the user root (written as WriteAll does, but
    // not flushed to disk), unless the user root already holds the same bytes.
    bool Copy(std::string_view from, std::string_view to);
    // Opens the user root's file for appending (emptied first when `truncate`).
    std::unique_ptr<OutputFile> OpenOutput(std::string_view path, bool truncate);
    // The real path a write of `path` lands on, with its folders created; for writers that
    // need a file name (the single-instance lock). Nothing when that would leave the user root.
    std::optional<std::filesystem::path> PrepareWrite(std::string_view path);

    // Forgets the folder index, so files changed behind the program's back are seen.
    void Rescan() {
        m_index.clear();
        m_userReal.clear();
    }

    // Lets tests make the final rename of WriteAll fail.
    void SetRenameForTesting(RenameFunction rename) { m_rename = std::move(rename); }

private:
    // WriteAll; `durable` waits until the file is on disk before it replaces the old one.
    bool Write(std::string_view path, std::string_view content, bool durable);
    // Names in one real folder, grouped by their case-folded form.
    struct FolderIndex {
        std::unordered_map<std::string, std::vector<std::string>> names;
    };

    FolderIndex& IndexOf(const std::filesystem::path& folder);
    std::optional<std::string> Match(const std::filesystem::path& folder, const std::string& name);
    std::optional<std::filesystem::path> Resolve(const std::filesystem::path& root,
                                                 const std::vector<std::string>& parts);
    std::optional<std::filesystem::path> Locate(const std::vector<std::string>& parts);
    // The user root's file for `parts`, when it has one that lies inside it.
    std::optional<std::filesystem::path> UserFile(const std::vector<std::string>& parts);
    std::optional<std::filesystem::path> ResolveForWrite(const std::vector<std::string>& parts);
    // The user root's real path once it exists and may be used (created when `create`).
    std::optional<std::string> UserBase(bool create);
    // Checks the shared folder under the temporary folder, switching to a private one when it
    // is not this user's own.
    bool TrustSharedRoot();
    // True when `file` really lies inside the user root; else refuses it (named once).
    bool Inside(const std::filesystem::path& file);
    void Refuse(const std::filesystem::path& file);
    // Tells once that the user root cannot be written.
    void TellUnwritable(const std::string& why);
    // The memory's key for a path: its components, case-folded.
    static std::string MemoryKey(const std::vector<std::string>& parts);
    void Remember(const std::filesystem::path& file);
    void Forget(const std::filesystem::path& file);

    std::string m_dataRoot;
    std::string m_userRoot;
    std::unordered_map<std::string, FolderIndex> m_index;  // by real folder path
    RenameFunction m_rename;
    std::string m_userReal;      // the user root's real path, once known
    bool m_userRefused = false;  // a link to a folder that is not the user's own
    bool m_sharedRoot = false;   // the shared folder under the temporary folder, unchecked
    bool m_toldUnwritable = false;
    std::set<std::string> m_refused;                        // links refused, told once each
    std::unordered_map<std::string, std::string> m_memory;  // writes the disk did not take
};

// The program folder in use. Before one is installed, the first call installs one on the
// built-in sample data and DefaultUserRoot().
ProgramFolder& Folder();
void InstallFolder(std::unique_ptr<ProgramFolder> folder);
// $XDG_DATA_HOME/kivdoctor when it is absolute, else $HOME/.local/share/kivdoctor when HOME
// is absolute, else SharedTempUserRoot().
std::string DefaultUserRoot();
// kivdoctor-<uid> in the temporary folder; used only when it is this user's own private
// folder (the program folder checks, and else makes a private one).
std::string SharedTempUserRoot();

}  // namespace kiv
