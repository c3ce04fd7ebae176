// The real program run headless on tests/fixtures/flow against user folders that are not
// what they should be: unwritable, holding links that lead elsewhere, shared with others,
// on a full disk, or named by a strange environment. The game must always play on, tell
// what it refused, and leave everything outside its folder untouched.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ProgramRunFixture.h"

namespace fs = std::filesystem;

namespace {

int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// Sets (or, given nothing, unsets) an environment variable until the scope ends.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

}  // namespace

class UserFolderTest : public ProgramRunFixture {
protected:
    static std::string Flow() { return std::string(KIV_FIXTURES_DIR) + "/flow"; }

    // A short game on `user` (none: the default user folder), with standard error kept.
    int Play(const std::optional<std::string>& user, long frames = 20) {
        std::vector<std::string> args = {"kivdoctor", "--data", Flow()};
        if (user) args.insert(args.end(), {"--user-dir", *user});
        args.insert(args.end(), {"--headless", "--start", "--frames", std::to_string(frames),
                                 "--answer", "agegroup=hard"});
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        testing::internal::CaptureStderr();
        const int code = RunProgram(static_cast<int>(argv.size()), argv.data());
        m_stderr = testing::internal::GetCapturedStderr();
        return code;
    }
    int Play() { return Play(m_user.string()); }

    // Saved by a game that played: the first screen is in it.
    static bool Saved(const fs::path& file) {
        return Get(file).find("introscreen") != std::string::npos;
    }
    static bool IsLink(const fs::path& file) {
        std::error_code ec;
        return fs::is_symlink(file, ec);
    }
    static fs::perms Mode(const fs::path& file) {
        return fs::symlink_status(file).permissions() & fs::perms::mask;
    }

    std::string m_stderr;
};

// Whoever runs the tests (root too) cannot create a folder below a plain file, nor use a
// plain file as one.
TEST_F(UserFolderTest, AnUnwritableUserFolderIsToldOnceAndTheGamePlaysFromMemory) {
    Put(m_base / "plain", "not a folder");
    for (const fs::path& user : {m_base / "plain" / "user", m_base / "plain"}) {
        SCOPED_TRACE(user.string());
        EXPECT_EQ(Play(user.string()), 0);
        EXPECT_EQ(Count(m_stderr, user.string()), 1) << "told once:\n" << m_stderr;
        EXPECT_NE(m_stderr.find("cannot be written"), std::string::npos) << m_stderr;
        EXPECT_EQ(g_strDifficulty, "Hard") << "the age group answered, held in memory";
        EXPECT_EQ(Get(m_base / "plain"), "not a folder");
    }
}

TEST_F(UserFolderTest, AReadOnlyUserFolderKeepsItsSavedGameAndIsToldOnce) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into a read-only folder; the folder below a plain file "
                        "covers an unwritable folder for root";
    }
    ASSERT_EQ(Play(), 0);
    const std::string saved = Get(m_user / "userdata.txt");
    ASSERT_TRUE(Saved(m_user / "userdata.txt"));
    fs::permissions(m_user, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    EXPECT_EQ(Play(), 0);
    fs::permissions(m_user, fs::perms::owner_all);
    EXPECT_EQ(Count(m_stderr, "cannot be written"), 1) << m_stderr;
    EXPECT_EQ(Get(m_user / "userdata.txt"), saved);
    EXPECT_FALSE(fs::exists(m_user / "userdata.txt.tmp"));
}

