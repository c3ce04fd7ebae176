#pragma once
// Message boxes. The window back end shows real ones; the default service, used by headless
// runs and tests, records each message, prints it to standard error and answers at once
// with the first button, so nothing ever blocks without a display.

#include <string>
#include <string_view>
#include <vector>

namespace kiv {

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows the message and returns the button chosen.
    virtual MessageAnswer Show(std::string_view text, std::string_view title,
                               MessageButtons buttons) = 0;
};

class RecordingMessageBoxes : public MessageBoxService {
public:
    struct Shown {
        std::string text;
        std::string title;
        MessageButtons buttons;
    };

    explicit RecordingMessageBoxes(bool printToStderr = true) : m_print(printToStderr) {}
    MessageAnswer Show(std::string_view text, std::string_view title,
                       MessageButtons buttons) override;

    const std::vector<Shown>& Messages() const { return m_shown; }
    void Clear() { m_shown.clear(); }

private:
    bool m_print;
    std::vector<Shown> m_shown;
};

// The service in use; the installer keeps ownership, nullptr restores the default.
MessageBoxService& MessageBoxes();
void InstallMessageBoxes(MessageBoxService* service);

inline MessageAnswer ShowMessage(std::string_view text, std::string_view title,
                                 MessageButtons buttons = MessageButtons::Ok) {
    return MessageBoxes().Show(text, title, buttons);
}

}  // namespace kiv
