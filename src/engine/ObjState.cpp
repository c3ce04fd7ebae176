#include "engine/ObjState.h"

#include "engine/ObjectFileContext.h"
#include "util/KeyedList.h"
#include "util/TextCompare.h"

std::vector<ObjState> ReadStateFile(const std::string& path) {
    std::vector<ObjState> states;
    ObjectFileReader file(path);
    std::string pending;
    if (!file.Next(pending) || kiv::EqualsNoCase(pending, "nothing")) return states;

    kiv::KeyedList<bool> names;  // only to notice repeated names
    for (;;) {
        const int nameLine = file.LineNumber();
        std::string sound, animation, script;
        if (!file.ReadRecordLines("state", pending, {&sound, &animation, &script})) break;
        file.SkipIgnored(2);
        if (!names.Add(pending, true)) {
            file.Report("a second state named '" + pending + "'", nameLine);
        }
        ObjState& state = states.emplace_back();
        state.SetName(pending);
        state.SetSoundState(std::move(sound));
        state.SetAnimationState(std::move(animation));
        state.SetScriptState(std::move(script));
        state.SetSource(file.DisplayPath() + " line " + std::to_string(nameLine));
        if (!file.Next(pending)) break;
    }
    return states;
}
