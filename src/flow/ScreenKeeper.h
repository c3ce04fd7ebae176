#pragma once
// Knows every screen of the game by name, builds a screen's object tree the first time it
// is asked for, keeps a few built screens for re-use, and remembers the state of screens
// the player has left (mementos), in memory and in the saved game. The game logic layer
// owns one keeper and decides which screen is shown and when one may be dropped.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "flow/ScreenCacheEntry.h"
#include "flow/ScreenInfoEntry.h"
#include "util/KeyedList.h"

class GameObjectMemento;
class IGameObject;
class IMessageTarget;
class TextStream;
namespace kiv {
class Bitmap;
}  // namespace kiv

class ScreenKeeper {
public:
    ScreenKeeper();
    ~ScreenKeeper();  // runs Release
    ScreenKeeper(const ScreenKeeper&) = delete;
    ScreenKeeper& operator=(const ScreenKeeper&) = delete;

    // Keeps the logic layer (the parent of every built screen) and the drawing surface, and
    // reads the screen list `screenMasterFileName` ("\Info\screens.txt"). A listed header
    // that is missing or has no name, and a second screen of an already listed name, are
    // logged and skipped.
    void InitializeScreenKeeper(const std::string& screenMasterFileName, IMessageTarget* logicLayer,
                                kiv::Bitmap* screenSurface);
    // The named screen from the cache, or built from its files; nullptr when it is not
    // listed or cannot be built. Sub-game and tutorial screens are built anew every time.
    std::shared_ptr<IGameObject> GetScreen(const std::string& screenName);
    // True when the screen list holds that name.
    bool DoesScreenExist(const std::string& screenName) const;
    // Replaces `screenNames` with every listed name but "cursors" and "tools", in list
    // order; leaves it untouched when there are none.
    void EnumerateScreens(std::vector<std::string>& screenNames) const;
    // Marks the cached screen of that name as no longer shown, so it may be evicted.
    void FreeToReleaseScreen(IGameObject* screen);
    // Applies the stored memento of the screen, if there is one.
    void LoadScreen(IGameObject* screen);
    // The same as LoadScreen.
    void RefreshScreen(IGameObject* screen);
    // Snapshots the cached screen of that name into the memento store (not sub-game or
    // tutorial screens, nor a screen that is not cached).
    void SaveScreen(IGameObject* screen);
    // Snapshots (unless a sub-game), releases and uncaches the cached screen of that name.
    void ReleaseScreen(IGameObject* screen);
    // Snapshots every cached screen and writes the memento store to `fileName` in the
    // program folder, replacing the old file only once the new one is whole.
    void SaveGame(const std::string& fileName);
    // Adds the mementos of the saved game `fileName` to the store; a missing file is a new
    // game. A damaged file keeps the whole blocks before the damage and logs the rest.
    void LoadGame(const std::string& fileName);
    // Releases the cached screens and forgets everything.
    void Release();

    // The screen list, in file order, keyed by screen name.
    const kiv::KeyedList<ScreenInfoEntry>& ScreenInfo() const { return m_cScreenInfo; }
    // The cache, in insertion order, keyed by the screens' names.
    const kiv::KeyedList<ScreenCacheEntry>& ScreenCache() const { return m_cScreenCache; }
    // The memento store, oldest first, keyed by object name.
    const kiv::KeyedList<std::shared_ptr<GameObjectMemento>>& Mementos() const {
        return m_cMementos;
    }

    // A sixth screen evicts one that the game has freed.
    static constexpr std::size_t kCacheSize = 5;

private:
    void ApplyMemento(IGameObject& screen);
    void StoreMemento(std::shared_ptr<GameObjectMemento> memento);
    void SnapshotCachedScreens();
    void ReadMementos(TextStream& stream, const std::string& path);
    // Snapshots `object` into the store.
    void Snapshot(IGameObject& object);
    // Position of the first cache entry whose screen has that name, or npos.
    std::size_t FindCached(const std::string& name) const;
    // Position of the cache entry to evict for a new one, or npos.
    std::size_t EvictionCandidate() const;
    // Removes the cache entry at `index`, snapshotting its screen unless `snapshot` is
    // false, and releases the screen.
    void Uncache(std::size_t index, bool snapshot);

    kiv::KeyedList<ScreenInfoEntry> m_cScreenInfo;
    kiv::KeyedList<ScreenCacheEntry> m_cScreenCache;
    kiv::KeyedList<std::shared_ptr<GameObjectMemento>> m_cMementos;
    IMessageTarget* m_ptrLogicLayer = nullptr;
    // The drawing surface every screen is built with.
    kiv::Bitmap* m_nScreenSurface = nullptr;
};
