/*
 * Decodes whole sound files through AudioFileReader and keeps the results in a least-recently-used
 * cache guarded by one mutex. Get tries Find first, decodes without holding the lock, then hands
 * the result to Put, which keeps the first decode of a path and trims the oldest entries once the
 * byte total passes the budget. Every path in m_entries is also in m_recency, and its entry holds
 * an iterator to its place there.
 */
#include "platform/AudioDecoder.h"

#include <utility>

#include "platform/AudioFileReader.h"

namespace kiv {

std::shared_ptr<const PcmSound> DecodeAudioFile(const std::string& path, std::string& error) {
    const std::unique_ptr<AudioFileReader> reader = AudioFileReader::Open(path, error);
    // A reader that fails to open has already filled in error, so null passes straight through.
    return reader == nullptr ? nullptr : DecodeAudioFile(*reader, error);
}

std::shared_ptr<const PcmSound> DecodeAudioFile(AudioFileReader& reader, std::string& error) {
    auto sound = std::make_shared<PcmSound>();
    for (;;) {
        // Each More appends another chunk to the same sample vector; only End hands the sound out,
        // with its spare capacity released.
        switch (reader.ReadMore(sound->samples, error)) {
            case AudioFileReader::Status::More:
                continue;
            case AudioFileReader::Status::End:
                sound->samples.shrink_to_fit();
                // A returned sound always comes with an empty error.
                error.clear();
                return sound;
            case AudioFileReader::Status::Failed:
                // A damaged packet fails the whole sound: half a sound is worse than a
                // clear error.
                return nullptr;
        }
    }
}

std::shared_ptr<const PcmSound> SoundCache::Get(const std::string& path, std::string& error) {
    if (std::shared_ptr<const PcmSound> cached = Find(path)) {
        error.clear();
        return cached;
    }
    // Decode outside the lock; a racing decode of the same path just keeps the first one.
    std::shared_ptr<const PcmSound> sound = DecodeAudioFile(path, error);
    return sound == nullptr ? nullptr : Put(path, std::move(sound));
}

std::shared_ptr<const PcmSound> SoundCache::Find(const std::string& path) {
    std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(path);
    if (found == m_entries.end()) {
        return nullptr;
    }
    // splice moves the path to the front without invalidating the stored iterator, marking it most
    // recently used.
    m_recency.splice(m_recency.begin(), m_recency, found->second.recency);
    return found->second.sound;
}

std::shared_ptr<const PcmSound> SoundCache::Put(const std::string& path,
                                                std::shared_ptr<const PcmSound> sound) {
    std::lock_guard lock(m_mutex);
    // try_emplace claims the map slot first, so a path kept by a racing decode returns that sound
    // and the new one is dropped.
    const auto [it, inserted] = m_entries.try_emplace(path);
    if (!inserted) {
        return it->second.sound;
    }
    m_recency.push_front(path);
    // Bytes count samples as floats: one second of stereo at 44,100 Hz is 88,200 samples, or
    // 352,800 bytes.
    m_bytes += sound->samples.size() * sizeof(float);
    it->second = Entry{std::move(sound), m_recency.begin()};
    Trim();
    return it->second.sound;
}

void SoundCache::Trim() {
    // The newest entry stays even when it alone exceeds the budget: it is about to play.
    while (m_bytes > m_budget && m_recency.size() > 1) {
        // The list's back is the least recently used path; its map entry is looked up by name so
        // its size can be subtracted.
        const auto found = m_entries.find(m_recency.back());
        m_bytes -= found->second.sound->samples.size() * sizeof(float);
        m_entries.erase(found);
        m_recency.pop_back();
    }
}

std::size_t SoundCache::Bytes() const {
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

std::size_t SoundCache::Count() const {
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

}  // namespace kiv
