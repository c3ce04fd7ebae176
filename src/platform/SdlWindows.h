#pragma once
// The desktop back end of the start-up windows: SDL windows drawn through their window
// surface (a shaped window keeps its shape only without an OpenGL renderer), beeps through
// the program's own audio, and web pages and mails opened with xdg-open.

#include <memory>
#include <string_view>

#include "platform/Windowing.h"

namespace kiv {

class SdlWindows : public WindowSystem {
public:
    // Starts SDL's video; nullptr, with a diagnostic, when it cannot.
    static std::unique_ptr<SdlWindows> Create();
    ~SdlWindows() override;
    SdlWindows(const SdlWindows&) = delete;
    SdlWindows& operator=(const SdlWindows&) = delete;

    std::unique_ptr<Window> Open(const WindowOptions& options) override;
    int DesktopWidth() const override;
    int DesktopHeight() const override;
    void Beep() override;
    void OpenUrl(std::string_view url) override;

private:
    SdlWindows() = default;
};

// Lets the click that gives a window the focus act as well (SDL drops it by default).
void AllowFocusClicks();

// True for the addresses OpenUrl hands on: "http://", "https://" and "mailto:" ones
// without control characters. Anything else (a local file, a command) is refused.
bool IsOpenableUrl(std::string_view url);

// Has the desktop's opener (xdg-open, through SDL) open the address, without a shell.
// False when the address is refused or the opener could not be started.
bool LaunchUrl(std::string_view url);

}  // namespace kiv
