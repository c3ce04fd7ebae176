#include "platform/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/Diagnostics.h"
#include "platform/Timers.h"

namespace kiv {

namespace {

// About 23 ms at 44.1 kHz: short enough that a sound starts promptly, long enough that the
// callback is not starved on a busy machine.
constexpr Uint16 kCallbackFrames = 1024;

class SdlAudioDevice final : public AudioDevice {
public:
    explicit SdlAudioDevice(AudioMixer& mixer) : m_mixer(mixer) {}
    ~SdlAudioDevice() override {
        if (m_device != 0) {
            SDL_CloseAudioDevice(m_device);
        }
        if (m_started) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool IsAudible() const override { return true; }

    // An empty text on success, else why not.
    std::string Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return std::string("cannot start SDL audio: ") + SDL_GetError();
        }
        m_started = true;
        SDL_AudioSpec wanted{};
        wanted.freq = kMixerRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = kMixerChannels;
        wanted.samples = kCallbackFrames;
        wanted.callback = &SdlAudioDevice::Callback;
        wanted.userdata = &m_mixer;
        // No changes allowed: SDL converts to whatever the card wants.
        SDL_AudioSpec obtained{};
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (m_device == 0) {
            return std::string("cannot open an audio device: ") + SDL_GetError();
        }
        SDL_PauseAudioDevice(m_device, 0);
        return {};
    }

private:
    static void Callback(void* userdata, Uint8* stream, int bytes) {
        const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * kMixerChannels);
        static_cast<AudioMixer*>(userdata)->Mix(reinterpret_cast<float*>(stream), frames);
    }

    AudioMixer& m_mixer;
    SDL_AudioDeviceID m_device = 0;
    bool m_started = false;
};

}  // namespace

HeadlessAudioDevice::HeadlessAudioDevice(AudioMixer& mixer)
    : m_mixer(mixer), m_lastMs(CurrentClock().NowMs()) {}

void HeadlessAudioDevice::Pump() {
    const std::int64_t now = CurrentClock().NowMs();
    const std::int64_t elapsed = std::max<std::int64_t>(now - m_lastMs, 0);
    m_lastMs = now;
    // Whole frames only; the remainder of a millisecond is lost, which only delays when a
    // played-out voice is dropped (completion comes from the clock, not from here).
    auto frames = static_cast<std::size_t>(elapsed * kMixerRate / 1000);
    while (frames > 0 && m_mixer.VoiceCount() > 0) {
        const std::size_t chunk = std::min<std::size_t>(frames, kCallbackFrames);
        m_scratch.resize(chunk * kMixerChannels);
        m_mixer.Mix(m_scratch.data(), chunk);
        frames -= chunk;
    }
}

std::unique_ptr<AudioDevice> OpenAudioDevice(AudioMixer& mixer) {
    auto device = std::make_unique<SdlAudioDevice>(mixer);
    const std::string why = device->Open();
    if (why.empty()) {
        return device;
    }
    device.reset();
    ReportDiagnostic("audio: " + why + "; sound is muted");
    return std::make_unique<HeadlessAudioDevice>(mixer);
}

}  // namespace kiv
