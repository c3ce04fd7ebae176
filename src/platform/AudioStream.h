#pragma once
// A long sound decoded a little ahead of playing by its own thread, into a ring buffer a
// mixer voice reads: starting it never waits for the whole file, and memory holds only a
// couple of seconds of it. A stream plays from one place onwards; playing from elsewhere
// takes a new stream.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/AudioDecoder.h"
#include "platform/AudioFileReader.h"
#include "platform/AudioRing.h"

namespace kiv {

class AudioStream {
public:
    // Frames decoded ahead: enough to ride out a busy machine, little beside a whole decode.
    static constexpr std::size_t kBufferFrames = 2 * kMixerRate;

    // Starts decoding `path` from `startSeconds` on a new thread. `opened`, when given, is
    // that file already open and not yet read, so it is not opened twice.
    AudioStream(std::string path, double startSeconds,
                std::unique_ptr<AudioFileReader> opened = nullptr);
    // Stops the decoder and waits for it, also when it is waiting for room.
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // What a mixer voice plays.
    std::shared_ptr<StreamSource> Source() const { return m_ring; }
    // Seconds into the sound where the stream begins.
    double StartSeconds() const { return m_start; }
    // Waits at most `timeout` until the buffer is full or the decoder has finished; true
    // when it is.
    bool WaitUntilBuffered(std::chrono::milliseconds timeout);
    // Why decoding stopped early (a damaged or vanished file); empty otherwise.
    std::string Error() const;

private:
    // The decoder thread.
    void Decode(std::unique_ptr<AudioFileReader> reader);
    // Writes all of `samples`, waiting for room; false when told to stop meanwhile.
    bool Push(const std::vector<float>& samples);

    const std::string m_path;
    const double m_start;
    const std::shared_ptr<AudioRing> m_ring;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;      // the decoder waits here for room or a stop
    std::condition_variable m_progress;  // WaitUntilBuffered waits here
    bool m_stop = false;
    bool m_done = false;
    std::string m_error;
    std::thread m_thread;  // last: it starts once everything above exists
};

}  // namespace kiv
