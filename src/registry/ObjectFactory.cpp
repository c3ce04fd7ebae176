/*
 * Turns a nine-line header file into a loaded game object. A fixed table maps type keywords,
 * compared ignoring case, to constructor functions; CreateGameObject reads the header, picks the
 * kind, reads four numbers, expands the data and children paths against the header's folder and
 * lets the object load itself. While an object loads, a HeaderLoad guard keeps its header on the
 * g_headersInLoad stack, and a nested call for a header already on that stack is refused and
 * logged with the whole chain. The guard's lifetime pushes and pops in strict nesting order.
 */
#include "registry/ObjectFactory.h"

#include <functional>
#include <optional>
#include <vector>

#include "core/Globals.h"
#include "flow/PatientObjects.h"
#include "flow/QuestionObjects.h"
#include "flow/RoomObjects.h"
#include "minigames/FireScreenObjects.h"
#include "minigames/PlayAreaObjects.h"
#include "minigames/PuzzleObject.h"
#include "minigames/SpaceObjects.h"
#include "platform/ProgramFolder.h"
#include "util/DataFiles.h"
#include "util/Numbers.h"
#include "util/SourceLine.h"
#include "util/StringFunctions.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

namespace {

// Each instantiation is a plain function, so the table can hold it as a function pointer.
template <class Kind>
std::shared_ptr<IGameObject> Make() {
    return std::make_shared<Kind>();
}

struct KindEntry {
    const char* keyword;
    std::shared_ptr<IGameObject> (*make)();
};

// "playareasquare" and every keyword not listed build nothing.
const KindEntry kKinds[] = {
    {"hall", Make<ScreenObject>},
    {"overlay", Make<ScreenObject>},
    {"dialog", Make<ButtonObject>},
    {"button", Make<ButtonObject>},
    {"Invention", Make<ButtonObject>},
    {"key", Make<ButtonObject>},
    {"menu", Make<MenuObject>},
    {"tool", Make<ToolObject>},
    {"subgame", Make<SubgameObject>},
    {"doctor", Make<PatientObject>},
    {"patient", Make<PatientObject>},
    {"bodyview", Make<BodyViewObject>},
    {"piemenu", Make<PieMenuObject>},
    {"questionobject", Make<QuestionObject>},
    {"pointsystem", Make<PointSystemObject>},
    {"puzzle", Make<PuzzleObject>},
    {"playareabobbler", Make<PlayAreaObject_Bob>},
    {"playareablinker", Make<PlayAreaObject_Bkr>},
    {"playareashooter", Make<PlayAreaObject_Shtr>},
    {"planetobject", Make<PlanetObject>},
    {"starobject", Make<StarObject>},
    {"shootingStar", Make<shootingStar>},
    {"wormholeobject", Make<WormholeObject>},
    {"firescreen", Make<FireScreenObject>},
    {"CanvasObject", Make<CanvasObject>},
};

// The headers whose objects are being loaded now, outermost first: a children file that
// names one of them would load it inside itself for ever.
struct HeaderInLoad {
    // The normalised path, compared to find a loop; `header` is the path relative to the program
    // folder, used only in messages.
    std::string key;
    std::string header;
    // This header's children file, named in the message when a nested load is refused.
    std::string childrenFile;
};
// Only HeaderLoad pushes and pops this stack, so its order matches the nesting of CreateGameObject
// calls.
std::vector<HeaderInLoad> g_headersInLoad;

// One file however its path is spelled: letter case and either separator.
std::string HeaderKey(const std::string& path) {
    std::optional<std::vector<std::string>> parts = kiv::Folder().Components(path);
    // When Components gives nothing, the lower-cased path is the key, so spellings with different
    // separators no longer match.
    if (!parts) return kiv::ToLowerAscii(path);
    std::string key;
    // If Components gave "C:", "Game" and "Door.txt", the key would be "/c:/game/door.txt".
    for (const std::string& part : *parts) key += "/" + kiv::ToLowerAscii(part);
    return key;
}

std::string InProgramFolder(const std::string& path) { return SF_remove(path, g_strAppPath); }

class HeaderLoad {
public:
    // The constructor pushes and the destructor pops, so the entry leaves the stack however the
    // scope ends, including by an exception.
    HeaderLoad(std::string key, const std::string& header, const std::string& childrenFile) {
        g_headersInLoad.push_back({std::move(key), InProgramFolder(header), childrenFile});
    }
    ~HeaderLoad() { g_headersInLoad.pop_back(); }
    // A copy would pop the stack a second time.
    HeaderLoad(const HeaderLoad&) = delete;
    HeaderLoad& operator=(const HeaderLoad&) = delete;
};

}  // namespace

