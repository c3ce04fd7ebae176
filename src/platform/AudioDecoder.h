#pragma once
// Short sounds are decoded whole, once, into the mixer's own format so that starting one
// costs only a cache look-up. FFmpeg's headers stay in the .cpp.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace kiv {

// Every sound is resampled to this rate, so the mixer never converts while it plays.
inline constexpr int kMixerRate = 44100;
inline constexpr int kMixerChannels = 2;

// Decoded sound: interleaved stereo float samples (left, right, left, ...) at kMixerRate.
struct PcmSound {
    std::vector<float> samples;

    std::size_t Frames() const { return samples.size() / kMixerChannels; }
    double Seconds() const { return static_cast<double>(Frames()) / kMixerRate; }
};

class AudioFileReader;

// Decodes the first audio stream of any file FFmpeg reads. Null on failure, with FFmpeg's
// description of the problem in `error`.
std::shared_ptr<const PcmSound> DecodeAudioFile(const std::string& path, std::string& error);
// The same for a file already open, from where its reader stands.
std::shared_ptr<const PcmSound> DecodeAudioFile(AudioFileReader& reader, std::string& error);

// Decoded sounds by path, least recently used dropped first once over the byte budget.
// Sounds still playing stay alive through the mixer's reference. Failures are not kept,
// so a file that is fixed or appears later is tried again.
class SoundCache {
public:
    explicit SoundCache(std::size_t byteBudget = 64u << 20) : m_budget(byteBudget) {}

    // The cached sound, or a fresh decode (null with `error` set when that fails).
    std::shared_ptr<const PcmSound> Get(const std::string& path, std::string& error);
    // The cached sound, or null without decoding.
    std::shared_ptr<const PcmSound> Find(const std::string& path);
    // Keeps `sound` as the decode of `path` and returns it, or the one already kept.
    std::shared_ptr<const PcmSound> Put(const std::string& path,
                                        std::shared_ptr<const PcmSound> sound);
    std::size_t Bytes() const;
    std::size_t Count() const;

private:
    struct Entry {
        std::shared_ptr<const PcmSound> sound;
        std::list<std::string>::iterator recency;
    };
    void Trim();

    std::size_t m_budget;
    std::size_t m_bytes = 0;
    std::unordered_map<std::string, Entry> m_entries;
    std::list<std::string> m_recency;  // most recently used first
    mutable std::mutex m_mutex;
};

}  // namespace kiv
