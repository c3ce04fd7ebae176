#include "platform/SdlWindows.h"

#include <SDL.h>
#include <SDL_shape.h>

#include <algorithm>
#include <string>

#include "platform/AudioServices.h"
#include "platform/Diagnostics.h"
#include "platform/DisplayWatch.h"

namespace kiv {

namespace {

std::string SdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

// Every start-up window is hidden until shown and has no border. Only the see-through
// character window stays out of the task bar: the others have a minimise button, and a
// minimised window with no task-bar entry could not be brought back on most desktops.
Uint32 WindowFlags(bool seeThrough) {
    return SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | (seeThrough ? SDL_WINDOW_SKIP_TASKBAR : 0);
}

class SdlWindow : public Window {
public:
    SdlWindow(SDL_Window* window, const WindowOptions& options, bool shaped)
        : m_window(window),
          m_title(options.title),
          m_colorKey(options.colorKey),
          m_shaped(shaped),
          m_width(options.width),
          m_height(options.height) {
        SDL_AddEventWatch(&SdlWindow::WatchExposed, this);
    }
    ~SdlWindow() override {
        SDL_DelEventWatch(&SdlWindow::WatchExposed, this);
        if (!DisplayLost()) SDL_DestroyWindow(m_window);
    }
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    std::uint32_t Id() const override { return SDL_GetWindowID(m_window); }

    void Show() override {
        m_wantShown = true;
        // SDL waits for a lost server's answer to a show or hide for ever.
        if (DisplayLost()) return;
        // A shaped window appears once it has a shape, or it would show as a rectangle.
        if (m_shaped && !m_hasShape) return;
        SDL_ShowWindow(m_window);
        if (IsMinimized()) SDL_RestoreWindow(m_window);
        // Some X servers place a window only once it is mapped.
        SDL_SetWindowPosition(m_window, m_x, m_y);
        // A picture presented while the window was hidden never reached the screen (the
        // server keeps no contents for an unmapped window); the window surface still holds
        // it, so it is pushed again now.
        if (m_presented) SDL_UpdateWindowSurface(m_window);
    }
    void Hide() override {
        m_wantShown = false;
        if (!DisplayLost()) SDL_HideWindow(m_window);
    }
    bool IsShown() const override { return m_wantShown; }
    void Minimize() override { SDL_MinimizeWindow(m_window); }
    bool IsMinimized() const override {
        return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0;
    }
    void Move(int x, int y) override {
        m_x = x;
        m_y = y;
        // A shaped window without a shape would forget the position: it is set after.
        if (!m_shaped || m_hasShape) SDL_SetWindowPosition(m_window, x, y);
    }
    int X() const override { return m_x; }
    int Y() const override { return m_y; }
    void Resize(int width, int height) override {
        width = std::max(1, width);
        height = std::max(1, height);
        if (width == m_width && height == m_height) return;
        if (!m_shaped) {
            m_width = width;
            m_height = height;
            SDL_SetWindowSize(m_window, m_width, m_height);
            m_presented = false;  // the window surface is made anew at the new size
            return;
        }
        // Resizing drops a window's shaper in SDL 2.26: a shaped window is made anew. When
        // that fails the old window and its size stay.
        SDL_Window* resized =
            SDL_CreateShapedWindow(m_title.c_str(), 0, 0, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), WindowFlags(true));
        if (resized == nullptr) {
            ReportOnce(SdlError("windows: cannot resize a shaped window"));
            return;
        }
        m_width = width;
        m_height = height;
        SDL_DestroyWindow(m_window);
        m_window = resized;
        m_hasShape = false;
        m_presented = false;
    }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    void SetOpacity(int alpha) override {
        // Not every desktop can; the window then stays opaque.
        SDL_SetWindowOpacity(m_window, static_cast<float>(std::clamp(alpha, 0, 255)) / 255.0f);
    }

