#pragma once
// Helpers for the audio tests: fixture paths, made-up sounds, pulling from a mixer and
// comparing what came out with a whole-file decode.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AudioDecoder.h"
#include "platform/AudioMixer.h"

namespace kiv {

inline std::string MediaFixture(const std::string& name) {
    return std::string(KIV_FIXTURES_DIR) + "/media/" + name;
}

// A sound whose every sample on both sides is `value`.
inline std::shared_ptr<const PcmSound> Constant(float value, std::size_t frames) {
    auto sound = std::make_shared<PcmSound>();
    sound->samples.assign(frames * kMixerChannels, value);
    return sound;
}

// A sound whose frame i holds i / frames on both sides, to see which frame was played.
inline std::shared_ptr<const PcmSound> Ramp(std::size_t frames) {
    auto sound = std::make_shared<PcmSound>();
    for (std::size_t i = 0; i < frames; ++i) {
        const float value = static_cast<float>(i) / static_cast<float>(frames);
        sound->samples.push_back(value);
        sound->samples.push_back(value);
    }
    return sound;
}

inline std::vector<float> MixFrames(AudioMixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * kMixerChannels, 123.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

inline bool IsSilent(const std::vector<float>& samples) {
    for (const float s : samples) {
        if (s != 0.0f) {
            return false;
        }
    }
    return true;
}

// Passes when `heard` holds, sample for sample (within `tolerance`), `sound`'s frames from
// `fromFrame` on, each side scaled by its gain.
inline ::testing::AssertionResult SameSamples(const std::vector<float>& heard,
                                              const PcmSound& sound, std::size_t fromFrame,
                                              float tolerance = 1e-6f,
                                              StereoGain gain = StereoGain{1, 1}) {
    const std::size_t first = fromFrame * kMixerChannels;
    if (first + heard.size() > sound.samples.size()) {
        return ::testing::AssertionFailure()
               << "expected at most "
               << (sound.samples.size() - std::min(first, sound.samples.size()))
               << " samples from frame " << fromFrame << ", got " << heard.size();
    }
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const float expected = sound.samples[first + i] * (i % 2 == 0 ? gain.left : gain.right);
        if (std::abs(heard[i] - expected) > tolerance) {
            return ::testing::AssertionFailure()
                   << "at output frame " << i / 2 << (i % 2 == 0 ? " left" : " right")
                   << ": expected " << expected << " (source frame " << fromFrame + i / 2
                   << "), got " << heard[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// How many frames from `aroundFrame` (within ±maxShift) `sound` holds exactly what was
// heard; nothing when it holds it nowhere near.
inline std::optional<long> ShiftOf(const std::vector<float>& heard, const PcmSound& sound,
                                   std::size_t aroundFrame, long maxShift) {
    for (long shift = -maxShift; shift <= maxShift; ++shift) {
        const long from = static_cast<long>(aroundFrame) + shift;
        if (from >= 0 && SameSamples(heard, sound, static_cast<std::size_t>(from), 1e-5f)) {
            return shift;
        }
    }
    return std::nullopt;
}

}  // namespace kiv
