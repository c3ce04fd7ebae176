#include "platform/AudioRing.h"

#include <algorithm>

namespace kiv {

AudioRing::AudioRing(std::size_t capacityFrames)
    : m_samples(capacityFrames * kMixerChannels), m_capacity(capacityFrames) {}

std::size_t AudioRing::Write(const float* in, std::size_t frames) {
    const std::uint64_t written = m_written.load(std::memory_order_relaxed);
    // Acquire: the consumer is done with the frames it has counted as read.
    const std::uint64_t read = m_read.load(std::memory_order_acquire);
    const auto room = m_capacity - static_cast<std::size_t>(written - read);
    const std::size_t count = std::min(frames, room);
    const auto at = static_cast<std::size_t>(written % m_capacity);
    const std::size_t first = std::min(count, m_capacity - at);
    std::copy(in, in + first * kMixerChannels, m_samples.begin() + at * kMixerChannels);
    std::copy(in + first * kMixerChannels, in + count * kMixerChannels, m_samples.begin());
    // Release: the frames are in place before the consumer can count them.
    m_written.store(written + count, std::memory_order_release);
    return count;
}

void AudioRing::Finish() { m_finished.store(true, std::memory_order_release); }

std::size_t AudioRing::Read(float* out, std::size_t frames) {
    const std::uint64_t read = m_read.load(std::memory_order_relaxed);
    const std::uint64_t written = m_written.load(std::memory_order_acquire);
    const std::size_t count = std::min(frames, static_cast<std::size_t>(written - read));
    const auto at = static_cast<std::size_t>(read % m_capacity);
    const std::size_t first = std::min(count, m_capacity - at);
    const float* base = m_samples.data();
    std::copy(base + at * kMixerChannels, base + (at + first) * kMixerChannels, out);
    std::copy(base, base + (count - first) * kMixerChannels, out + first * kMixerChannels);
    m_read.store(read + count, std::memory_order_release);
    return count;
}

bool AudioRing::Exhausted() const {
    // Finished first: every frame written before Finish() is then counted in Buffered().
    return Finished() && Buffered() == 0;
}

std::size_t AudioRing::Buffered() const {
    const std::uint64_t read = m_read.load(std::memory_order_acquire);
    const std::uint64_t written = m_written.load(std::memory_order_acquire);
    // A third thread can see the counters from different moments; never more than fits.
    return std::min(static_cast<std::size_t>(written - read), m_capacity);
}

}  // namespace kiv
