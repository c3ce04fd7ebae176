/*
 * Builds the process's audio: a mixer, and either the sound card or a headless device pulling from
 * it. The alert tone is made on first use and then shared. Audio() keeps one process-wide
 * instance, creating a headless one when InstallAudio has set none.
 */
#include "platform/AudioServices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kiv {

namespace {

// A 120 ms tone at 880 Hz, a quarter of full scale, faded in and out over 10 ms so it starts
// and ends without a click.
std::shared_ptr<const PcmSound> MakeBeep() {
    constexpr double kHz = 880;
    constexpr double kSeconds = 0.12;
    constexpr double kFadeSeconds = 0.01;
    constexpr double kLevel = 0.25;
    auto sound = std::make_shared<PcmSound>();
    const auto frames = static_cast<std::size_t>(kSeconds * kMixerRate);
    sound->samples.reserve(frames * kMixerChannels);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kMixerRate;
        // Gain rises from 0 at the start to 1 after 10 ms and falls back to 0 at the end; at t = 5
        // ms it is 0.5.
        const double fade = std::min({1.0, t / kFadeSeconds, (kSeconds - t) / kFadeSeconds});
        const auto value =
            static_cast<float>(kLevel * fade * std::sin(2 * std::numbers::pi * kHz * t));
        // The same value goes to every channel, so the tone is centred.
        sound->samples.insert(sound->samples.end(), kMixerChannels, value);
    }
    return sound;
}

}  // namespace

// m_mixer is declared before m_device, so it already exists when the device receives it.
AudioServices::AudioServices(bool soundCard)
    : m_device(soundCard ? OpenAudioDevice(m_mixer)
                         : std::make_unique<HeadlessAudioDevice>(m_mixer)) {}

void AudioServices::Beep() {
    if (!m_beep) m_beep = MakeBeep();
    // Each alert starts a new voice, so alerts that overlap add together.
    m_mixer.Start(m_beep);
}

namespace {

std::unique_ptr<AudioServices>& Installed() {
    static std::unique_ptr<AudioServices> audio;
    return audio;
}

}  // namespace

AudioServices& Audio() {
    if (!Installed()) Installed() = std::make_unique<AudioServices>(false);
    return *Installed();
}

void InstallAudio(std::unique_ptr<AudioServices> audio) { Installed() = std::move(audio); }

}  // namespace kiv
