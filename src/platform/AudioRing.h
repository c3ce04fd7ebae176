#pragma once
// Frames handed from one producer thread (a decoder) to one consumer (the mixer, on the
// audio thread) without a lock: each side only moves its own counter, so the consumer
// never waits for the producer.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/AudioMixer.h"

namespace kiv {

class AudioRing final : public StreamSource {
public:
    // Room for `capacityFrames` interleaved stereo frames.
    explicit AudioRing(std::size_t capacityFrames);

    // Producer: copies as many of `frames` frames as fit and returns how many.
    std::size_t Write(const float* in, std::size_t frames);
    // Producer: no more frames will come.
    void Finish();

    // Consumer (see StreamSource).
    std::size_t Read(float* out, std::size_t frames) override;
    bool Exhausted() const override;

    // Frames written and not yet read; either side may ask.
    std::size_t Buffered() const;
    // Frames that would fit now.
    std::size_t Room() const { return m_capacity - Buffered(); }
    bool Finished() const { return m_finished.load(std::memory_order_acquire); }

private:
    std::vector<float> m_samples;
    std::size_t m_capacity;
    // Frames ever written and read; positions in the ring are these modulo the capacity.
    std::atomic<std::uint64_t> m_written{0};
    std::atomic<std::uint64_t> m_read{0};
    std::atomic<bool> m_finished{false};
};

}  // namespace kiv
