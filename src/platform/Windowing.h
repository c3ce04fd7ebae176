#pragma once
// The small windows of the start-up (character, prompt, dialogs, loading window): borderless
// windows that show a bitmap the program draws, optionally shaped by a key colour, plus the
// desktop services those windows use (beep, opening a web page or a mail). The desktop back
// end uses SDL (SdlWindows); the default, used by headless runs and tests, keeps each
// window's state and last picture in memory and only records beeps and opened addresses.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bitmap.h"

namespace kiv {

struct WindowOptions {
    std::string title;
    int width = 0;
    int height = 0;
    // Pixels of this colour are see-through (the character window); nothing: rectangular.
    std::optional<std::uint32_t> colorKey;
};

class Window {
public:
    virtual ~Window() = default;
    // The id input events carry for this window (never 0).
    virtual std::uint32_t Id() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
    // To the task bar / dock; Show restores it.
    virtual void Minimize() = 0;
    virtual bool IsMinimized() const = 0;
    // The top-left corner on the desktop.
    virtual void Move(int x, int y) = 0;
    virtual int X() const = 0;
    virtual int Y() const = 0;
    virtual void Resize(int width, int height) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Fully opaque at 255.
    virtual void SetOpacity(int alpha) = 0;
    // Shows `picture` as the window's content (its top-left corner at the window's); a
    // shaped window takes its shape from the picture's key-coloured pixels.
    virtual void Present(const Bitmap& picture) = 0;
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // A new hidden, borderless window, in the task bar while shown unless it is see-through
    // (a colour key: the character); nullptr when the system cannot make one.
    virtual std::unique_ptr<Window> Open(const WindowOptions& options) = 0;
    // The usable desktop size in pixels.
    virtual int DesktopWidth() const = 0;
    virtual int DesktopHeight() const = 0;
    // The system's alert sound.
    virtual void Beep() = 0;
    // Opens a web page ("https://…") or a new mail ("mailto:…") with the user's programs,
    // without waiting for them.
    virtual void OpenUrl(std::string_view url) = 0;
};

// A window with no display: its state, and the last picture it was given.
class HeadlessWindow : public Window {
public:
    HeadlessWindow(std::uint32_t id, const WindowOptions& options);

    std::uint32_t Id() const override { return m_id; }
    void Show() override {
        m_shown = true;
        m_minimized = false;
    }
    void Hide() override { m_shown = false; }
    bool IsShown() const override { return m_shown; }
    void Minimize() override { m_minimized = true; }
    bool IsMinimized() const override { return m_minimized; }
    void Move(int x, int y) override {
        m_x = x;
        m_y = y;
    }
    int X() const override { return m_x; }
    int Y() const override { return m_y; }
    void Resize(int width, int height) override;
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    void SetOpacity(int alpha) override { m_opacity = alpha; }
    void Present(const Bitmap& picture) override;

    int Opacity() const { return m_opacity; }
    const std::optional<std::uint32_t>& ColorKey() const { return m_colorKey; }
    // The last picture presented; empty before the first.
    const Bitmap& Presented() const { return m_presented; }
    int PresentCount() const { return m_presentCount; }

private:
    std::uint32_t m_id;
    std::optional<std::uint32_t> m_colorKey;
    int m_x = 0;
    int m_y = 0;
    int m_width;
    int m_height;
    int m_opacity = 255;
    bool m_shown = false;
    bool m_minimized = false;
    Bitmap m_presented;
    int m_presentCount = 0;
};

// The window system of headless runs and tests: windows in memory, a 1024 × 768 desktop,
// beeps counted and addresses recorded but never opened.
class HeadlessWindows : public WindowSystem {
public:
    std::unique_ptr<Window> Open(const WindowOptions& options) override;
    int DesktopWidth() const override { return 1024; }
    int DesktopHeight() const override { return 768; }
    void Beep() override { ++m_beeps; }
    void OpenUrl(std::string_view url) override { m_urls.emplace_back(url); }

    int Beeps() const { return m_beeps; }
    const std::vector<std::string>& OpenedUrls() const { return m_urls; }
    // The window with that id among those this system opened and that still exist.
    HeadlessWindow* Find(std::uint32_t id) const;

private:
    struct Registry;
    std::uint32_t m_nextId = 1;
    int m_beeps = 0;
    std::vector<std::string> m_urls;
    std::shared_ptr<Registry> m_registry;
};

// The window system in use; the installer keeps ownership, nullptr restores the default
// headless one.
WindowSystem& Windows();
void InstallWindows(WindowSystem* system);

}  // namespace kiv
