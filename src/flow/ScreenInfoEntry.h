#pragma once
// One line of the screen list: where a screen's header file is and the name it declares.

#include <string>

struct ScreenInfoEntry {
    // The header file's path below the program folder, exactly as the list writes it.
    std::string m_strScreenFilePath;
    // The screen's name, line 2 of its header file.
    std::string m_strScreenName;
};
