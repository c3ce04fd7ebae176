#pragma once
// One sound at a time, with the controls the game's objects use. Whether a sound has
// played to its end, and where it is, are worked out on the UI thread from
// kiv::CurrentClock() (start, pauses, rate), never from the audio thread, so they come
// out the same with a sound card, without one, and under a virtual clock.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/AudioDecoder.h"
#include "platform/AudioMixer.h"

namespace kiv {

class MediaPlayer {
public:
    // The slowest rate a player runs at; lower requests are raised to it.
    static constexpr double kMinRate = 0.1;

    MediaPlayer(AudioMixer& mixer, SoundCache& cache) : m_mixer(mixer), m_cache(cache) {}
    ~MediaPlayer() { Close(); }
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // Replaces the open file (stopped, rate 1, full volume, centred). On failure the player
    // is left closed and `error` holds the decoder's description.
    bool Open(const std::string& path, std::string& error);
    // Stops and forgets the open file.
    void Close();
    bool IsOpen() const { return m_sound != nullptr; }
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
    // Limited to 0 … Duration().
    void SetPosition(double seconds);
    double Duration() const;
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
    // Makes sure a (paused) voice exists at m_basePosition, e.g. after it played out.
    void EnsureVoice();

    AudioMixer& m_mixer;
    SoundCache& m_cache;
    std::shared_ptr<const PcmSound> m_sound;
    std::string m_path;
    VoiceId m_voice = 0;
    State m_state = State::Stopped;
    double m_basePosition = 0;  // seconds of media played before m_runStartMs
    std::int64_t m_runStartMs = 0;
    double m_rate = 1.0;
    int m_volume = 0;
    int m_balance = 0;
};

}  // namespace kiv
