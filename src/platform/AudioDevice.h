#pragma once
// Where the mix goes: a sound card through SDL, or nowhere. Playback state (positions,
// completion) never depends on which, so a run without a sound card behaves the same.
// SDL's headers stay in the .cpp.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AudioMixer.h"

namespace kiv {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // True when the mix reaches a sound card.
    virtual bool IsAudible() const = 0;
    // Lets a device without a sound card consume what the current clock says has played
    // since the last call; a sound card consumes on its own and ignores this.
    virtual void Pump() {}
};

// Mixes into nothing, paced by kiv::CurrentClock() through Pump().
class HeadlessAudioDevice final : public AudioDevice {
public:
    explicit HeadlessAudioDevice(AudioMixer& mixer);
    bool IsAudible() const override { return false; }
    void Pump() override;

private:
    AudioMixer& m_mixer;
    std::int64_t m_lastMs;
    std::vector<float> m_scratch;
};

// The default sound card at kMixerRate float stereo, its callback pulling from `mixer`;
// when none can be opened, a headless device after one diagnostic line.
std::unique_ptr<AudioDevice> OpenAudioDevice(AudioMixer& mixer);

}  // namespace kiv
