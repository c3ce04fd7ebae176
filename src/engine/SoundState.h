#pragma once
// A named sound of an object (or a global one shared by many): the media file it plays and
// whether it loops. Local sound states play through their object's single player.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IGameObject;
class DShowObj;
struct ObjectFileContext;

class SoundState {
public:
    // The object whose player this sound state uses; not owned. Null for a global sound.
    void SetParent(IGameObject* parent) { m_ptrParent = parent; }
    IGameObject* Parent() const { return m_ptrParent; }

    const std::string& Name() const { return m_strName; }
    void SetName(std::string name) { m_strName = std::move(name); }
    // The full path of the media file.
    const std::string& Sound() const { return m_strSound; }
    void SetSound(std::string sound) { m_strSound = std::move(sound); }
    // Stored for those who ask; playback itself does not loop.
    bool DoWeLoop() const { return m_bDoWeLoop; }
    void SetDoWeLoop(bool loop) { m_bDoWeLoop = loop; }
    // DoWeLoop = (text is "loop", ignoring case).
    void SetLoopState(std::string_view text);

    // Sets Sound to `file` with its first ".wav" made ".wma" (the media files are stored as
    // ".wma") and notes whether that file exists: a missing one is logged and leaves the
    // sound state unplayable. `isGlobal` marks a registry sound, whose file is not opened
    // before it is first played. The player itself is attached by the playback code.
    void Initialize(std::string_view file, bool isGlobal);

    // The media file exists.
    bool Playable() const { return m_bPlayable; }
    // The file has been opened in the player at least once.
    bool Opened() const { return m_bOpened; }
    // Initialized as a registry sound.
    bool IsGlobal() const { return m_bGlobal; }

    // Playback, through the parent's player, or through an own one (made when first
    // needed) for a sound without a parent. An unplayable sound does nothing and is never
    // playing.
    // Opens the file in the player now (the "load" option).
    void LoadSound();
    // Plays from the start; with a parent the file is opened again each time, since the
    // object's other sounds share the player.
    void PlaySound();
    void StopSound();
    bool IsPlaying();
    void Pause();
    void SetRate(double rate);
    void SetVolume(int volume);
    // Only a sound with its own player moves; one sharing its object's player does not.
    void SetPosition(double seconds);

private:
    DShowObj* Player();

    std::string m_strName;
    std::string m_strSound;
    bool m_bDoWeLoop = false;
    bool m_bPlayable = false;
    bool m_bOpened = false;
    bool m_bGlobal = false;
    std::shared_ptr<DShowObj> m_ptrDShowObj;  // the own player of a sound without a parent
    IGameObject* m_ptrParent = nullptr;
};

// One record of a sound file, under the key the object files it under.
struct SoundFileEntry {
    std::string Key;
    std::shared_ptr<SoundState> State;
    // Taken from the global registry: shared, so the object must neither parent nor own it.
    bool IsGlobal = false;
    // The options asked for the file to be opened in the player at once ("load").
    bool LoadAtOnce = false;
};

// Reads a sound file (the full path to open): four-line records of name, media file, "loop"
// or not, and options. In the media file name the first "<objectname>" becomes the object's
// name, then its path macros are expanded and the program folder put in front. A name with
// "globalsound_" in line 1 refers to that global sound state, filed under its own name; one
// in line 2 refers to it under the local name of line 1; a global sound that is not
// registered is logged and skipped. A file whose first line is "nothing" has none. Records
// come back in file order; repeated keys are logged and kept.
std::vector<SoundFileEntry> ReadSoundFile(const std::string& path,
                                          const ObjectFileContext& context);