// Links in the user folder are followed only where they stay inside it; a link out is
// refused by name and nothing outside is read or written.
TEST_F(UserFolderTest, LinksAreFollowedOnlyInsideTheUserFolder) {
    const fs::path outside = m_base / "outside";
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::function<void()> check;
        const char* named;  // the refused file, told on standard error or in the log
    };
    const Case cases[] = {
        {"the event log",
         [&] {
             Put(outside / "precious.txt", "precious");
             fs::create_symlink(outside / "precious.txt", m_user / "general.txt");
         },
         [&] {
             EXPECT_EQ(Get(outside / "precious.txt"), "precious");
             EXPECT_TRUE(Saved(m_user / "userdata.txt")) << "the game played";
         },
         "general.txt"},
        {"a planted temporary file",
         [&] {
             Put(outside / "precious.txt", "precious");
             fs::create_symlink(outside / "precious.txt", m_user / "userdata.txt.tmp");
         },
         [&] {
             EXPECT_EQ(Get(outside / "precious.txt"), "precious");
             EXPECT_TRUE(Saved(m_user / "userdata.txt"));
             EXPECT_FALSE(IsLink(m_user / "userdata.txt"));
             EXPECT_FALSE(fs::exists(fs::symlink_status(m_user / "userdata.txt.tmp")));
         },
         nullptr},
        {"the lock file",
         [&] { fs::create_symlink(outside / "made.lock", m_user / "KivDoctor.lock"); },
         [&] {
             EXPECT_FALSE(fs::exists(outside / "made.lock"));
             EXPECT_TRUE(Saved(m_user / "userdata.txt"));
         },
         "KivDoctor.lock"},
        {"the Info folder",
         [&] {
             Put(outside / "Info" / "screens.txt", "\\Info\\screens\\nowhere.txt\n");
             fs::create_symlink(outside / "Info", m_user / "Info");
         },
         [&] { EXPECT_TRUE(Saved(m_user / "userdata.txt")) << "the shipped screens are read"; },
         "screens.txt"},
        {"the screen list",
         [&] {
             Put(outside / "screens.txt", "\\Info\\screens\\nowhere.txt\n");
             fs::create_directories(m_user / "Info");
             fs::create_symlink(outside / "screens.txt", m_user / "Info" / "screens.txt");
         },
         [&] { EXPECT_TRUE(Saved(m_user / "userdata.txt")) << "the shipped screens are read"; },
         "screens.txt"},
        {"the saved game",
         [&] {
             Put(outside / "saved.txt", "precious");
             fs::create_symlink(outside / "saved.txt", m_user / "userdata.txt");
         },
         [&] {
             EXPECT_EQ(Get(outside / "saved.txt"), "precious");
             EXPECT_TRUE(IsLink(m_user / "userdata.txt")) << "the user's link stays";
         },
         "userdata.txt"},
        {"a saved game linked inside",
         [&] {
             Put(m_user / "saves" / "mine.txt", "");
             fs::create_symlink(m_user / "saves" / "mine.txt", m_user / "userdata.txt");
         },
         [&] {
             EXPECT_TRUE(IsLink(m_user / "userdata.txt")) << "written through, not replaced";
             EXPECT_TRUE(Saved(m_user / "saves" / "mine.txt"));
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_user);
        fs::remove_all(outside);
        fs::create_directories(m_user);
        fs::create_directories(outside);
        c.plant();
        EXPECT_EQ(Play(), 0);
        c.check();
        const std::string told = m_stderr + Get(m_user / "general.txt");
        if (c.named != nullptr) {
            EXPECT_NE(told.find("Refusing " + (m_user / "").string()), std::string::npos) << told;
            EXPECT_NE(told.find(c.named), std::string::npos) << told;
        } else {
            EXPECT_EQ(told.find("Refusing"), std::string::npos) << told;
        }
    }
}

// A link as the user folder itself is common (a folder kept on another disk): followed when
// it leads to a folder only this user can change.
TEST_F(UserFolderTest, AUserFolderThatIsALinkIsUsedOnlyWhenItLeadsToAPrivateFolder) {
    const fs::path link = m_base / "linked";
    const fs::path target = m_base / "target";
    fs::create_directories(target);
    fs::create_symlink(target, link);

    fs::permissions(target, fs::perms::owner_all);
    EXPECT_EQ(Play(link.string()), 0);
    EXPECT_TRUE(Saved(target / "userdata.txt"));

    fs::remove_all(target);
    fs::create_directories(target);
    fs::permissions(target, fs::perms::all);  // anyone may change it
    EXPECT_EQ(Play(link.string()), 0);
    EXPECT_TRUE(fs::is_empty(target));
    EXPECT_EQ(Count(m_stderr, link.string()), 1) << m_stderr;
    EXPECT_NE(m_stderr.find("not this user's own"), std::string::npos) << m_stderr;
}

