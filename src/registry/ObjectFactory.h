#pragma once
// Builds a game object from its nine-line header file: the type keyword chooses the kind,
// then the object loads itself. The one place where type keywords become classes.

#include <memory>
#include <string>
#include <vector>

#include "engine/IGameObject.h"

// `headerPath` is a full path (g_strAppPath in front). `parent` holds the new object (an
// object, the logic layer, or nullptr). Nullptr for a keyword no kind is built for (logged
// as "Could not identify the object" with the keyword); callers skip the object then.
std::shared_ptr<IGameObject> CreateGameObject(const std::string& headerPath,
                                              kiv::Bitmap* drawingSurface, IMessageTarget* parent);

// A new, unloaded object of the kind a type keyword names; nullptr when none is.
std::shared_ptr<IGameObject> CreateObjectOfType(const std::string& typeKeyword);

// Every type keyword the factory builds a kind for, in its table order.
std::vector<std::string> ObjectTypeKeywords();
