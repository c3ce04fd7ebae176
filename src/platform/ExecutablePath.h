#pragma once
// Where the running program lies, and the data folder an installed copy reads: the game is
// installed like other Linux games, the program in <prefix>/bin and its data in
// <prefix>/share/kivdoctor, so a copy finds its data wherever the prefix is.

#include <functional>
#include <string>
#include <string_view>

namespace kiv {

// The running program's file with every link resolved (/proc/self/exe); empty when it
// cannot be read.
std::string ExecutablePath();

// `<executable's folder>/../share/kivdoctor` (normalised) when `isFolder` says it exists,
// else `fallback`. `executable` must be absolute and free of links, as ExecutablePath()
// gives it; anything else yields `fallback`.
std::string ChooseDataRoot(std::string_view executable,
                           const std::function<bool(const std::string&)>& isFolder,
                           std::string fallback);

// The data folder a run uses when none is given: the installed one beside the program, else
// the sample game of the source tree the program was built from.
std::string DefaultDataRoot();

}  // namespace kiv
