// The shaped character window on a real X server with a window manager (Xvfb and openbox):
// the manager's frame takes a new shape only after the window has drawn into it, so a part
// newly taken into the shape (the waving hand) must be drawn again once it is exposed. The
// manager is paused while the window draws, as a busy one would be.
// Skipped where Xvfb, openbox or ImageMagick's import is missing.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/EventLoop.h"
#include "platform/PlainFiles.h"
#include "platform/SdlWindows.h"

extern char** environ;

namespace {

bool Installed(const std::string& tool) {
    return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

pid_t Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Polls `done` for up to 15 s, handling the window events meanwhile.
bool WaitFor(kiv::EventLoop& loop, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        loop.DoEvents();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// An X server with openbox on it, made the display of this process while it lives.
class ManagedXServer {
public:
    ManagedXServer() {
        m_folder = std::filesystem::temp_directory_path() / ("kiv-x-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        if (const char* old = std::getenv("DISPLAY")) m_oldDisplay = old;
        // The private X server has no session bus; libdbus would keep the memory of its
        // failed attempt to start one (a leak report in sanitizer builds).
        if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) m_oldBus = old;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        // A server or manager that dies while starting (seen once on a loaded machine) is
        // started again rather than waited for.
        for (int attempt = 0; attempt < 3 && !m_managed; ++attempt) {
            if (attempt > 0) StopProcesses();
            m_managed = StartOnce();
        }
    }
    ~ManagedXServer() {
        StopProcesses();
        ::unsetenv("SDL_VIDEODRIVER");
        if (m_oldBus.empty()) {
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        } else {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", m_oldBus.c_str(), 1);
        }
        if (m_oldDisplay.empty()) {
            ::unsetenv("DISPLAY");
        } else {
            ::setenv("DISPLAY", m_oldDisplay.c_str(), 1);
        }
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    bool Ready() const { return m_managed; }
    // A busy window manager: it takes in nothing while paused, and catches up on resuming.
    void PauseManager() { kill(m_openbox, SIGSTOP); }
    void ResumeManager() { kill(m_openbox, SIGCONT); }

    // The screen's pixel at (x, y), as the bitmaps' colour value; nothing when it cannot be
    // read.
    std::optional<std::uint32_t> ScreenPixel(int x, int y) const {
        const std::string file = (m_folder / "shot.png").string();
        const std::string command = "import -window root -crop 1x1+" + std::to_string(x) + "+" +
                                    std::to_string(y) + " " + file + " 2>/dev/null";
        if (std::system(command.c_str()) != 0) return std::nullopt;
        std::optional<std::string> bytes = kiv::ReadPlainFile(file);
        std::optional<kiv::Bitmap> shot = bytes ? kiv::DecodePicture(*bytes) : std::nullopt;
        if (!shot || shot->Width() < 1 || shot->Height() < 1) return std::nullopt;
        return shot->GetPixel(0, 0);
    }

private:
    // Xvfb on a free display, then openbox on it; true once the manager has taken the screen.
    bool StartOnce() {
        const std::string displayFile = (m_folder / "display").string();
        std::filesystem::remove(displayFile);
        // Xvfb writes the display number it found free to a file descriptor; a shell gives
        // it one on a file.
        m_xvfb = Spawn({"sh", "-c",
                        "exec Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>" +
                            displayFile + " 2>/dev/null"});
        std::string display;
        for (int tries = 0; tries < 200 && display.empty() && !Exited(m_xvfb); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (std::optional<std::string> text = kiv::ReadPlainFile(displayFile)) {
                if (!text->empty() && text->back() == '\n')
                    display = ":" + text->substr(0, text->size() - 1);
            }
        }
        if (display.empty()) return false;
        ::setenv("DISPLAY", display.c_str(), 1);
        m_openbox = Spawn({"sh", "-c", "exec openbox --sm-disable > /dev/null 2>&1"});
        const std::string managed =
            "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'";
        // A loaded machine can take long to start it.
        for (int tries = 0; tries < 600; ++tries) {
            if (std::system(managed.c_str()) == 0) return true;
            if (Exited(m_openbox) || Exited(m_xvfb)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // True once `pid` has ended (and reaps it).
    static bool Exited(pid_t& pid) {
        if (pid <= 0) return true;
        if (waitpid(pid, nullptr, WNOHANG) != pid) return false;
        pid = 0;
        return true;
    }
    void StopProcesses() {
        Stop(m_openbox);
        Stop(m_xvfb);
        m_openbox = 0;
        m_xvfb = 0;
    }

    std::filesystem::path m_folder;
    std::string m_oldDisplay;
    std::string m_oldBus;
    pid_t m_xvfb = 0;
    pid_t m_openbox = 0;
    bool m_managed = false;
};

void FillRect(kiv::Bitmap& bitmap, int left, int top, int width, int height, std::uint32_t color) {
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) bitmap.SetPixel(x, y, color);
    }
}

TEST(ShapedWindowOnX, APartNewlyInTheShapeIsShown) {
    for (const char* tool : {"Xvfb", "openbox", "xprop", "import"}) {
        if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    ManagedXServer server;
    ASSERT_TRUE(server.Ready()) << "Xvfb with openbox did not start";
    kiv::EventLoop loop;
    std::unique_ptr<kiv::SdlWindows> windows = kiv::SdlWindows::Create();
    ASSERT_NE(windows, nullptr);

    constexpr int kLeft = 100;
    constexpr int kTop = 100;
    const std::uint32_t red = kiv::RgbColor(255, 0, 0);
    const std::uint32_t blue = kiv::RgbColor(0, 0, 255);
    {
        std::unique_ptr<kiv::Window> window =
            windows->Open(kiv::WindowOptions{"Shaped", 200, 200, kiv::kKeyColor});
        ASSERT_NE(window, nullptr);
        // A body, then the same body with a hand raised beside it.
        kiv::Bitmap body(200, 200, kiv::kKeyColor);
        FillRect(body, 20, 20, 80, 160, red);
        kiv::Bitmap waving = body;
        FillRect(waving, 130, 20, 50, 40, blue);

        window->Move(kLeft, kTop);
        window->Present(body);
        window->Show();
        ASSERT_TRUE(WaitFor(loop, [&] {
            return server.ScreenPixel(kLeft + 60, kTop + 100) == red;
        })) << "the body never showed";
        // The manager is slower than the window here every time, not only now and then.
        server.PauseManager();
        window->Present(waving);
        loop.DoEvents();
        server.ResumeManager();
        EXPECT_TRUE(WaitFor(loop, [&] {
            return server.ScreenPixel(kLeft + 155, kTop + 40) == blue;
        })) << "the raised hand was never drawn";
        EXPECT_EQ(server.ScreenPixel(kLeft + 60, kTop + 100), red);
    }
    windows.reset();
}

}  // namespace
