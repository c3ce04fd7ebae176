/*
 * Holds the process-wide message box service: a plain pointer set by InstallMessageBoxes, falling
 * back to one static recording service that prints each message.
 */
#include "platform/MessageBox.h"

#include <cstdio>

namespace kiv {

MessageAnswer RecordingMessageBoxes::Show(std::string_view text, std::string_view title,
                                          MessageButtons buttons) {
    m_shown.push_back(Shown{std::string(text), std::string(title), buttons});
    if (m_print) {
        std::fprintf(stderr, "kivdoctor: message box \"%.*s\": %.*s\n",
                     static_cast<int>(title.size()), title.data(), static_cast<int>(text.size()),
                     text.data());
    }
    // Example: a YesNo box answers Yes, while Ok and OkCancel answer Ok, the first button of each.
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

namespace {

MessageBoxService* g_installed = nullptr;

}  // namespace

MessageBoxService& MessageBoxes() {
    static RecordingMessageBoxes fallback;
    return g_installed != nullptr ? *g_installed : fallback;
}

void InstallMessageBoxes(MessageBoxService* service) { g_installed = service; }

}  // namespace kiv
