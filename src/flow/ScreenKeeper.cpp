#include "flow/ScreenKeeper.h"

#include <limits>
#include <utility>

#include "core/Globals.h"
#include "engine/GameObjectMemento.h"
#include "engine/IGameObject.h"
#include "registry/ObjectFactory.h"
#include "util/DataFiles.h"
#include "util/SourceLine.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

namespace {

constexpr std::size_t npos = kiv::KeyedList<ScreenCacheEntry>::npos;

void Log(const std::string& message) { LogEvent(message, 10, "General"); }

bool IsSubgame(IGameObject& screen) { return kiv::EqualsNoCase(screen.ObjectType(), "subgame"); }

bool IsTutorial(const std::string& name) { return kiv::ContainsNoCase(name, "tutorial"); }

// The tool bar and the cursor layer stay built for the whole game.
bool IsOverlay(const std::string& name) {
    return kiv::EqualsNoCase(name, "tools") || kiv::EqualsNoCase(name, "cursors");
}

// Screens whose state is not carried from one run to the next.
bool IsLeftOutOfSavedGame(const std::string& name) {
    for (const char* part : {"shooter", "square", "cursors", "tutorial"}) {
        if (kiv::ContainsNoCase(name, part)) return true;
    }
    return false;
}

// Ages stop at the largest stamp instead of wrapping to negative, which would make the
// oldest screen look like the newest.
void Age(std::int16_t& stamp) {
    if (stamp < std::numeric_limits<std::int16_t>::max()) ++stamp;
}

}  // namespace

ScreenKeeper::ScreenKeeper() = default;

ScreenKeeper::~ScreenKeeper() { Release(); }

void ScreenKeeper::InitializeScreenKeeper(const std::string& screenMasterFileName,
                                          IMessageTarget* logicLayer, kiv::Bitmap* screenSurface) {
    m_ptrLogicLayer = logicLayer;
    m_nScreenSurface = screenSurface;
    m_cScreenInfo.Clear();

    TextStream list = OpenTextStream(g_strAppPath + screenMasterFileName, ForReading, false);
    if (!list.IsOpen()) {
        Log("Warning: the screen list " + screenMasterFileName + " is missing; no screen is known");
        return;
    }
    while (!list.AtEndOfStream()) {
        std::string line = list.ReadLine();
        if (line.empty()) continue;
        // Only the type and the name are needed now; the rest is read when it is built.
        TextStream header = OpenTextStream(g_strAppPath + line, ForReading, false);
        if (!header.IsOpen()) {
            Log("Warning: " + screenMasterFileName + ": the screen header " + line +
                " is missing; the screen is skipped");
            continue;
        }
        header.ReadLine();
        std::string name = header.ReadLine();
        header.Close();
        if (name.empty()) {
            Log("Warning: " + screenMasterFileName + ": the screen header " + line +
                " names no screen on its second line; the screen is skipped");
            continue;
        }
        if (!m_cScreenInfo.Add(name, ScreenInfoEntry{line, name})) {
            Log("Warning: " + screenMasterFileName + ": a second screen named '" + name + "' (" +
                line + ") is skipped; the first is kept");
        }
    }
}

std::shared_ptr<IGameObject> ScreenKeeper::GetScreen(const std::string& screenName) {
    std::shared_ptr<IGameObject> screen;
    for (auto& entry : m_cScreenCache) {
        ScreenCacheEntry& cached = entry.item;
        if (cached.m_ptrGameObject &&
            kiv::EqualsNoCase(cached.m_ptrGameObject->ObjectName(), screenName)) {
            screen = cached.m_ptrGameObject;
            cached.m_bIsReleased = false;
            cached.m_nTimeStamp = 0;
        }
        Age(cached.m_nTimeStamp);
    }
    if (screen) {
        // Applied once the walk is over: restoring states may reach the game logic.
        ApplyMemento(*screen);
        return screen;
    }

    const ScreenInfoEntry* info = m_cScreenInfo.Find(screenName);
    if (info == nullptr) return nullptr;
    screen = CreateGameObject(g_strAppPath + info->m_strScreenFilePath, m_nScreenSurface,
                              m_ptrLogicLayer);
    if (!screen) {
        Log("The screen " + screenName + " (" + info->m_strScreenFilePath + ") could not be built");
        return nullptr;
    }
    ApplyMemento(*screen);

    const std::string name = screen->ObjectName();
    if (IsSubgame(*screen) || IsTutorial(name)) return screen;

    if (m_cScreenCache.Count() >= kCacheSize) {
        std::size_t victim = EvictionCandidate();
        if (victim != npos) Uncache(victim, !IsSubgame(*m_cScreenCache.At(victim).m_ptrGameObject));
    }
    if (!m_cScreenCache.Add(name, ScreenCacheEntry{screen, 0, false})) {
        Log("The screen " + name + " was built while one of that name is cached; it is not kept");
    }
    return screen;
}

