/*
 * Turns a state file into ObjState values by walking ObjectFileReader records. FirstRecord yields
 * the first name, ReadRecordLines the sound, animation and script lines, SkipIgnored the two
 * unused lines, and Next the following record's name.
 */
#include "engine/ObjState.h"

#include "engine/ObjectFileContext.h"
#include "util/KeyedList.h"
#include "util/TextCompare.h"

std::vector<ObjState> ReadStateFile(const std::string& path) {
    std::vector<ObjState> states;
    ObjectFileReader file(path);
    std::string pending;
    if (!file.FirstRecord(pending,
                          "the state file is empty, so the objects that read it show nothing "
                          "and answer no click; put back its records (six lines each), or write "
                          "nothing for the state file in the data file")) {
        return states;
    }

    kiv::KeyedList<bool> names;  // only to notice repeated names
    for (;;) {
        // Taken before ReadRecordLines moves the count on, so both the repeated-name warning and
        // Source point at the record's name line.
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
        // A file may end after a record's last line, so a false Next here is the normal end and
        // not a cut record.
        if (!file.Next(pending)) break;
    }
    return states;
}