std::vector<std::string> ObjectTypeKeywords() {
    std::vector<std::string> keywords;
    for (const KindEntry& kind : kKinds) keywords.emplace_back(kind.keyword);
    return keywords;
}

std::shared_ptr<IGameObject> CreateObjectOfType(const std::string& typeKeyword) {
    for (const KindEntry& kind : kKinds) {
        // The first matching keyword wins; "Invention" or "CanvasObject" match in any letter case.
        if (kiv::EqualsNoCase(typeKeyword, kind.keyword)) return kind.make();
    }
    return nullptr;
}

std::shared_ptr<IGameObject> CreateGameObject(const std::string& headerPath,
                                              kiv::Bitmap* drawingSurface, IMessageTarget* parent) {
    const std::string key = HeaderKey(headerPath);
    // The loop check comes before the header is opened, so a cycle never reads the file again.
    for (const HeaderInLoad& loading : g_headersInLoad) {
        if (loading.key != key) continue;
        std::string chain;
        // Every header on the stack, outermost first, then the refused path: loading a.txt, then
        // b.txt, which names a.txt, gives "a.txt > b.txt > a.txt".
        for (const HeaderInLoad& outer : g_headersInLoad) chain += outer.header + " > ";
        // back() is the innermost header being loaded, whose children file named this path; a
        // match above means the stack is not empty.
        LogEvent("Warning: the children file " + g_headersInLoad.back().childrenFile + " names " +
                     InProgramFolder(headerPath) + ", which is being loaded around it (" + chain +
                     InProgramFolder(headerPath) +
                     "): a loop in the object tree; the line is skipped",
                 10, "General");
        return nullptr;
    }
    std::string folder = FileDirectory(headerPath);
    TextStream header = OpenTextStream(headerPath, ForReading, false);
    if (!header.IsOpen()) return nullptr;  // the missing file was already shown

    // Nine lines; an empty preferences line at the very end may be missing.
    std::string lines[9];
    int read = 0;
    while (read < 9 && !header.AtEndOfStream()) lines[read++] = header.ReadLine();
    header.Close();
    // With exactly eight lines, lines[8] stays an empty string and is passed on as the
    // preferences.
    if (read < 8) {
        // A door or button that silently vanishes strands the child: a warning --verify counts.
        LogEvent("Warning: the object header " + InProgramFolder(headerPath) + " has " +
                     std::to_string(read) +
                     " of its 9 lines, so the object is not built; give it all nine lines",
                 10, "General");
        return nullptr;
    }

    const std::string& type = lines[0];
    std::shared_ptr<IGameObject> object = CreateObjectOfType(type);
    if (!object) {
        LogEvent("Could not identify the object " + type + " (" + InProgramFolder(headerPath) +
                     " line 1): it is not a type keyword, so the object is left out; write one "
                     "of the types the authors' guide lists",
                 10, "General");
        return nullptr;
    }
    std::int16_t numbers[4] = {};  // depth, unused, width, height: lines 3 to 6
    {
        // The SourceLine scope covers the four reads, and MoveTo gives each one its file line, 3
        // to 6, since lines[2] is the third line of the file.
        const kiv::SourceLine at(headerPath, 0);
        for (int i = 0; i < 4; ++i) {
            kiv::SourceLine::MoveTo(i + 3);
            numbers[i] = kiv::ReadNumber(lines[i + 2], kiv::Rounding::Down);
        }
    }
    std::int16_t depth = numbers[0];
    std::int16_t width = numbers[2];
    std::int16_t height = numbers[3];
    // Both paths are expanded against the header's own folder; only the data path gets the program
    // folder in front.
    std::string dataFile = ExpandPathMacros(folder, lines[6]);
    std::string childrenFile = ExpandPathMacros(folder, lines[7]);

    // The guard is made only after every check passes and just before LoadObject, so nested
    // CreateGameObject calls made while this object loads see its header; it pops when the
    // function returns.
    HeaderLoad loading(key, headerPath, childrenFile);
    object->LoadObject(type, lines[1], g_strAppPath + dataFile, depth, parent, width, height,
                       childrenFile, object.get(), lines[8], drawingSurface);
    return object;
}
