#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kiv {

float AttenuationToGain(int hundredthsDb) {
    if (hundredthsDb <= kSilentVolume) {
        return 0.0f;
    }
    return static_cast<float>(std::pow(10.0, std::min(hundredthsDb, 0) / 2000.0));
}

StereoGain GainFor(int volume, int balance) {
    const int v = std::clamp(volume, kSilentVolume, kFullVolume);
    const int b = std::clamp(balance, -kBalanceLimit, kBalanceLimit);
    // Attenuations add in decibels; the silent floor still applies to the sum.
    return StereoGain{AttenuationToGain(v - std::max(b, 0)), AttenuationToGain(v + std::min(b, 0))};
}

VoiceId AudioMixer::Start(std::shared_ptr<const PcmSound> sound, int volume, int balance,
                          double rate, bool paused) {
    Voice voice;
    voice.sound = std::move(sound);
    voice.step = rate;
    voice.gain = GainFor(volume, balance);
    voice.paused = paused;
    std::lock_guard lock(m_mutex);
    const VoiceId id = ++m_lastId;
    m_voices.emplace(id, std::move(voice));
    return id;
}

void AudioMixer::Stop(VoiceId id) {
    // The sound's last reference may go with the voice; free it outside the lock.
    std::shared_ptr<const PcmSound> released;
    std::lock_guard lock(m_mutex);
    const auto found = m_voices.find(id);
    if (found != m_voices.end()) {
        released = std::move(found->second.sound);
        m_voices.erase(found);
    }
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(m_mutex);
    if (const auto found = m_voices.find(id); found != m_voices.end()) {
        found->second.paused = paused;
    }
}

void AudioMixer::SetGain(VoiceId id, int volume, int balance) {
    const StereoGain gain = GainFor(volume, balance);
    std::lock_guard lock(m_mutex);
    if (const auto found = m_voices.find(id); found != m_voices.end()) {
        found->second.gain = gain;
    }
}

void AudioMixer::SetRate(VoiceId id, double rate) {
    std::lock_guard lock(m_mutex);
    if (const auto found = m_voices.find(id); found != m_voices.end()) {
        found->second.step = rate;
    }
}

void AudioMixer::SetPosition(VoiceId id, double seconds) {
    std::lock_guard lock(m_mutex);
    if (const auto found = m_voices.find(id); found != m_voices.end()) {
        found->second.position = std::max(seconds, 0.0) * kMixerRate;
    }
}

bool AudioMixer::IsActive(VoiceId id) const {
    std::lock_guard lock(m_mutex);
    return m_voices.count(id) != 0;
}

std::size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(m_mutex);
    return m_voices.size();
}

void AudioMixer::Mix(float* out, std::size_t frames) {
    std::fill(out, out + frames * kMixerChannels, 0.0f);
    std::lock_guard lock(m_mutex);
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        Voice& voice = it->second;
        const std::vector<float>& pcm = voice.sound->samples;
        const std::size_t length = voice.sound->Frames();
        if (!voice.paused) {
            for (std::size_t i = 0; i < frames && voice.position < static_cast<double>(length);
                 ++i) {
                // Linear interpolation between neighbouring source frames, so rates other
                // than 1 do not alias as badly as picking the nearest frame.
                const auto at = static_cast<std::size_t>(voice.position);
                const auto next = std::min(at + 1, length - 1);
                const auto t = static_cast<float>(voice.position - static_cast<double>(at));
                const float left = pcm[at * 2] + (pcm[next * 2] - pcm[at * 2]) * t;
                const float right = pcm[at * 2 + 1] + (pcm[next * 2 + 1] - pcm[at * 2 + 1]) * t;
                out[i * 2] += left * voice.gain.left;
                out[i * 2 + 1] += right * voice.gain.right;
                voice.position += voice.step;
            }
        }
        if (voice.position >= static_cast<double>(length)) {
            it = m_voices.erase(it);
        } else {
            ++it;
        }
    }
    for (std::size_t i = 0; i < frames * kMixerChannels; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

}  // namespace kiv
