/*
 * Gives headless runs and tests a window system kept entirely in memory, and holds the
 * process-wide window system selection. HeadlessWindows hands out windows with ids counted up from
 * 1 and registers each one in a map shared with it. A window removes itself from that map when it
 * is destroyed, so Find sees only live windows. The windows hold only a weak reference to the map,
 * so they stay usable after the system itself is gone.
 */
#include "platform/Windowing.h"

#include <algorithm>
#include <map>

namespace kiv {

HeadlessWindow::HeadlessWindow(std::uint32_t id, const WindowOptions& options)
    : m_id(id),
      m_colorKey(options.colorKey),
      m_width(std::max(0, options.width)),
      m_height(std::max(0, options.height)) {}

void HeadlessWindow::Resize(int width, int height) {
    m_width = std::max(0, width);
    m_height = std::max(0, height);
}

void HeadlessWindow::Present(const Bitmap& picture) {
    // Like a real window, it shows only what fits inside it.
    m_presented = Bitmap(m_width, m_height);
    m_presented.Copy(0, 0, m_width, m_height, picture, 0, 0);
    ++m_presentCount;
}

struct HeadlessWindows::Registry {
    std::map<std::uint32_t, HeadlessWindow*> windows;
};

namespace {

// Leaves its system's registry when it goes, so Find never returns a dead window.
class RegisteredWindow : public HeadlessWindow {
public:
    // The weak pointer tracks the map's owner, and `windows` points into that map. Registration
    // happens on construction.
    RegisteredWindow(std::uint32_t id, const WindowOptions& options, std::weak_ptr<void> registry,
                     std::map<std::uint32_t, HeadlessWindow*>* windows)
        : HeadlessWindow(id, options), m_registry(std::move(registry)), m_windows(windows) {
        (*m_windows)[id] = this;
    }
    ~RegisteredWindow() override {
        // If the system is gone, the map has been freed, so it is left alone.
        if (!m_registry.expired()) m_windows->erase(Id());
    }

private:
    std::weak_ptr<void> m_registry;
    std::map<std::uint32_t, HeadlessWindow*>* m_windows;
};

}  // namespace

std::unique_ptr<Window> HeadlessWindows::Open(const WindowOptions& options) {
    // The registry is made on the first Open, so Find returns nullptr before any window exists.
    if (!m_registry) m_registry = std::make_shared<Registry>();
    // Ids start at 1 and only grow, so none is 0.
    return std::make_unique<RegisteredWindow>(m_nextId++, options, m_registry,
                                              &m_registry->windows);
}

HeadlessWindow* HeadlessWindows::Find(std::uint32_t id) const {
    if (!m_registry) return nullptr;
    auto found = m_registry->windows.find(id);
    return found == m_registry->windows.end() ? nullptr : found->second;
}

namespace {

WindowSystem* g_installed = nullptr;

}  // namespace

WindowSystem& Windows() {
    static HeadlessWindows fallback;
    // The fallback is built on first use and serves whenever nothing is installed.
    return g_installed != nullptr ? *g_installed : fallback;
}

void InstallWindows(WindowSystem* system) { g_installed = system; }

}  // namespace kiv