bool ScreenKeeper::DoesScreenExist(const std::string& screenName) const {
    return m_cScreenInfo.Contains(screenName);
}

void ScreenKeeper::EnumerateScreens(std::vector<std::string>& screenNames) const {
    std::vector<std::string> names;
    for (const auto& entry : m_cScreenInfo) {
        if (!IsOverlay(entry.item.m_strScreenName)) names.push_back(entry.item.m_strScreenName);
    }
    if (!names.empty()) screenNames = std::move(names);
}

void ScreenKeeper::FreeToReleaseScreen(IGameObject* screen) {
    if (screen == nullptr) return;
    std::size_t index = FindCached(screen->ObjectName());
    if (index != npos) m_cScreenCache.At(index).m_bIsReleased = true;
}

void ScreenKeeper::LoadScreen(IGameObject* screen) {
    if (screen != nullptr) ApplyMemento(*screen);
}

void ScreenKeeper::RefreshScreen(IGameObject* screen) { LoadScreen(screen); }

void ScreenKeeper::SaveScreen(IGameObject* screen) {
    if (screen == nullptr) return;
    const std::string name = screen->ObjectName();
    if (IsSubgame(*screen) || IsTutorial(name)) return;
    if (const ScreenCacheEntry* entry = m_cScreenCache.Find(name)) {
        // Held here: the snapshot goes into the store, which must not pull it from under us.
        const std::shared_ptr<IGameObject> cached = entry->m_ptrGameObject;
        if (cached) Snapshot(*cached);
    }
}

void ScreenKeeper::ReleaseScreen(IGameObject* screen) {
    if (screen == nullptr) return;
    std::size_t index = FindCached(screen->ObjectName());
    if (index == npos) return;
    // Decided before the release: the caller's pointer may be the cache's last reference.
    const bool snapshot = !IsSubgame(*screen);
    Uncache(index, snapshot);
}

void ScreenKeeper::SaveGame(const std::string& fileName) {
    SnapshotCachedScreens();
    const std::string path = g_strAppPath + "\\" + fileName;
    TextStream file = OpenTextStream(path, ForWriting, true);
    file.WriteLine("begin");
    for (const auto& entry : m_cMementos) {
        if (entry.item && !IsLeftOutOfSavedGame(entry.item->m_strObjectName)) {
            entry.item->SaveToFile(file);
        }
    }
    file.WriteLine("end");
    if (!file.Close()) {
        Log("The saved game " + path + " could not be written; the previous one is kept");
    }
}

void ScreenKeeper::LoadGame(const std::string& fileName) {
    const std::string path = g_strAppPath + "\\" + fileName;
    if (!FileExists(path)) return;  // a new game
    TextStream file = OpenTextStream(path, ForReading, false);
    if (file.AtEndOfStream()) {
        Log("The saved game " + path + " is empty; nothing is restored");
        return;
    }
    file.ReadLine();  // "begin", whatever it holds
    ReadMementos(file, path);
    file.Close();
}

void ScreenKeeper::Release() {
    std::vector<std::shared_ptr<IGameObject>> screens;
    for (auto& entry : m_cScreenCache) {
        if (entry.item.m_ptrGameObject) screens.push_back(std::move(entry.item.m_ptrGameObject));
    }
    m_cScreenCache.Clear();
    // A screen's own release kills its animation timer; its children are released as
    // non-final, so shared global objects in the tree stay whole.
    for (const auto& screen : screens) screen->Release(true);
    m_cScreenInfo.Clear();
    m_ptrLogicLayer = nullptr;
    m_cMementos.Clear();
}

