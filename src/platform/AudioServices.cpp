#include "platform/AudioServices.h"

namespace kiv {

AudioServices::AudioServices(bool soundCard)
    : m_device(soundCard ? OpenAudioDevice(m_mixer)
                         : std::make_unique<HeadlessAudioDevice>(m_mixer)) {}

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
