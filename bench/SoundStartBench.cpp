// How long a sound takes to start: from Play to the first audible sample the mixer hands
// out, pulled as the headless device pulls it, with the sound already decoded, the way a replayed
// sound starts. The cold decode beside it is what the first play of a sound costs once.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/AudioDecoder.h"
#include "platform/AudioMixer.h"
#include "platform/MediaPlayer.h"

namespace {

// The tests' fixture; the benchmarks know only the source tree's data folder.
const std::string kTone = std::string(KIV_DEFAULT_DATA_DIR) + "/../tests/fixtures/media/tone.wma";

// Samples the callback would ask for in one go at a small buffer size.
constexpr std::size_t kChunkFrames = 256;

void BM_PlayToFirstSound(benchmark::State& state) {
    kiv::AudioMixer mixer;
    kiv::SoundCache cache;
    kiv::MediaPlayer player(mixer, cache);
    std::string error;
    if (!player.Open(kTone, error)) {
        state.SkipWithError(("cannot open " + kTone + ": " + error).c_str());
        return;
    }
    std::vector<float> out(kChunkFrames * kiv::kMixerChannels);
    std::size_t framesToSound = 0;
    for (auto _ : state) {
        player.Play();
        framesToSound = 0;
        bool heard = false;
        while (!heard && mixer.VoiceCount() > 0) {
            mixer.Mix(out.data(), kChunkFrames);
            std::size_t i = 0;
            while (i < out.size() && out[i] == 0.0f) {
                ++i;
            }
            heard = i < out.size();
            framesToSound += i / kiv::kMixerChannels;
        }
        if (!heard) {
            state.SkipWithError("the tone never sounded");
            return;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["frames_to_sound"] = static_cast<double>(framesToSound);
}
BENCHMARK(BM_PlayToFirstSound);

void BM_DecodeToneCold(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        const auto sound = kiv::DecodeAudioFile(kTone, error);
        if (sound == nullptr) {
            state.SkipWithError(("cannot decode " + kTone + ": " + error).c_str());
            return;
        }
        benchmark::DoNotOptimize(sound->samples.data());
    }
}
BENCHMARK(BM_DecodeToneCold)->Unit(benchmark::kMicrosecond);

}  // namespace
