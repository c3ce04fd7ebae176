#pragma once
// The difficulty frames of the options and age-group dialogs: optEasy, optMedium and optHard
// stand for "Easy", "Normal" and "Hard".

#include <string>
#include <string_view>

#include "util/TextCompare.h"

namespace kiv {

// The option for a difficulty, in any letter case; "optMedium" for anything else.
inline std::string DifficultyOption(std::string_view difficulty) {
    if (EqualsNoCase(difficulty, "Easy")) return "optEasy";
    if (EqualsNoCase(difficulty, "Hard")) return "optHard";
    return "optMedium";
}

// The difficulty an option stands for; "Normal" for optMedium or no option.
inline std::string DifficultyOfOption(std::string_view option) {
    if (option == "optEasy") return "Easy";
    if (option == "optHard") return "Hard";
    return "Normal";
}

}  // namespace kiv
