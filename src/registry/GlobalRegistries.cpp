/*
 * Loads four name-keyed registries (sound states, scripts, pictures and game objects) from list
 * files in the program folder's "\Info\" folder and answers lookups into them. Each loader creates
 * its registry on first use, reads a fixed group of lines per entry, builds the entry and hands it
 * to AddEntry, which logs and skips a nameless entry or a repeated name. Lookups go through
 * FindIn, which gives nullptr while a registry pointer is empty. A callback stored by
 * SetRegisterTick runs after each sound, picture and object line is handled, but not after
 * scripts. Game objects come from the object factory, which may load nested objects of its own.
 */
#include "registry/GlobalRegistries.h"

#include <optional>

#include "engine/IGameObject.h"
#include "engine/ScriptFiles.h"
#include "engine/ScriptState.h"
#include "engine/SoundState.h"
#include "gfx/Graphics.h"
#include "platform/Bitmap.h"
#include "platform/ProgramFolder.h"
#include "registry/ObjectFactory.h"
#include "util/DataFiles.h"
#include "util/StringFunctions.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

namespace {

// Returns a copy of the stored shared pointer, so the caller shares ownership of the entry; an
// empty registry pointer gives nullptr instead of being dereferenced.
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
    // While g_bReleasingGlobals is set, the answer is false without looking into the registry at
    // all.
    if (g_bReleasingGlobals) return false;
    return FindGlobalObject(name) != nullptr;
}

std::string BaseToolName(std::string_view name) {
    return SF_remove(SF_remove(name, "tool"), "cursor");
}

namespace {

// A function-local static exists on first call, so SetRegisterTick works whenever it runs; the
// callback stays empty until it is set.
std::function<void()>& Tick() {
    static std::function<void()> tick;
    return tick;
}

void RegisterTick() {
    // An empty std::function would throw std::bad_function_call if called, so an unset callback is
    // skipped.
    if (Tick()) Tick()();
}

// A path line of a list file: its macros expanded against its own folder, the program
// folder in front.
std::string ListPath(const std::string& line) {
    return g_strAppPath + ExpandPathMacros(FileDirectory(line), line);
}

// For "globalpictures.txt" this gives g_strAppPath followed by "\Info\globalpictures.txt".
std::string ListFile(const char* name) { return g_strAppPath + "\\Info\\" + name; }

template <class T>
void AddEntry(kiv::KeyedList<std::shared_ptr<T>>& list, const std::string& name,
              std::shared_ptr<T> entry, const char* listFile) {
    if (name.empty()) {
        LogEvent(std::string(listFile) + ": an entry without a name is skipped", 10, "General");
    } else if (!list.Add(name, std::move(entry))) {
        LogEvent(std::string(listFile) + ": a second entry named '" + name +
                     "' is skipped; the first is kept",
                 10, "General");
    }
}

template <class T>
kiv::KeyedList<std::shared_ptr<T>>& Created(
    std::unique_ptr<kiv::KeyedList<std::shared_ptr<T>>>& list) {
    // Creating on demand lets a loader run first; a second call keeps the existing list and adds
    // to it.
    if (!list) list = std::make_unique<kiv::KeyedList<std::shared_ptr<T>>>();
    return *list;
}

}  // namespace

// Passing an empty function switches ticking off again.
void SetRegisterTick(std::function<void()> tick) { Tick() = std::move(tick); }

void LoadGlobalSoundStates() {
    auto& registry = Created(g_cGlobalSoundStates);
    TextStream file = OpenTextStream(ListFile("globalsoundstates.txt"), ForReading, false);
    while (!file.AtEndOfStream()) {
        std::string name = file.ReadLine();
        // A blank line read as the very last line ends the loop; a blank name anywhere else still
        // builds an entry, which AddEntry then logs and skips.
        if (name.empty() && file.AtEndOfStream()) break;  // a blank last line
        auto sound = std::make_shared<SoundState>();
        sound->SetName(name);
        sound->Initialize(ListPath(file.ReadLine()), true);
        sound->SetLoopState(file.ReadLine());
        // Each sound takes four lines (name, path, loop state, one unused line); reading the
        // fourth keeps the next name aligned.
        file.ReadLine();
        AddEntry(registry, name, std::move(sound), "globalsoundstates.txt");
        // Runs whether or not AddEntry kept the entry, so the count of ticks matches the groups
        // read.
        RegisterTick();
    }
}

