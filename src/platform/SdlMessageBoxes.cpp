/*
 * Shows a modal SDL message box for the MessageBoxService and maps the pressed button back to a
 * MessageAnswer; it also switches the system cursor. Show builds one or two buttons whose SDL ids
 * are the MessageAnswer values themselves, so the id SDL reports casts straight back. Return picks
 * the first button and Escape the last.
 */
#include "platform/SdlMessageBoxes.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace kiv {

MessageAnswer SdlMessageBoxes::Show(std::string_view text, std::string_view title,
                                    MessageButtons buttons) {
    // Owned copies are needed because a string_view need not end in a null character, and SDL
    // takes C strings.
    const std::string message(text);
    const std::string caption(title);
    std::vector<SDL_MessageBoxButtonData> choices;
    switch (buttons) {
        case MessageButtons::Ok:
            choices = {
                {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                 static_cast<int>(MessageAnswer::Ok), "OK"}};
            break;
        case MessageButtons::OkCancel:
            choices = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT,
                        static_cast<int>(MessageAnswer::Ok), "OK"},
                       {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                        static_cast<int>(MessageAnswer::Cancel), "Cancel"}};
            break;
        case MessageButtons::YesNo:
            choices = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT,
                        static_cast<int>(MessageAnswer::Yes), "Yes"},
                       {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                        static_cast<int>(MessageAnswer::No), "No"}};
            break;
    }
    // In front of the focused program window, if there is one.
    SDL_MessageBoxData data{
        SDL_MESSAGEBOX_INFORMATION,       SDL_GetKeyboardFocus(), caption.c_str(), message.c_str(),
        static_cast<int>(choices.size()), choices.data(),         nullptr};
    // If SDL sets no button id, pressed keeps -1, and the check below treats that like a failure.
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0) {
        // No way to show it (no display): the first button, as a headless run answers.
        return static_cast<MessageAnswer>(choices.front().buttonid);
    }
    // The id is the MessageAnswer value set when the button was built, e.g. Cancel's in the
    // OkCancel case.
    return static_cast<MessageAnswer>(pressed);
}

void ShowSystemCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace kiv
