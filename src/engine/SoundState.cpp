/*
 * Keeps a sound state's media path and whether it can play, and sends playback to a DShowObj. With
 * a parent set, that is the parent object's player; otherwise the state makes its own player the
 * first time one is needed. Initialize decides playability once by checking that the file exists,
 * and most playback calls do nothing when it does not. ReadSoundFile turns an object's sound file
 * into entries, each either a new local state or a shared one looked up in the global registry
 * through a "globalsound_" reference.
 */
#include "engine/SoundState.h"

#include "engine/DShowObj.h"
#include "engine/IGameObject.h"
#include "engine/ObjectFileContext.h"
#include "registry/GlobalRegistries.h"
#include "util/KeyedList.h"
#include "util/StringFunctions.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

void SoundState::SetLoopState(std::string_view text) {
    m_bDoWeLoop = kiv::EqualsNoCase(text, "loop");
}

void SoundState::Initialize(std::string_view file, bool isGlobal) {
    // For example, "a.wav" becomes "a.wma", and a path with no ".wav" is kept as given.
    m_strSound = SF_replace(file, ".wav", ".wma");
    m_bGlobal = isGlobal;
    m_bPlayable = FileExists(m_strSound);
    if (!m_bPlayable) {
        LogEvent("Sound state '" + m_strName + "': media file " +
                     SF_remove(m_strSound, g_strAppPath) + " not found",
                 10, "General");
    }
}

DShowObj* SoundState::Player() {
    // With a parent, the object's player is used every time and no own player is made. An
    // unplayable state without a parent gets no player, and this returns null.
    if (m_ptrParent != nullptr) return m_ptrParent->GetDShowObj();
    if (!m_ptrDShowObj && m_bPlayable) m_ptrDShowObj = std::make_shared<DShowObj>();
    return m_ptrDShowObj.get();
}

void SoundState::LoadSound() {
    // A state without a parent opens its file only once, and never when unplayable. With a parent
    // the file is opened again on every call, since the object's other sounds share that player.
    if (m_ptrParent == nullptr && (m_bOpened || !m_bPlayable)) return;
    m_bOpened = true;
    if (DShowObj* player = Player()) player->Initialize(m_strSound);
}

void SoundState::PlaySound() {
    if (!m_bPlayable) return;
    DShowObj* player = Player();
    if (player == nullptr) return;
    // Same rule as LoadSound: a shared player is reloaded before each play, while an own player is
    // loaded only the first time.
    if (m_ptrParent != nullptr || !m_bOpened) {
        m_bOpened = true;
        player->Initialize(m_strSound);
    }
    player->Play();
}

void SoundState::StopSound() {
    if (!m_bPlayable) return;
    if (DShowObj* player = Player()) player->StopSound();
}

bool SoundState::IsPlaying() {
    if (!m_bPlayable) return false;
    DShowObj* player = Player();
    return player != nullptr && player->StillPlaying(0);
}

void SoundState::Pause() {
    if (DShowObj* player = m_bPlayable ? Player() : nullptr) player->Pause();
}

void SoundState::SetRate(double rate) {
    if (DShowObj* player = m_bPlayable ? Player() : nullptr) player->SetRate(rate);
}

void SoundState::SetVolume(int volume) {
    if (DShowObj* player = m_bPlayable ? Player() : nullptr) player->SetVolume(volume);
}

void SoundState::SetPosition(double seconds) {
    // Reaches the own player only, and only if one has already been made; this call never creates
    // one.
    if (m_ptrParent == nullptr && m_ptrDShowObj) m_ptrDShowObj->SetPosition(seconds);
}

namespace {

constexpr std::string_view kGlobalSound = "globalsound_";

// The registry's sound state for a "globalsound_" reference, or nullptr after a log line.
std::shared_ptr<SoundState> GlobalSoundFor(const ObjectFileReader& file, std::string_view reference,
                                           int line) {
    // For example, "globalsound_bell" looks up "bell" in the registry.
    std::string name = SF_remove(reference, kGlobalSound);
    std::shared_ptr<SoundState> global = FindGlobalSoundState(name);
    if (!global) file.Report("no global sound state named '" + name + "'; skipped", line);
    return global;
}

// True when a word of the options line is "load" before its first "_".
bool AsksToLoad(const std::string& options) {
    // For example, "load_now loop" gives true through "load", but "preload" does not, because the
    // whole part before "_" must equal "load", ignoring case.
    for (const std::string& word : SplitWords(options, " ")) {
        std::vector<std::string> parts = SplitWords(word, "_");
        if (!parts.empty() && kiv::EqualsNoCase(parts[0], "load")) return true;
    }
    return false;
}

}  // namespace

std::vector<SoundFileEntry> ReadSoundFile(const std::string& path,
                                          const ObjectFileContext& context) {
    std::vector<SoundFileEntry> entries;
    ObjectFileReader file(path);
    kiv::KeyedList<bool> keys;  // only to notice repeated keys
    std::string name;
    bool first = true;
    while (file.Next(name)) {
        // Only the very first name is tested for "nothing"; later in the file it is an ordinary
        // name.
        if (first && kiv::EqualsNoCase(name, "nothing")) break;
        first = false;
        const int nameLine = file.LineNumber();
        std::string media;
        // A record cut short ends the read, and the entries gathered so far are still returned.
        if (!file.ReadRecordLines("sound state", name, {&media})) break;

        SoundFileEntry entry;
        if (kiv::ContainsNoCase(name, kGlobalSound) || kiv::ContainsNoCase(media, kGlobalSound)) {
            // Only a local sound state has a loop line and options of its own.
            file.SkipIgnored(2);
            const bool named = kiv::ContainsNoCase(name, kGlobalSound);
            entry.State = GlobalSoundFor(file, named ? name : media, nameLine);
            // An unregistered global has already been reported; the record is skipped with no
            // entry and no key.
            if (!entry.State) continue;
            entry.Key = named ? entry.State->Name() : name;
            entry.IsGlobal = true;
        } else {
            std::string loop, options;
            if (!file.ReadRecordLines("sound state", name, {&loop, &options})) break;
            std::string mediaPath =
                context.LoadCurrentDirectory(SF_replace(media, "<objectname>", context.objectName));
            auto state = std::make_shared<SoundState>();
            state->SetName(name);
            state->Initialize(g_strAppPath + mediaPath, false);
            state->SetLoopState(loop);
            entry.Key = name;
            entry.State = std::move(state);
            entry.LoadAtOnce = AsksToLoad(options);
        }
        // A repeated key is reported against the record's name line, but the entry is still
        // appended, so duplicates reach the caller in file order.
        if (!keys.Add(entry.Key, true)) {
            file.Report("a second sound state named '" + entry.Key + "'", nameLine);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}
