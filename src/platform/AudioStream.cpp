#include "platform/AudioStream.h"

#include <utility>

namespace kiv {

namespace {

// The audio thread does not signal the decoder when it makes room (it makes no system
// calls), so a decoder waiting for room looks again this often: a twentieth of what the
// buffer holds, so it never runs dry even at a high rate, yet a full buffer (music paused,
// or muted with no sound card) wakes the decoder only ten times a second.
constexpr std::chrono::milliseconds kRoomPoll{100};

}  // namespace

AudioStream::AudioStream(std::string path, double startSeconds,
                         std::unique_ptr<AudioFileReader> opened)
    : m_path(std::move(path)),
      m_start(startSeconds),
      m_ring(std::make_shared<AudioRing>(kBufferFrames)) {
    m_thread =
        std::thread([this, reader = std::move(opened)]() mutable { Decode(std::move(reader)); });
}

AudioStream::~AudioStream() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool AudioStream::WaitUntilBuffered(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    return m_progress.wait_for(lock, timeout, [this] { return m_done || m_ring->Room() == 0; });
}

std::string AudioStream::Error() const {
    std::lock_guard lock(m_mutex);
    return m_error;
}

void AudioStream::Decode(std::unique_ptr<AudioFileReader> reader) {
    std::string error;
    if (reader == nullptr) {
        reader = AudioFileReader::Open(m_path, error);
    }
    if (reader != nullptr) {
        reader->StartAt(m_start);
        std::vector<float> staging;
        for (;;) {
            staging.clear();
            const AudioFileReader::Status status = reader->ReadMore(staging, error);
            // What decoded before a failure still plays; the voice then ends early.
            if (!Push(staging) || status != AudioFileReader::Status::More) {
                break;
            }
        }
    }
    m_ring->Finish();
    {
        std::lock_guard lock(m_mutex);
        m_error = std::move(error);
        m_done = true;
    }
    m_progress.notify_all();
}

bool AudioStream::Push(const std::vector<float>& samples) {
    const std::size_t frames = samples.size() / kMixerChannels;
    std::size_t written = 0;
    std::unique_lock lock(m_mutex, std::defer_lock);
    for (;;) {
        written += m_ring->Write(samples.data() + written * kMixerChannels, frames - written);
        lock.lock();
        // Under the lock, so a waiter between its check and its wait cannot miss it.
        m_progress.notify_all();
        if (m_stop) {
            return false;
        }
        if (written == frames) {
            return true;
        }
        if (m_wake.wait_for(lock, kRoomPoll, [this] { return m_stop; })) {
            return false;
        }
        lock.unlock();
    }
}

}  // namespace kiv