// Without a home, the user folder is kivdoctor-<uid> in the temporary folder, which anyone
// could have made first.
TEST_F(UserFolderTest, TheSharedFallbackFolderIsUsedOnlyWhenItIsTheUsersOwn) {
    const fs::path temp = m_base / "tmp";
    const fs::path shared = temp / ("kivdoctor-" + std::to_string(::geteuid()));
    ScopedEnv home("HOME", std::nullopt);
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv tmpdir("TMPDIR", temp.string());

    // The folder this run used instead of the shared one, if any.
    auto other = [&]() -> std::optional<fs::path> {
        for (const auto& entry : fs::directory_iterator(temp)) {
            if (entry.path() != shared) return entry.path();
        }
        return std::nullopt;
    };
    using fs::perms;
    struct Case {
        const char* what;
        std::function<void()> plant;
        bool trusted;
        perms mode;  // the shared folder's, when trusted
    };
    const perms shared755 = perms::owner_all | perms::group_read | perms::group_exec |
                            perms::others_read | perms::others_exec;
    const Case cases[] = {
        {"missing", [] {}, true, perms::owner_all},  // made private
        {"the user's own, readable by others",
         [&] {
             fs::create_directories(shared);
             fs::permissions(shared, shared755);
         },
         true, shared755},
        {"open to others",
         [&] {
             fs::create_directories(shared);
             fs::permissions(shared, perms::all);
         },
         false, perms::none},
        {"a link to the user's own folder",
         [&] {
             fs::create_directories(m_base / "elsewhere");
             fs::permissions(m_base / "elsewhere", perms::owner_all);
             fs::create_symlink(m_base / "elsewhere", shared);
         },
         false, perms::none},
        {"someone else's",
         [&] {
             fs::create_directories(shared);
             fs::permissions(shared, perms::owner_all);
             // Only root can give a folder away.
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown(shared.c_str(), 65534, 65534), 0);
             }
         },
         ::geteuid() != 0, perms::owner_all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(temp);
        fs::remove_all(m_base / "elsewhere");
        fs::create_directories(temp);
        c.plant();
        EXPECT_EQ(Play(std::nullopt), 0);
        if (c.trusted) {
            EXPECT_TRUE(Saved(shared / "userdata.txt"));
            EXPECT_EQ(Mode(shared), c.mode);
            EXPECT_FALSE(other().has_value());
            continue;
        }
        EXPECT_FALSE(fs::exists(shared / "userdata.txt"));
        EXPECT_FALSE(fs::exists(m_base / "elsewhere" / "userdata.txt"));
        const std::optional<fs::path> own = other();
        ASSERT_TRUE(own.has_value());
        EXPECT_EQ(Mode(*own), fs::perms::owner_all);
        EXPECT_TRUE(Saved(*own / "userdata.txt"));
        EXPECT_NE(m_stderr.find(own->string() + " instead"), std::string::npos) << m_stderr;
        EXPECT_NE(Get(*own / "general.txt").find(own->string() + " instead"), std::string::npos)
            << "said in the log too";
    }
}

