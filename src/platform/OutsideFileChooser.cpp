/*
 * Asks the user for a file through the zenity program. ZenityFileChooser looks zenity up on PATH
 * once; each request then builds its arguments, runs it with RunAndCapture and takes its standard
 * output as the chosen path. The child gets /dev/null as input and error output and a pipe as
 * output, which is read to end of file before the child is reaped. Without zenity the asker is
 * empty.
 */
#include "platform/OutsideFileChooser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

// posix_spawn is handed this process's environment, so zenity runs with the same environment
// variables.
extern char** environ;

namespace kiv {

namespace {

// GTK matches patterns with case, so "*.jpg" is offered as "*.jpg" and "*.JPG" too.
std::string ZenityPatterns(const std::string& patterns) {
    std::string result;
    std::size_t start = 0;
    // The <= lets a final empty piece be seen; empty pieces are skipped. Example: "*.jpg;*.png"
    // gives "*.jpg *.JPG *.png *.PNG".
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        const std::string pattern = patterns.substr(start, end - start);
        start = end + 1;
        if (pattern.empty()) continue;
        std::string upper = pattern;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        result += (result.empty() ? "" : " ") + pattern;
        // A pattern with no letters, such as "*", is added only once.
        if (upper != pattern) result += " " + upper;
    }
    return result;
}

class Pipe {
public:
    Pipe() {
        // O_CLOEXEC keeps both ends out of the child, except where dup2 puts the write end on its
        // standard output.
        if (::pipe2(m_fds, O_CLOEXEC) != 0) m_fds[0] = m_fds[1] = -1;
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    // Both ends are set to -1 together, so the read end alone tells.
    bool Ok() const { return m_fds[0] >= 0; }
    int Read() const { return m_fds[0]; }
    int Write() const { return m_fds[1]; }
    void CloseRead() { Close(m_fds[0]); }
    void CloseWrite() { Close(m_fds[1]); }

private:
    static void Close(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    int m_fds[2];
};

}  // namespace

std::vector<std::string> ZenityArguments(const std::string& zenity, const FileRequest& request) {
    std::vector<std::string> arguments = {zenity, "--file-selection", "--title=" + request.title};
    if (!request.folder.empty()) {
        // A trailing slash makes zenity open the folder rather than preselect it.
        std::string folder = request.folder;
        if (folder.back() != '/') folder += '/';
        arguments.push_back("--filename=" + folder);
    }
    for (const FileFilter& filter : request.filters)
        arguments.push_back("--file-filter=" + filter.description + " | " +
                            ZenityPatterns(filter.patterns));
    return arguments;
}

std::optional<std::string> FindProgram(const std::string& name) {
    // Names with a slash are not searched. An unset PATH falls back to the usual system folders.
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        // An empty entry, as in "::", is skipped rather than taken as the current folder.
        if (folder.empty()) continue;
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

std::optional<ProgramOutput> RunAndCapture(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return std::nullopt;
    Pipe pipe;
    if (!pipe.Ok()) return std::nullopt;
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return std::nullopt;
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe.Write(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // argv[0] is used as a path as given, not searched, so it should be a full path such as
    // FindProgram returns.
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return std::nullopt;
    // The parent must close its write end, or read would never see end of file while this process
    // holds that end open.
    pipe.CloseWrite();

    ProgramOutput result;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(pipe.Read(), buffer, sizeof buffer);
        if (got > 0) {
            result.output.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        // If waitpid fails, the output is still returned, with exitCode left as ProgramOutput
        // starts it.
        if (errno != EINTR) return result;
    }
    // Only a normal exit sets exitCode.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

FileAsker ZenityFileChooser() {
    std::optional<std::string> zenity = FindProgram("zenity");
    if (!zenity) return {};
    return [zenity = *zenity](const FileRequest& request) -> std::optional<std::string> {
        std::optional<ProgramOutput> ran = RunAndCapture(ZenityArguments(zenity, request));
        // 0: a file was chosen; 1: cancelled; anything else: zenity failed, as a cancel.
        if (!ran || ran->exitCode != 0) return std::nullopt;
        std::string path = ran->output;
        while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
        if (path.empty()) return std::nullopt;
        return path;
    };
}

}  // namespace kiv
