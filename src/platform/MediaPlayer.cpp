#include "platform/MediaPlayer.h"

#include <algorithm>
#include <utility>

#include "platform/Timers.h"

namespace kiv {

bool MediaPlayer::Open(const std::string& path, std::string& error) {
    Close();
    std::shared_ptr<const PcmSound> sound = m_cache.Get(path, error);
    if (sound == nullptr) {
        return false;
    }
    m_sound = std::move(sound);
    m_path = path;
    return true;
}

void MediaPlayer::Close() {
    m_mixer.Stop(m_voice);
    m_voice = 0;
    m_sound.reset();
    m_path.clear();
    m_state = State::Stopped;
    m_basePosition = 0;
    m_rate = 1.0;
    m_volume = 0;
    m_balance = 0;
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
    EnsureVoice();
    m_runStartMs = CurrentClock().NowMs();
    m_state = State::Running;
    m_mixer.SetPaused(m_voice, false);
}

void MediaPlayer::Pause() {
    if (!IsOpen()) {
        return;
    }
    Rebase();
    m_state = State::Paused;
    m_mixer.SetPaused(m_voice, true);
}

void MediaPlayer::Stop() {
    if (!IsOpen()) {
        return;
    }
    m_mixer.Stop(m_voice);
    m_voice = 0;
    m_state = State::Stopped;
    m_basePosition = 0;
}

bool MediaPlayer::IsComplete() const {
    return IsOpen() && m_state != State::Stopped && ClockPosition() >= m_sound->Seconds();
}

double MediaPlayer::CurrentPosition() const {
    return IsOpen() ? std::min(ClockPosition(), m_sound->Seconds()) : 0.0;
}

void MediaPlayer::SetPosition(double seconds) {
    if (!IsOpen()) {
        return;
    }
    // Written so that NaN lands on 0.
    m_basePosition = seconds > 0 ? std::min(seconds, m_sound->Seconds()) : 0.0;
    m_runStartMs = CurrentClock().NowMs();
    if (m_state == State::Running) {
        EnsureVoice();
    }
    m_mixer.SetPosition(m_voice, m_basePosition);
}

double MediaPlayer::Duration() const { return IsOpen() ? m_sound->Seconds() : 0.0; }

void MediaPlayer::SetRate(double rate) {
    if (!IsOpen()) {
        return;
    }
    Rebase();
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
    return m_basePosition + elapsedMs * m_rate / 1000.0;
}

void MediaPlayer::Rebase() {
    m_basePosition = ClockPosition();
    m_runStartMs = CurrentClock().NowMs();
}

void MediaPlayer::EnsureVoice() {
    if (m_mixer.IsActive(m_voice)) {
        return;
    }
    m_voice = m_mixer.Start(m_sound, m_volume, m_balance, m_rate, /*paused=*/true);
    m_mixer.SetPosition(m_voice, m_basePosition);
}

}  // namespace kiv
