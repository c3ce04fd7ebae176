#include "engine/SoundState.h"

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
    m_strSound = SF_replace(file, ".wav", ".wma");
    m_bGlobal = isGlobal;
    m_bPlayable = FileExists(m_strSound);
    if (!m_bPlayable) {
        LogEvent("Sound state '" + m_strName + "': media file " +
                     SF_remove(m_strSound, g_strAppPath) + " not found",
                 10, "General");
    }
}

namespace {

constexpr std::string_view kGlobalSound = "globalsound_";

// The registry's sound state for a "globalsound_" reference, or nullptr after a log line.
std::shared_ptr<SoundState> GlobalSoundFor(const ObjectFileReader& file, std::string_view reference,
                                           int line) {
    std::string name = SF_remove(reference, kGlobalSound);
    std::shared_ptr<SoundState> global = FindGlobalSoundState(name);
    if (!global) file.Report("no global sound state named '" + name + "'; skipped", line);
    return global;
}

// True when a word of the options line is "load" before its first "_".
bool AsksToLoad(const std::string& options) {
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
        if (first && kiv::EqualsNoCase(name, "nothing")) break;
        first = false;
        const int nameLine = file.LineNumber();
        std::string media;
        if (!file.ReadRecordLines("sound state", name, {&media})) break;

        SoundFileEntry entry;
        if (kiv::ContainsNoCase(name, kGlobalSound) || kiv::ContainsNoCase(media, kGlobalSound)) {
            // Only a local sound state has a loop line and options of its own.
            file.SkipIgnored(2);
            const bool named = kiv::ContainsNoCase(name, kGlobalSound);
            entry.State = GlobalSoundFor(file, named ? name : media, nameLine);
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
        if (!keys.Add(entry.Key, true)) {
            file.Report("a second sound state named '" + entry.Key + "'", nameLine);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}
