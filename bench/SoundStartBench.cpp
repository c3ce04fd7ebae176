// How long a sound takes to start: from Play to the first audible sample the mixer hands
// out, pulled as the headless device pulls it, with the sound already decoded, the way a replayed
// sound starts. The cold decode beside it is what the first play of a sound costs once. A long
// sound (the music) streams instead: its start is a decoder thread's first packets, measured
// from Play on an open file and from opening the file.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/AudioDecoder.h"
#include "platform/AudioMixer.h"
#include "platform/MediaPlayer.h"

namespace {

// The tests' fixture; the benchmarks know only the source tree's data folder.
const std::string kTone = std::string(KIV_DEFAULT_DATA_DIR) + "/../tests/fixtures/media/tone.wma";
const std::string kLong = std::string(KIV_DEFAULT_DATA_DIR) + "/../tests/fixtures/media/long.wma";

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

// Pulls from `mixer` until a sample sounds; how many pulls came back silent meanwhile (the
// stream's decoder not there yet), or -1 when the voice ended without a sound.
int PullUntilSound(kiv::AudioMixer& mixer, std::vector<float>& out) {
    for (int silent = 0; mixer.VoiceCount() > 0; ++silent) {
        mixer.Mix(out.data(), kChunkFrames);
        for (const float sample : out) {
            if (sample != 0.0f) {
                return silent;
            }
        }
        // A sound card would call again a buffer later; let the decoder thread run.
        std::this_thread::yield();
    }
    return -1;
}

void BM_StreamedPlayToFirstSound(benchmark::State& state) {
    kiv::AudioMixer mixer;
    kiv::SoundCache cache;
    kiv::MediaPlayer player(mixer, cache);
    std::string error;
    if (!player.Open(kLong, error) || !player.IsStreamed()) {
        state.SkipWithError(("cannot stream " + kLong + ": " + error).c_str());
        return;
    }
    std::vector<float> out(kChunkFrames * kiv::kMixerChannels);
    double silentPulls = 0;
    for (auto _ : state) {
        // Each Play after the first ends the running decoder and starts one at the beginning.
        player.Play();
        const int silent = PullUntilSound(mixer, out);
        if (silent < 0) {
            state.SkipWithError("the stream never sounded");
            return;
        }
        silentPulls += silent;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["silent_pulls"] =
        benchmark::Counter(silentPulls, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StreamedPlayToFirstSound)->Unit(benchmark::kMicrosecond);

void BM_StreamedOpenAndPlayToFirstSound(benchmark::State& state) {
    kiv::AudioMixer mixer;
    kiv::SoundCache cache;
    kiv::MediaPlayer player(mixer, cache);
    std::vector<float> out(kChunkFrames * kiv::kMixerChannels);
    std::string error;
    double silentPulls = 0;
    for (auto _ : state) {
        // Opening probes the file for its length on this thread; the decode is the thread's.
        if (!player.Open(kLong, error) || !player.IsStreamed()) {
            state.SkipWithError(("cannot stream " + kLong + ": " + error).c_str());
            return;
        }
        player.Play();
        const int silent = PullUntilSound(mixer, out);
        if (silent < 0) {
            state.SkipWithError("the stream never sounded");
            return;
        }
        silentPulls += silent;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["silent_pulls"] =
        benchmark::Counter(silentPulls, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StreamedOpenAndPlayToFirstSound)->Unit(benchmark::kMicrosecond);

}  // namespace