// The default user folder, as --help reports it, for the environments a desktop can give.
TEST_F(UserFolderTest, OnlyAbsoluteHomeAndDataHomeAreUsed) {
    const std::string shared =
        (m_base / "tmp" / ("kivdoctor-" + std::to_string(::geteuid()))).string();
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    const Case cases[] = {
        {"/data/home", "/home/kim", "/data/home/kivdoctor"},
        {"", "/home/kim", "/home/kim/.local/share/kivdoctor"},
        {"relative/data", "/home/kim", "/home/kim/.local/share/kivdoctor"},
        {std::nullopt, "/home/kim", "/home/kim/.local/share/kivdoctor"},
        {std::nullopt, "", shared},
        {std::nullopt, "relative/home", shared},
        {"relative/data", std::nullopt, shared},
        {std::nullopt, std::nullopt, shared},
    };
    ScopedEnv tmpdir("TMPDIR", (m_base / "tmp").string());
    fs::create_directories(m_base / "tmp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)") + " / " + c.home.value_or("(unset)"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        std::vector<std::string> args = {"kivdoctor", "--help"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        testing::internal::CaptureStdout();
        EXPECT_EQ(RunProgram(static_cast<int>(argv.size()), argv.data()), 0);
        const std::string usage = testing::internal::GetCapturedStdout();
        EXPECT_NE(usage.find("(default: " + c.expected + ")"), std::string::npos) << usage;
    }
}

// The disk fills while the game is saved: the old saved game stays whole, in place, and no
// temporary file is left. The program runs as a process of its own with a preloaded shim.
TEST_F(UserFolderTest, AFullDiskKeepsTheOldSavedGameWhole) {
#ifndef KIV_FULL_DISK_SHIM
    GTEST_SKIP() << "the full-disk shim cannot load beside the sanitizer runtime";
#else
    const std::string command = std::string(KIV_PROGRAM) + " --data " + Flow() + " --user-dir " +
                                m_user.string() +
                                " --headless --start --frames 20 --answer agegroup=hard";
    ASSERT_EQ(std::system((command + " 2>/dev/null").c_str()), 0);
    const fs::path saved = m_user / "userdata.txt";
    ASSERT_TRUE(Saved(saved));
    const std::string before = Get(saved);
    struct stat old {};
    ASSERT_EQ(::stat(saved.c_str(), &old), 0);

    // Room for a few small settings files, not for the saved game.
    const std::string full = "LD_PRELOAD=" + std::string(KIV_FULL_DISK_SHIM) +
                             " KIV_FULL_DISK_DIR=" + m_user.string() + " KIV_FULL_DISK_BYTES=40 " +
                             command;
    EXPECT_EQ(std::system((full + " 2>/dev/null").c_str()), 0);
    struct stat now {};
    ASSERT_EQ(::stat(saved.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, old.st_ino) << "the old saved game was replaced";
    EXPECT_EQ(Get(saved), before);
    const std::string log = Get(m_user / "general.txt");
    EXPECT_NE(log.find("Cannot write " + saved.string() + ": No space left on device"),
              std::string::npos)
        << log;
    for (const auto& entry : fs::recursive_directory_iterator(m_user)) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
#endif
}

// A list in the user folder naming files outside both folders: each is refused (and the
// game's own files still load), never read.
TEST_F(UserFolderTest, PathsOutOfTheProgramFolderAreRefusedInUserFilesToo) {
    const fs::path secret = m_base / "secret" / "secretscreen.txt";
    Put(secret, Get(fs::path(Flow()) / "Info" / "screens" / "introscreen.txt"));
    const std::string escapes[] = {
        "\\..\\secret\\secretscreen.txt",
        m_user.string() + "\\..\\secret\\secretscreen.txt",
        Flow() + "\\Info\\..\\..\\secret\\secretscreen.txt",
        secret.string(),
    };
    std::string list = Get(fs::path(Flow()) / "Info" / "screens.txt");
    for (const std::string& escape : escapes) list += escape + "\n";
    Put(m_user / "Info" / "screens.txt", list);

    std::vector<std::string> args = {"kivdoctor",  "--data",        Flow(),
                                     "--user-dir", m_user.string(), "--verify"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunProgram(static_cast<int>(argv.size()), argv.data()), 1);
    const std::string printed = testing::internal::GetCapturedStdout();
    for (const std::string& escape : escapes)
        EXPECT_NE(printed.find(escape), std::string::npos) << printed;
}