    void Present(const Bitmap& picture) override {
        if (DisplayLost()) return;
        // The picture cut or padded to the window, in SDL's form of the bitmap's layout.
        Bitmap fitted(m_width, m_height, m_colorKey.value_or(0));
        fitted.Copy(0, 0, m_width, m_height, picture, 0, 0);
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(fitted.Pixels().data()), m_width, m_height, 32, m_width * 4,
            SDL_PIXELFORMAT_XBGR8888);
        if (source == nullptr) {
            ReportOnce(SdlError("windows: cannot wrap a picture"));
            return;
        }
        if (m_shaped) {
            const std::uint32_t key = *m_colorKey;
            SDL_WindowShapeMode mode;
            mode.mode = ShapeModeColorKey;
            mode.parameters.colorKey =
                SDL_Color{static_cast<Uint8>(key & 0xFF), static_cast<Uint8>((key >> 8) & 0xFF),
                          static_cast<Uint8>((key >> 16) & 0xFF), 255};
            if (SDL_SetWindowShape(m_window, source, &mode) != 0) {
                ReportOnce(SdlError("windows: cannot shape a window"));
            } else if (!m_hasShape) {
                m_hasShape = true;
                SDL_SetWindowPosition(m_window, m_x, m_y);
                if (m_wantShown) Show();
            }
        }
        SDL_Surface* surface = SDL_GetWindowSurface(m_window);
        if (surface == nullptr || SDL_BlitSurface(source, nullptr, surface, nullptr) != 0 ||
            SDL_UpdateWindowSurface(m_window) != 0) {
            ReportOnce(SdlError("windows: cannot draw a window"));
        } else {
            m_presented = true;
        }
        SDL_FreeSurface(source);
    }

private:
    // The X server keeps no contents for the parts of a window that were hidden: a part
    // uncovered, or taken into a shape that the window manager's frame follows only later
    // (the character's waving hand), shows nothing until it is drawn again. The window
    // surface still holds the last picture, so it is pushed again at once.
    static int WatchExposed(void* window, SDL_Event* event) {
        auto* self = static_cast<SdlWindow*>(window);
        if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED &&
            self->m_presented && event->window.windowID == SDL_GetWindowID(self->m_window)) {
            SDL_UpdateWindowSurface(self->m_window);
        }
        return 0;
    }

    void ReportOnce(const std::string& text) {
        if (!m_reported) ReportDiagnostic(text);
        m_reported = true;
    }

    SDL_Window* m_window;
    std::string m_title;
    std::optional<std::uint32_t> m_colorKey;
    bool m_shaped;
    bool m_hasShape = false;
    bool m_wantShown = false;
    bool m_presented = false;
    bool m_reported = false;
    int m_x = 0;
    int m_y = 0;
    int m_width;
    int m_height;
};

SDL_Rect UsableBounds() {
    SDL_Rect bounds{0, 0, 1024, 768};
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) bounds = SDL_Rect{0, 0, 1024, 768};
    return bounds;
}

}  // namespace

void AllowFocusClicks() {
    // SDL drops a press that comes within a few milliseconds of the window gaining focus,
    // which is every click-to-focus click: a child's first press on a window would do
    // nothing.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

std::unique_ptr<SdlWindows> SdlWindows::Create() {
    // A window surface drawn through a GPU renderer would recreate the window for OpenGL
    // and lose its shape; the plain X framebuffer keeps it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    AllowFocusClicks();
    WatchDisplay();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ReportDiagnostic(SdlError("windows: cannot start SDL video"));
        return nullptr;
    }
    return std::unique_ptr<SdlWindows>(new SdlWindows());
}

SdlWindows::~SdlWindows() {
    if (!DisplayLost()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Window> SdlWindows::Open(const WindowOptions& options) {
    const int width = std::max(1, options.width);
    const int height = std::max(1, options.height);
    const Uint32 flags = WindowFlags(options.colorKey.has_value());
    WindowOptions sized = options;
    sized.width = width;
    sized.height = height;
    if (options.colorKey) {
        SDL_Window* shaped =
            SDL_CreateShapedWindow(options.title.c_str(), 0, 0, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), flags);
        if (shaped != nullptr) {
            WatchDisplayOf(shaped);
            return std::make_unique<SdlWindow>(shaped, sized, true);
        }
        // Without shapes the character still shows, on its key-coloured rectangle.
        ReportDiagnostic(SdlError("windows: no shaped window, using a plain one"));
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window == nullptr) {
        ReportDiagnostic(SdlError("windows: cannot create the window " + options.title));
        return nullptr;
    }
    WatchDisplayOf(window);
    return std::make_unique<SdlWindow>(window, sized, false);
}

int SdlWindows::DesktopWidth() const { return UsableBounds().w; }

int SdlWindows::DesktopHeight() const { return UsableBounds().h; }

void SdlWindows::Beep() { Audio().Beep(); }

void SdlWindows::OpenUrl(std::string_view url) {
    if (!LaunchUrl(url)) ReportDiagnostic("windows: cannot open " + std::string(url));
}

bool IsOpenableUrl(std::string_view url) {
    const bool known =
        url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:");
    return known && std::none_of(url.begin(), url.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
           });
}

bool LaunchUrl(std::string_view url) {
    // SDL hands the address to the desktop's opener (xdg-open) without a shell.
    return IsOpenableUrl(url) && SDL_OpenURL(std::string(url).c_str()) == 0;
}

}  // namespace kiv
