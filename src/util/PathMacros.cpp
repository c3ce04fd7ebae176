#include "util/PathMacros.h"

#include <algorithm>

#include "core/Globals.h"
#include "util/StringFunctions.h"
#include "util/TextCompare.h"

namespace {

constexpr std::string_view kCurrent = "<CurrentDirectory>";
constexpr std::string_view kPrevious = "<PreviousDirectory>";
constexpr std::string_view kGlobal = "<GlobalDirectory>";
constexpr std::string_view kRootObjectName = "<RootObjectName>";
constexpr std::string_view kGlobalFolder = "\\Info\\GlobalReferences\\";

// Paths may be written with either separator; both split a path alike.
int LastSeparator(std::string_view path) {
    return std::max(SF_InstrRev(path, "\\"), SF_InstrRev(path, "/"));
}

// The macro with the separator that follows it in `name` (a backslash or "/"), as it is
// to be cut out; "" when the name has neither.
std::string MacroIn(std::string_view name, std::string_view macro) {
    for (std::string_view separator : {"\\", "/"}) {
        std::string text = std::string(macro) + std::string(separator);
        if (kiv::ContainsNoCase(name, text)) return text;
    }
    return "";
}

// The folder above `folder` ('\Info\screens\hall\' -> '\Info\screens\'); "" at the top.
std::string ParentFolder(std::string_view folder) {
    if (folder.empty()) return "";
    int k = LastSeparator(folder.substr(0, folder.size() - 1));
    return k > 0 ? std::string(folder.substr(0, static_cast<std::size_t>(k))) : "";
}

// The folder stage both expanders share; only the first macro that occurs is expanded.
std::string ExpandFolderMacro(std::string_view folder, std::string_view name) {
    if (std::string macro = MacroIn(name, kCurrent); !macro.empty()) {
        return std::string(folder) + SF_remove(name, macro);
    }
    if (std::string macro = MacroIn(name, kPrevious); !macro.empty()) {
        return ParentFolder(folder) + SF_remove(name, macro);
    }
    if (std::string macro = MacroIn(name, kGlobal); !macro.empty()) {
        return std::string(kGlobalFolder) + SF_remove(name, macro);
    }
    return std::string(name);
}

}  // namespace

std::string FileDirectory(std::string_view path) {
    std::string relative = SF_remove(path, g_strAppPath);
    int k = LastSeparator(relative);
    return relative.substr(0, static_cast<std::size_t>(k));
}

std::string ExpandPathMacros(std::string_view folder, std::string_view name) {
    return ExpandFolderMacro(folder, name);
}

std::string RootObjectNameOf(std::string_view objectName) {
    return SF_remove(SF_remove(SF_remove(objectName, "tool"), "cursor"), "object");
}

std::string ExpandObjectPathMacros(std::string_view currentDirectory, std::string_view objectName,
                                   std::string_view objectType, std::string_view fileName) {
    std::string path = ExpandFolderMacro(currentDirectory, fileName);
    // The name stage tests the name as given, so a macro the folder stage cut out still
    // chooses the rule.
    if (std::string macro = MacroIn(fileName, kRootObjectName); !macro.empty()) {
        return SF_replace(path, macro, RootObjectNameOf(objectName) + macro.back());
    }
    if (kiv::ContainsNoCase(fileName, "<ObjectName>")) {
        return SF_replace(path, "<ObjectName>", objectName);
    }
    if (kiv::ContainsNoCase(fileName, "<ObjectType>")) {
        return SF_replace(path, "<ObjectType>", objectType);
    }
    return path;
}
