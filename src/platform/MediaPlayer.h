#pragma once
// One sound at a time, with the controls the game's objects use. Whether a sound has
// played to its end, and where it is, are worked out on the UI thread from
// kiv::CurrentClock() (start, pauses, rate), never from the audio thread, so they come
// out the same with a sound card, without one, and under a virtual clock. Short sounds
// play from the cache of decoded sounds; long ones (the music) stream from a decoder
// thread, so opening one never waits for its whole decode.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/AudioDecoder.h"
#include "platform/AudioMixer.h"
#include "platform/AudioStream.h"

namespace kiv {

class MediaPlayer {
public:
    // The slowest rate a player runs at; lower requests are raised to it.
    static constexpr double kMinRate = 0.1;
    // Files the container says last longer than this many seconds are streamed.
    static constexpr double kStreamAboveSeconds = 20.0;

    MediaPlayer(AudioMixer& mixer, SoundCache& cache) : m_mixer(mixer), m_cache(cache) {}
    ~MediaPlayer() { Close(); }
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // Replaces the open file (stopped, rate 1, full volume, centred). On failure the player
    // is left closed and `error` holds the decoder's description.
    bool Open(const std::string& path, std::string& error);
    // Stops and forgets the open file, ending its decoder thread if it streams.
    void Close();
    bool IsOpen() const { return m_sound != nullptr || m_stream != nullptr; }
    // True when the open file streams rather than playing from the cache.
    bool IsStreamed() const { return m_stream != nullptr; }
    // Waits at most `timeout` until a streamed file's decoder has filled its buffer (or
    // reached the end) at the place playing goes on from; true when it has, and at once
    // for a cached sound. Lets tests and benchmarks pull from the mixer deterministically.
    bool WaitUntilBuffered(std::chrono::milliseconds timeout);
    // The path last opened successfully; empty when closed.
    const std::string& Path() const { return m_path; }

    // Plays from the start, replacing this player's sound if it was still sounding.
    void Play();
    // Plays on from the current position.
    void Run();
    void Pause();
    // Stops and rewinds to the start.
    void Stop();
    // True once playing has reached the end; false when stopped or closed.
    bool IsComplete() const;

    // Seconds; all getters answer 0 when closed and setters do nothing then.
    double CurrentPosition() const;
    // Limited to 0 … Duration(). A streamed file restarts its decoder there.
    void SetPosition(double seconds);
    // A cached sound's decoded length; a streamed file's length as its container gives it.
    double Duration() const { return IsOpen() ? m_duration : 0.0; }
    double Rate() const { return IsOpen() ? m_rate : 0.0; }
    // A rate of 0 or less (or not a number) becomes kMinRate.
    void SetRate(double rate);
    // Hundredths of a decibel, limited to kSilentVolume … kFullVolume.
    int Volume() const { return m_volume; }
    void SetVolume(int volume);
    // Hundredths of a decibel taken off the other side, limited to ±kBalanceLimit.
    int Balance() const { return m_balance; }
    void SetBalance(int balance);

private:
    enum class State { Stopped, Paused, Running };

    // The position the clock gives, not yet limited to the duration.
    double ClockPosition() const;
    // Folds the running time so far into m_basePosition, so rate changes apply from now.
    void Rebase();
    // Makes sure a voice exists at m_basePosition, e.g. after it played out; it sounds
    // only while running.
    void EnsureVoice();
    // Stops the voice; a streamed file gets a decoder ready at m_basePosition.
    void DropVoice();
    // For a streamed file: a decoder at m_basePosition that no voice has read from yet.
    void PrepareStream();
    // Ends the current decoder (if any), reporting why it broke off if it did.
    void ReplaceStream(std::unique_ptr<AudioStream> next);

    AudioMixer& m_mixer;
    SoundCache& m_cache;
    std::shared_ptr<const PcmSound> m_sound;  // a cached sound, or
    std::unique_ptr<AudioStream> m_stream;    // the decoder of a streamed one
    bool m_streamRead = false;                // a voice has read from m_stream
    std::string m_path;
    double m_duration = 0;
    VoiceId m_voice = 0;
    State m_state = State::Stopped;
    double m_basePosition = 0;  // seconds of media played before m_runStartMs
    std::int64_t m_runStartMs = 0;
    double m_rate = 1.0;
    int m_volume = 0;
    int m_balance = 0;
};

}  // namespace kiv
