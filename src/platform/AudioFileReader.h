#pragma once
// One open audio file, decoded a frame at a time into the mixer's format: the whole-file
// decode of short sounds and the decoder thread of streamed ones share it. FFmpeg's headers
// stay in the .cpp. Not thread-safe: one thread uses a reader at a time.

#include <memory>
#include <string>
#include <vector>

namespace kiv {

class AudioFileReader {
public:
    // What a read ended with.
    enum class Status { More, End, Failed };

    // Opens the first audio stream of any file FFmpeg reads. Null on failure, with FFmpeg's
    // description of the problem in `error`.
    static std::unique_ptr<AudioFileReader> Open(const std::string& path, std::string& error);
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    // Seconds the container says the sound lasts, without decoding; 0 when it does not say.
    double Duration() const;
    // Makes the next reads start `seconds` into the sound, measured as the whole-file decode
    // counts it, as closely as the container's timestamps tell (ASF's are whole
    // milliseconds). Only before the first read.
    void StartAt(double seconds);
    // Appends the next decoded frames (interleaved stereo at kMixerRate) to `out`: More
    // while the file goes on, End once its last frames are appended, Failed with FFmpeg's
    // description in `error` on damaged input.
    Status ReadMore(std::vector<float>& out, std::string& error);

private:
    struct Session;
    explicit AudioFileReader(std::unique_ptr<Session> session);

    std::unique_ptr<Session> m_session;
};

}  // namespace kiv
