/*
 * Keeps the playback position on the UI clock as a base position plus the time run since
 * m_runStartMs times the rate, and mirrors each control onto one mixer voice. A cached sound's
 * voice can be placed anywhere, but a streamed file needs a decoder that starts at the wanted
 * place. So DropVoice and PrepareStream keep a fresh, unread decoder ready at m_basePosition
 * whenever the voice goes.
 */
#include "platform/MediaPlayer.h"

#include <algorithm>
#include <utility>

#include "platform/AudioFileReader.h"
#include "platform/Diagnostics.h"
#include "platform/Timers.h"

namespace kiv {

bool MediaPlayer::Open(const std::string& path, std::string& error) {
    Close();
    // Only short sounds are cached, so a cached one needs no look at the file.
    std::shared_ptr<const PcmSound> sound = m_cache.Find(path);
    if (sound == nullptr) {
        std::unique_ptr<AudioFileReader> reader = AudioFileReader::Open(path, error);
        if (reader == nullptr) {
            return false;
        }
        // Only the container's stated duration decides; a streamed file is neither decoded now nor
        // put in the cache.
        if (reader->Duration() > kStreamAboveSeconds) {
            m_duration = reader->Duration();
            m_stream = std::make_unique<AudioStream>(path, 0.0, std::move(reader));
            m_streamRead = false;
            m_path = path;
            return true;
        }
        sound = DecodeAudioFile(*reader, error);
        if (sound == nullptr) {
            return false;
        }
        sound = m_cache.Put(path, std::move(sound));
    }
    m_sound = std::move(sound);
    m_duration = m_sound->Seconds();
    m_path = path;
    error.clear();
    return true;
}

void MediaPlayer::Close() {
    m_mixer.Stop(m_voice);
    m_voice = 0;
    ReplaceStream(nullptr);
    m_sound.reset();
    m_path.clear();
    m_duration = 0;
    m_state = State::Stopped;
    m_basePosition = 0;
    m_rate = 1.0;
    // 0 hundredths of a decibel is full volume and 0 balance is centred, the state Open promises.
    m_volume = 0;
    m_balance = 0;
}

bool MediaPlayer::WaitUntilBuffered(std::chrono::milliseconds timeout) {
    return m_stream == nullptr || m_stream->WaitUntilBuffered(timeout);
}

void MediaPlayer::Play() {
    // From the start: a stop rewinds, then the sound runs.
    Stop();
    Run();
}

void MediaPlayer::Run() {
    if (!IsOpen() || m_state == State::Running) {
        return;
    }
    // The run clock restarts from now, because m_basePosition already holds where the sound is.
    m_runStartMs = CurrentClock().NowMs();
    m_state = State::Running;
    EnsureVoice();
    m_mixer.SetPaused(m_voice, false);
}

void MediaPlayer::Pause() {
    if (!IsOpen()) {
        return;
    }
    // Rebase must come before leaving Running, or ClockPosition would drop the time run since the
    // last start.
    Rebase();
    m_state = State::Paused;
    m_mixer.SetPaused(m_voice, true);
}

void MediaPlayer::Stop() {
    if (!IsOpen()) {
        return;
    }
    m_state = State::Stopped;
    m_basePosition = 0;
    DropVoice();
}

bool MediaPlayer::IsComplete() const {
    // Compared unclamped, so a sound that has run past its end counts as complete while
    // CurrentPosition reports the duration.
    return IsOpen() && m_state != State::Stopped && ClockPosition() >= m_duration;
}

double MediaPlayer::CurrentPosition() const {
    return IsOpen() ? std::min(ClockPosition(), m_duration) : 0.0;
}

void MediaPlayer::SetPosition(double seconds) {
    if (!IsOpen()) {
        return;
    }
    // Written so that NaN lands on 0.
    m_basePosition = seconds > 0 ? std::min(seconds, m_duration) : 0.0;
    // Restarting the run clock keeps ClockPosition from adding time that ran before the seek.
    m_runStartMs = CurrentClock().NowMs();
    if (m_stream != nullptr) {
        // A stream only goes forwards: a new decoder starts at the new place.
        DropVoice();
    }
    if (m_state == State::Running) {
        EnsureVoice();
    }
    m_mixer.SetPosition(m_voice, m_basePosition);
}

void MediaPlayer::SetRate(double rate) {
    if (!IsOpen()) {
        return;
    }
    Rebase();
    // Example: SetRate(0) or SetRate(-2) gives 0.1; NaN fails rate > 0 and gives 0.1 too.
    m_rate = rate > 0 ? rate : kMinRate;
    m_mixer.SetRate(m_voice, m_rate);
}

void MediaPlayer::SetVolume(int volume) {
    if (!IsOpen()) {
        return;
    }
    m_volume = std::clamp(volume, kSilentVolume, kFullVolume);
    m_mixer.SetGain(m_voice, m_volume, m_balance);
}

void MediaPlayer::SetBalance(int balance) {
    if (!IsOpen()) {
        return;
    }
    m_balance = std::clamp(balance, -kBalanceLimit, kBalanceLimit);
    m_mixer.SetGain(m_voice, m_volume, m_balance);
}

double MediaPlayer::ClockPosition() const {
    if (m_state != State::Running) {
        return m_basePosition;
    }
    const auto elapsedMs = static_cast<double>(CurrentClock().NowMs() - m_runStartMs);
    // Example: a base of 3 s, with 1500 ms since the start at rate 2, gives 3 + 1500 × 2 / 1000 =
    // 6 s.
    return m_basePosition + elapsedMs * m_rate / 1000.0;
}

void MediaPlayer::Rebase() {
    m_basePosition = ClockPosition();
    m_runStartMs = CurrentClock().NowMs();
}

void MediaPlayer::EnsureVoice() {
    // An active voice is kept; otherwise a new one is started at m_basePosition.
    if (m_mixer.IsActive(m_voice)) {
        return;
    }
    if (m_stream != nullptr) {
        PrepareStream();
        // The decoder already starts at m_basePosition, so it needs no SetPosition. It is marked
        // read so that the next PrepareStream replaces it.
        m_voice = m_mixer.StartStream(m_stream->Source(), m_volume, m_balance, m_rate,
                                      m_state != State::Running);
        m_streamRead = true;
        return;
    }
    // Placed while paused, so the audio thread never plays from the start first.
    m_voice = m_mixer.Start(m_sound, m_volume, m_balance, m_rate, /*paused=*/true);
    m_mixer.SetPosition(m_voice, m_basePosition);
    m_mixer.SetPaused(m_voice, m_state != State::Running);
}

void MediaPlayer::DropVoice() {
    m_mixer.Stop(m_voice);
    m_voice = 0;
    if (m_stream != nullptr) {
        PrepareStream();
    }
}

void MediaPlayer::PrepareStream() {
    // An unread decoder already at the wanted place is reused. Exact equality holds when both
    // values came from the same m_basePosition.
    if (!m_streamRead && m_stream->StartSeconds() == m_basePosition) {
        return;
    }
    ReplaceStream(std::make_unique<AudioStream>(m_path, m_basePosition));
    m_streamRead = false;
}

void MediaPlayer::ReplaceStream(std::unique_ptr<AudioStream> next) {
    // The decoder thread cannot report on its own (the diagnostics sink belongs to this
    // thread), so a stream that broke off says why as it goes.
    if (m_stream != nullptr) {
        if (const std::string error = m_stream->Error(); !error.empty()) {
            ReportDiagnostic("audio: " + m_path + ": " + error);
        }
    }
    m_stream = std::move(next);
}

}  // namespace kiv
