#pragma once
// What every fuzz target shares: the program set up in-process on the sample game (data
// root) and a scratch user root, as the engine tests set it up, on a manual clock, the
// headless audio output and the software renderer. A target writes the fuzzed bytes into
// the user root, where they shadow one sample-game file, builds the objects that read it,
// and puts them through what a player's session does to them: turn on, ticks, clicks, a
// drawn frame, the verification walk, a memento saved to a file, read back and loaded into
// a fresh copy. Each input starts from the same state (fresh clock, audio, user root and
// globals), so a finding replays from its file alone.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/IGameObject.h"

class GameLogicLayer;

namespace fuzz {

// Stands above the objects a target builds: takes every message without acting on it.
class QuietParent : public IMessageTarget {
public:
    void HandleMessage(const std::string&, IGameObject*, bool verifyMode, bool& isValid) override {
        if (verifyMode) isValid = true;
    }
    bool IsGameLogicLayer() const override { return true; }
};

// The bytes of one input, with the helpers that take a choice off their front.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : m_bytes(reinterpret_cast<const char*>(data), size) {}
    // The first byte modulo `count` (0 when the input is empty); that byte is consumed.
    std::size_t Choose(std::size_t count);
    // What is left.
    std::string_view Rest() const { return m_bytes; }

private:
    std::string_view m_bytes;
};

// A sample-game file an input may replace, and the object header that reads it.
struct Slot {
    const char* file;
    const char* header;
};

// Starts an input: fresh globals, clock, audio, message boxes, event log and an empty user
// root over the sample game. Call EndInput when done.
void BeginInput();
// Releases what the input built and drops the globals again.
void EndInput();

// Writes `bytes` as the program-folder file `programPath` ("\Info\x.txt") in the user root,
// where reads find it before the sample game's copy.
void Shadow(const std::string& programPath, std::string_view bytes);

// Chooses one of `slots` by the input's first byte, starts the input and writes the rest of
// it over the chosen slot's file.
template <class AnySlot, std::size_t N>
const AnySlot& BeginInputOver(Input& input, const AnySlot (&slots)[N]) {
    const AnySlot& slot = slots[input.Choose(N)];
    BeginInput();
    Shadow(slot.file, input.Rest());
    return slot;
}

// The same file as on disk in the user root (for paths the program takes as plain paths).
std::string UserPath(const std::string& programPath);
// The sample game's copy of a program-folder file ("" when it has none).
std::string SampleFile(const std::string& programPath);

// Builds the object of a header file under a quiet parent; kept until EndInput.
std::shared_ptr<IGameObject> Build(const std::string& header);
// Moves the manual clock on by `ticks` steps of `ms`.
void Tick(int ticks, int ms = 100);
// One frame of `object` drawn by the headless device.
void Draw(IGameObject& object);
// Mouse movement and clicks over the object and around it.
void Poke(IGameObject& object);
// The whole session for an object built from `header`: turn on, ticks, pokes, a frame, the
// verification walk, a memento written to a file and read back into a fresh copy, which
// is turned on, ticked and drawn in its turn. Returns that copy, still on, for more of the
// same (nullptr when the object cannot be built); it is released with the input.
std::shared_ptr<IGameObject> Exercise(const std::string& header);

// The global sounds and scripts and, `withObjects`, the global pictures and objects (the
// slow part: every global object decodes its pictures), as start-up loads them.
void LoadRegistries(bool withObjects = true);

// The game as start-up builds it on the sample game (registries, question list, the logic
// layer initialised and turned on), and as shutdown ends it (saved game written).
GameLogicLayer& StartGame();
void StopGame();
// A message to the logic layer as the game sends them (no sender), carried out.
void Send(const std::string& message);
// The non-empty lines of `text` (CR LF or LF), at most `limit` of them.
std::vector<std::string> Lines(std::string_view text, std::size_t limit);

}  // namespace fuzz
