#include "registry/GlobalRegistries.h"

#include "util/StringFunctions.h"

namespace {

template <class T>
std::shared_ptr<T> FindIn(const std::unique_ptr<kiv::KeyedList<std::shared_ptr<T>>>& list,
                          std::string_view name) {
    if (!list) return nullptr;
    const std::shared_ptr<T>* found = list->Find(name);
    return found != nullptr ? *found : nullptr;
}

}  // namespace

std::shared_ptr<IGameObject> FindGlobalObject(std::string_view name) {
    return FindIn(g_cGlobalObjects, name);
}

std::shared_ptr<SoundState> FindGlobalSoundState(std::string_view name) {
    return FindIn(g_cGlobalSoundStates, name);
}

std::shared_ptr<ScriptState> FindGlobalScriptState(std::string_view name) {
    return FindIn(g_cGlobalScriptStates, name);
}

std::shared_ptr<PictureReference> FindGlobalPicture(std::string_view name) {
    return FindIn(g_cGlobalPictures, name);
}

bool IsGlobalObject(std::string_view name) {
    if (g_bReleasingGlobals) return false;
    return FindGlobalObject(name) != nullptr;
}

std::string BaseToolName(std::string_view name) {
    return SF_remove(SF_remove(name, "tool"), "cursor");
}
