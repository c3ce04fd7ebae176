#pragma once
// The process's audio: one mixer every player's voice goes into, one cache of decoded
// sounds and one output device. Until a window run opens the sound card, the output is
// headless, so tests and headless runs never touch one.

#include <memory>

#include "platform/AudioDecoder.h"
#include "platform/AudioDevice.h"
#include "platform/AudioMixer.h"

namespace kiv {

class AudioServices {
public:
    // `soundCard`: open the default sound card (muted with a log line when there is none).
    explicit AudioServices(bool soundCard);
    AudioServices(const AudioServices&) = delete;
    AudioServices& operator=(const AudioServices&) = delete;

    AudioMixer& Mixer() { return m_mixer; }
    SoundCache& Cache() { return m_cache; }
    AudioDevice& Device() { return *m_device; }

    // The program's alert: a short soft tone through the mixer, heard wherever the game's
    // sounds are (a terminal bell reaches nobody when the game was started from a menu).
    void Beep();

private:
    AudioMixer m_mixer;
    SoundCache m_cache;
    std::unique_ptr<AudioDevice> m_device;
    std::shared_ptr<const PcmSound> m_beep;  // made on the first alert
};

// The audio in use, made headless on first use when none was installed.
AudioServices& Audio();
// Replaces it; players made before must be gone, since their voices live in its mixer.
void InstallAudio(std::unique_ptr<AudioServices> audio);

}  // namespace kiv