void LoadGlobalScripts() {
    auto& registry = Created(g_cGlobalScriptStates);
    TextStream file = OpenTextStream(ListFile("globalscriptstates.txt"), ForReading, false);
    while (!file.AtEndOfStream()) {
        std::string name = file.ReadLine();
        if (name.empty() && file.AtEndOfStream()) break;
        std::string path = ListPath(file.ReadLine());
        // Script groups are three lines: name, path and one unused line.
        file.ReadLine();
        auto script = std::make_shared<ScriptState>();
        script->SetName(name);
        // The source is stored relative to the program folder by cutting g_strAppPath out of the
        // full path.
        script->SetSource(SF_remove(path, g_strAppPath));
        // Paths met while reading the script are expanded as ListPath expands list lines, against
        // their own folder, but without the program folder in front.
        PathExpander expand = [](std::string_view line) {
            return ExpandPathMacros(FileDirectory(line), line);
        };
        std::vector<kiv::LineOrigin> origins;
        const ScriptLines lines = ReadScriptLines(path, expand, true, &origins);
        script->SetLineOrigins(std::move(origins));
        script->Parse(lines);
        AddEntry(registry, name, std::move(script), "globalscriptstates.txt");
    }
}

void LoadGlobalPictures() {
    auto& registry = Created(g_cGlobalPictures);
    TextStream file = OpenTextStream(ListFile("globalpictures.txt"), ForReading, false);
    while (!file.AtEndOfStream()) {
        std::string name = file.ReadLine();
        if (name.empty() && file.AtEndOfStream()) break;
        std::string path = ListPath(file.ReadLine());
        file.ReadLine();
        auto picture = std::make_shared<PictureReference>();
        picture->m_strName = name;
        int width = 0;
        int height = 0;
        picture->m_ptrPicture = LoadTexture(path, kPictureColorKey, width, height);
        if (!picture->m_ptrPicture) {
            // Without a device there is no texture, but the size is still worth knowing.
            std::optional<std::string> bytes = kiv::Folder().ReadAll(path);
            // When the file is missing or does not decode, width and height stay 0.
            if (std::optional<kiv::Bitmap> bitmap =
                    bytes ? kiv::DecodeGamePicture(*bytes) : std::nullopt) {
                width = bitmap->Width();
                height = bitmap->Height();
            }
        }
        picture->m_nWidth = static_cast<std::int16_t>(width);
        picture->m_nHeight = static_cast<std::int16_t>(height);
        AddEntry(registry, name, std::move(picture), "globalpictures.txt");
        RegisterTick();
    }
}

void LoadGlobalGameObjects(kiv::Bitmap* drawingSurface, IMessageTarget* parent) {
    auto& registry = Created(g_cGlobalObjects);
    TextStream file = OpenTextStream(ListFile("globalgameobjects.txt"), ForReading, false);
    while (!file.AtEndOfStream()) {
        std::string line = file.ReadLine();
        // Object lists are one header path per line, relative to the program folder; blank lines
        // are skipped anywhere, not just at the end.
        if (line.empty()) continue;
        std::shared_ptr<IGameObject> object =
            CreateGameObject(g_strAppPath + line, drawingSurface, parent);
        // The factory also gives nullptr for a header loop, a short header or a file that cannot
        // be opened.
        if (!object) continue;  // already logged by the factory
        // The registry name comes from the loaded object itself, not from the list line.
        AddEntry(registry, object->ObjectName(), object, "globalgameobjects.txt");
        RegisterTick();
    }
}

std::vector<std::string> ListGlobalTools() {
    std::vector<std::string> tools;
    if (!g_cGlobalObjects) return tools;
    for (const auto& entry : *g_cGlobalObjects) {
        // The type is compared ignoring case, and tools come out in the order the registry
        // iterates them.
        if (kiv::EqualsNoCase(entry.item->ObjectType(), "tool")) {
            tools.push_back(BaseToolName(entry.item->ObjectName()));
        }
    }
    return tools;
}
