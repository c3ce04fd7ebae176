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

namespace {

// Frames a streamed voice takes from its source at a time.
constexpr std::size_t kStreamWindowFrames = 256;

// Adds the frame `t` of the way from frame `a` to frame `b`: linear interpolation between
// neighbouring source frames, so rates other than 1 do not alias as badly as picking the
// nearest frame.
void AddBetween(const float* a, const float* b, float t, StereoGain gain, float* out) {
    out[0] += (a[0] + (b[0] - a[0]) * t) * gain.left;
    out[1] += (a[1] + (b[1] - a[1]) * t) * gain.right;
}

}  // namespace

VoiceId AudioMixer::Start(std::shared_ptr<const PcmSound> sound, int volume, int balance,
                          double rate, bool paused) {
    Voice voice;
    voice.sound = std::move(sound);
    voice.step = rate;
    voice.gain = GainFor(volume, balance);
    voice.paused = paused;
    return Add(std::move(voice));
}

VoiceId AudioMixer::StartStream(std::shared_ptr<StreamSource> stream, int volume, int balance,
                                double rate, bool paused) {
    Voice voice;
    voice.stream = std::move(stream);
    voice.window.samples.resize(kStreamWindowFrames * kMixerChannels);
    voice.step = rate;
    voice.gain = GainFor(volume, balance);
    voice.paused = paused;
    return Add(std::move(voice));
}

VoiceId AudioMixer::Add(Voice voice) {
    std::lock_guard lock(m_mutex);
    const VoiceId id = ++m_lastId;
    m_voices.emplace(id, std::move(voice));
    return id;
}

void AudioMixer::Stop(VoiceId id) {
    // The voice's sound or stream may go with it; free them outside the lock.
    Voice released;
    std::lock_guard lock(m_mutex);
    const auto found = m_voices.find(id);
    if (found != m_voices.end()) {
        released = std::move(found->second);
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
    if (const auto found = m_voices.find(id); found != m_voices.end() && found->second.sound) {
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
        const bool ended =
            voice.sound ? MixCached(voice, out, frames) : MixStreamed(voice, out, frames);
        if (ended) {
            it = m_voices.erase(it);
        } else {
            ++it;
        }
    }
    for (std::size_t i = 0; i < frames * kMixerChannels; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

bool AudioMixer::MixCached(Voice& voice, float* out, std::size_t frames) {
    const float* pcm = voice.sound->samples.data();
    const std::size_t length = voice.sound->Frames();
    if (!voice.paused) {
        for (std::size_t i = 0; i < frames && voice.position < static_cast<double>(length); ++i) {
            const auto at = static_cast<std::size_t>(voice.position);
            const auto next = std::min(at + 1, length - 1);
            const auto t = static_cast<float>(voice.position - static_cast<double>(at));
            AddBetween(pcm + at * 2, pcm + next * 2, t, voice.gain, out + i * 2);
            voice.position += voice.step;
        }
    }
    return voice.position >= static_cast<double>(length);
}

bool AudioMixer::MixStreamed(Voice& voice, float* out, std::size_t frames) {
    StreamWindow& w = voice.window;
    for (std::size_t i = 0; i < frames && !voice.paused; ++i) {
        const auto at = static_cast<std::uint64_t>(voice.position);
        if (at + 1 >= w.first + w.count) {
            Refill(voice, at);
        }
        if (at >= w.first + w.count) {
            break;  // nothing here yet (silence until the decoder catches up) or the end
        }
        const auto here = static_cast<std::size_t>(at - w.first);
        if (here + 1 == w.count && !voice.stream->Exhausted()) {
            break;  // the neighbour is still on its way; wait for it rather than guess
        }
        // The last frame of all is its own neighbour, as for a cached sound.
        const std::size_t next = std::min(here + 1, w.count - 1);
        const auto t = static_cast<float>(voice.position - static_cast<double>(at));
        AddBetween(&w.samples[here * 2], &w.samples[next * 2], t, voice.gain, out + i * 2);
        voice.position += voice.step;
    }
    return voice.position >= static_cast<double>(w.first + w.count) && voice.stream->Exhausted();
}

void AudioMixer::Refill(Voice& voice, std::uint64_t at) {
    StreamWindow& w = voice.window;
    const std::size_t capacity = w.samples.size() / kMixerChannels;
    // Frames before `at` have been played.
    if (at > w.first) {
        const auto drop = static_cast<std::size_t>(std::min<std::uint64_t>(at - w.first, w.count));
        std::copy(w.samples.begin() + static_cast<std::ptrdiff_t>(drop * kMixerChannels),
                  w.samples.begin() + static_cast<std::ptrdiff_t>(w.count * kMixerChannels),
                  w.samples.begin());
        w.first += drop;
        w.count -= drop;
    }
    // A fast rate can step over frames not read yet: read them and let them go.
    while (w.first < at) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(at - w.first, capacity));
        const std::size_t got = voice.stream->Read(w.samples.data(), want);
        if (got == 0) {
            return;
        }
        w.first += got;
    }
    w.count += voice.stream->Read(w.samples.data() + w.count * kMixerChannels, capacity - w.count);
}

}  // namespace kiv
