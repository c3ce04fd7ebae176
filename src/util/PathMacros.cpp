#include "util/PathMacros.h"

#include "core/Globals.h"
#include "util/StringFunctions.h"
#include "util/TextCompare.h"

namespace {

constexpr std::string_view kCurrent = "<CurrentDirectory>\\";
constexpr std::string_view kPrevious = "<PreviousDirectory>\\";
constexpr std::string_view kGlobal = "<GlobalDirectory>\\";
constexpr std::string_view kGlobalFolder = "\\Info\\GlobalReferences\\";

// The folder above `folder` ('\Info\screens\hall\' -> '\Info\screens\'); "" at the top.
std::string ParentFolder(std::string_view folder) {
    if (folder.empty()) return "";
    std::string_view trimmed = folder.substr(0, folder.size() - 1);
    int k = SF_InstrRev(trimmed, "\\");
    return k > 0 ? std::string(folder.substr(0, static_cast<std::size_t>(k))) : "";
}

// The folder stage both expanders share; only the first macro that occurs is expanded.
std::string ExpandFolderMacro(std::string_view folder, std::string_view name) {
    if (kiv::ContainsNoCase(name, kCurrent)) return std::string(folder) + SF_remove(name, kCurrent);
    if (kiv::ContainsNoCase(name, kPrevious)) {
        return ParentFolder(folder) + SF_remove(name, kPrevious);
    }
    if (kiv::ContainsNoCase(name, kGlobal)) {
        return std::string(kGlobalFolder) + SF_remove(name, kGlobal);
    }
    return std::string(name);
}

}  // namespace

std::string FileDirectory(std::string_view path) {
    std::string relative = SF_remove(path, g_strAppPath);
    int k = SF_InstrRev(relative, "\\");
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
    if (kiv::ContainsNoCase(fileName, "<RootObjectName>\\")) {
        return SF_replace(path, "<RootObjectName>\\", RootObjectNameOf(objectName) + "\\");
    }
    if (kiv::ContainsNoCase(fileName, "<ObjectName>")) {
        return SF_replace(path, "<ObjectName>", objectName);
    }
    if (kiv::ContainsNoCase(fileName, "<ObjectType>")) {
        return SF_replace(path, "<ObjectType>", objectType);
    }
    return path;
}