void ScreenKeeper::ApplyMemento(IGameObject& screen) {
    const std::shared_ptr<GameObjectMemento>* found = m_cMementos.Find(screen.ObjectName());
    if (found == nullptr || !*found) return;
    // Held here: applying it may lead back to the keeper and change the store.
    const std::shared_ptr<GameObjectMemento> memento = *found;
    screen.LoadMemento(*memento);
}

void ScreenKeeper::StoreMemento(std::shared_ptr<GameObjectMemento> memento) {
    m_cMementos.Remove(memento->m_strObjectName);
    const std::string key = memento->m_strObjectName;
    m_cMementos.Add(key, std::move(memento));
}

void ScreenKeeper::SnapshotCachedScreens() {
    std::vector<std::shared_ptr<IGameObject>> screens;
    for (const auto& entry : m_cScreenCache) {
        if (entry.item.m_ptrGameObject) screens.push_back(entry.item.m_ptrGameObject);
    }
    for (const auto& screen : screens) Snapshot(*screen);
}

void ScreenKeeper::ReadMementos(TextStream& stream, const std::string& path) {
    const std::string kept = "; the whole blocks before it are kept";
    const kiv::SourceLine at(path, stream.LinesRead());
    while (true) {
        if (stream.AtEndOfStream()) {
            Log("The saved game " + path + " ends without its closing \"end\"" + kept);
            return;
        }
        std::string line = stream.ReadLine();
        if (kiv::EqualsNoCase(line, "end")) return;
        if (!kiv::EqualsNoCase(line, "begin")) {
            Log("The saved game " + path + " has '" + line +
                "' where a block's \"begin\" belongs; the rest of the file is ignored" + kept);
            return;
        }
        auto memento = std::make_shared<GameObjectMemento>();
        if (!memento->LoadFromFile(stream)) {
            // Half a snapshot would restore a screen to a state it never had.
            Log("The saved game " + path + " is cut short in the block of '" +
                memento->m_strObjectName + "', which is dropped" + kept);
            return;
        }
        const std::string name = memento->m_strObjectName;
        if (name.empty()) {
            Log("The saved game " + path + " has a block without a name; it is skipped");
        } else if (!m_cMementos.Add(name, std::move(memento))) {
            Log("The saved game " + path + " has a second block named '" + name +
                "'; it is skipped and the first is kept");
        }
    }
}

void ScreenKeeper::Snapshot(IGameObject& object) {
    auto memento = std::make_shared<GameObjectMemento>();
    object.CreateMemento(*memento);
    StoreMemento(std::move(memento));
}

std::size_t ScreenKeeper::FindCached(const std::string& name) const {
    return m_cScreenCache.IndexOf(name);
}

std::size_t ScreenKeeper::EvictionCandidate() const {
    std::size_t oldest = npos;
    for (std::size_t i = 0; i < m_cScreenCache.Count(); ++i) {
        const ScreenCacheEntry& entry = m_cScreenCache.At(i);
        if (!entry.m_bIsReleased || !entry.m_ptrGameObject) continue;
        if (IsOverlay(entry.m_ptrGameObject->ObjectName())) continue;
        // Strictly older: on equal ages the first in cache order stays the choice.
        if (oldest == npos || entry.m_nTimeStamp > m_cScreenCache.At(oldest).m_nTimeStamp) {
            oldest = i;
        }
    }
    return oldest;
}

void ScreenKeeper::Uncache(std::size_t index, bool snapshot) {
    std::shared_ptr<IGameObject> screen = std::move(m_cScreenCache.At(index).m_ptrGameObject);
    m_cScreenCache.RemoveAt(index);
    if (!screen) return;
    if (snapshot) Snapshot(*screen);
    // Final for the screen itself, so its animation timer stops even while the game logic
    // still holds it; its children are released as non-final, so shared global objects
    // in the tree stay whole.
    screen->Release(true);
}
