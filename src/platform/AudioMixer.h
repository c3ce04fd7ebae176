#pragma once
// The mixer owns the playing voices and fills output buffers on request: the sound card's
// callback pulls from it on the audio thread, tests and the headless device pull from it
// directly. The voice list is shared across threads under one short lock; a streamed
// voice's source is the only other thing that crosses, and reading it never blocks.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/AudioDecoder.h"

namespace kiv {

// Voice ids are never 0 and never reused within a run.
using VoiceId = std::uint32_t;

// Volume and balance in hundredths of a decibel, as the game's media player takes them.
inline constexpr int kSilentVolume = -10000;
inline constexpr int kFullVolume = 0;
inline constexpr int kBalanceLimit = 10000;

// Linear gain of an attenuation in 1/100 dB: 10^(v/2000); the bottom of the scale is
// true silence, as the game's original player treated it.
float AttenuationToGain(int hundredthsDb);

// Linear gains of both sides for a volume and a balance; a positive balance attenuates
// the left side by that much, a negative one the right.
struct StereoGain {
    float left;
    float right;
};
StereoGain GainFor(int volume, int balance);

// Frames made over time by another thread, read front to back on the audio thread: what a
// streamed voice plays.
class StreamSource {
public:
    virtual ~StreamSource() = default;
    // Moves up to `frames` ready interleaved stereo frames into `out` and returns how many.
    // Runs on the audio thread, so it neither blocks nor allocates.
    virtual std::size_t Read(float* out, std::size_t frames) = 0;
    // True once every frame has been read and no more will come.
    virtual bool Exhausted() const = 0;
};

class AudioMixer {
public:
    // Starts `sound` from its beginning; paused voices keep their place but add nothing.
    VoiceId Start(std::shared_ptr<const PcmSound> sound, int volume = 0, int balance = 0,
                  double rate = 1.0, bool paused = false);
    // Starts a voice on what `stream` makes from now on. Running short of frames plays
    // silence and the voice waits there; it ends once the stream is exhausted.
    VoiceId StartStream(std::shared_ptr<StreamSource> stream, int volume = 0, int balance = 0,
                        double rate = 1.0, bool paused = false);
    // Removes a voice; unknown ids (a voice that already ended) are ignored, as below.
    void Stop(VoiceId id);
    void SetPaused(VoiceId id, bool paused);
    void SetGain(VoiceId id, int volume, int balance);
    // Source frames stepped per output frame.
    void SetRate(VoiceId id, double rate);
    // Moves a cached voice; a stream cannot go back, so its owner starts a new one there.
    void SetPosition(VoiceId id, double seconds);
    // True while the voice exists (started, not stopped, not played out).
    bool IsActive(VoiceId id) const;
    std::size_t VoiceCount() const;

    // Writes `frames` interleaved stereo frames: the sum of the running voices, each sample
    // clamped to [-1, 1]. Voices that reach their end are dropped.
    void Mix(float* out, std::size_t frames);

private:
    // A streamed voice's frames taken from its source and not yet stepped past.
    struct StreamWindow {
        std::vector<float> samples;  // sized when the voice starts: no allocation in Mix
        std::uint64_t first = 0;     // source frame number of samples[0]
        std::size_t count = 0;       // frames held
    };
    struct Voice {
        std::shared_ptr<const PcmSound> sound;  // cached: one of these two is set
        std::shared_ptr<StreamSource> stream;   // streamed
        StreamWindow window;
        double position = 0;  // in source frames
        double step = 1;
        StereoGain gain{1, 1};
        bool paused = false;
    };

    VoiceId Add(Voice voice);
    // Adds the voice's next `frames` to `out`; true once it has played out.
    static bool MixCached(Voice& voice, float* out, std::size_t frames);
    static bool MixStreamed(Voice& voice, float* out, std::size_t frames);
    // Makes the window hold source frame `at` and as many after it as the stream has ready.
    static void Refill(Voice& voice, std::uint64_t at);

    mutable std::mutex m_mutex;
    std::map<VoiceId, Voice> m_voices;
    VoiceId m_lastId = 0;
};

}  // namespace kiv
