#pragma once
// Data files name other files with program-folder paths ("\Info\screens\hall\hall.txt")
// that may begin with a path macro. Macro texts match ignoring letter case. "/" separates
// folders as a backslash does, also after a macro ("<CurrentDirectory>/a.txt").
//   <CurrentDirectory>\   the folder of the file being read
//   <PreviousDirectory>\  its parent folder
//   <GlobalDirectory>\    \Info\GlobalReferences\ (the shared folder)
//   <RootObjectName>\     the reading object's root name + "\"   (object readers only)
//   <ObjectName>          the reading object's name               (object readers only)
//   <ObjectType>          the reading object's type keyword       (object readers only)

#include <string>
#include <string_view>

// The folder part of a path, relative to the program folder, ending in its last separator
// (a backslash or "/"); "" when the path has none.
std::string FileDirectory(std::string_view path);

// The expander of the global readers (object factory, registries): the first folder macro
// found is cut out and its folder put in front; a name without one comes back unchanged.
std::string ExpandPathMacros(std::string_view folder, std::string_view name);

// An object's root name: its name without the first "tool", then "cursor", then "object"
// ('thermometertool' -> 'thermometer').
std::string RootObjectNameOf(std::string_view objectName);

// The expander of an object's own readers: a folder macro as above (relative to the
// object's folder), then one name macro.
std::string ExpandObjectPathMacros(std::string_view currentDirectory, std::string_view objectName,
                                   std::string_view objectType, std::string_view fileName);
