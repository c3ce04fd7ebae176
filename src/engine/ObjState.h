#pragma once
// An object's named state: what it plays, shows and runs on mouse actions while current.

#include <string>
#include <vector>

class ObjState {
public:
    const std::string& Name() const { return m_strName; }
    void SetName(std::string name) { m_strName = std::move(name); }
    // A sound state of the object, "nothing" or "unchanged".
    const std::string& SoundState() const { return m_strSoundState; }
    void SetSoundState(std::string name) { m_strSoundState = std::move(name); }
    // An animation state of the object, "nothing", "unchanged" or "terminate".
    const std::string& AnimationState() const { return m_strAnimationState; }
    void SetAnimationState(std::string name) { m_strAnimationState = std::move(name); }
    // A script of the object, or "nothing".
    const std::string& ScriptState() const { return m_strScriptState; }
    void SetScriptState(std::string name) { m_strScriptState = std::move(name); }
    // "\Info\...\doorstates.txt line 7": the record's first line, for warnings about the
    // state; "" for a state not read from a file.
    const std::string& Source() const { return m_strSource; }
    void SetSource(std::string source) { m_strSource = std::move(source); }

private:
    std::string m_strName;
    std::string m_strSoundState;
    std::string m_strAnimationState;
    std::string m_strScriptState;
    std::string m_strSource;
};

// Reads a state file (the full path to open): six-line records of name, sound state,
// animation state and script, then two lines that are not used. A file whose first line
// is "nothing" has no states. Records come back in file order; a repeated name is logged
// and kept, so a lookup may choose which one counts. A record the file ends in the middle
// of is logged and dropped.
std::vector<ObjState> ReadStateFile(const std::string& path);
