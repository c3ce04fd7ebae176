#include "platform/AudioFileReader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/AudioDecoder.h"

namespace kiv {

namespace {

std::string Describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, text, sizeof text) != 0) {
        return "unknown decoder error " + std::to_string(code);
    }
    return text;
}

// A start further in than this is reached by seeking the file rather than decoding up to
// it; the seek aims this far early, since containers land on a packet at or before the
// time asked and decoders may label frames a little late.
constexpr double kSeekMarginSeconds = 0.5;

}  // namespace

// Owns every FFmpeg object of one file, so each early return frees them all.
struct AudioFileReader::Session {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    AVChannelLayout inputLayout{};
    int stream = -1;

    bool draining = false;  // the end of the file went to the decoder
    bool done = false;      // the resampler's tail went out too
    // Frames are placed by their timestamps counted from the first frame's, so a seek
    // lands where the whole-file decode has the same samples (some decoders label their
    // first frame late by their delay).
    bool originSet = false;
    std::int64_t origin = AV_NOPTS_VALUE;
    double nextStart = 0;  // where the next frame begins when it carries no timestamp
    double startAt = 0;    // output before this many seconds is dropped
    bool trimming = false;
    bool seekPending = false;

    ~Session() {
        av_channel_layout_uninit(&inputLayout);
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // Appends `inFrames` input frames (null flushes the resampler) to `out`.
    int Convert(const std::uint8_t** input, int inFrames, std::vector<float>& out) {
        const int room = swr_get_out_samples(resampler, inFrames);
        if (room < 0) {
            return room;
        }
        if (room == 0) {
            return 0;
        }
        const std::size_t used = out.size();
        out.resize(used + static_cast<std::size_t>(room) * kMixerChannels);
        std::uint8_t* target = reinterpret_cast<std::uint8_t*>(out.data() + used);
        const int made = swr_convert(resampler, &target, room, input, inFrames);
        if (made < 0) {
            out.resize(used);
            return made;
        }
        out.resize(used + static_cast<std::size_t>(made) * kMixerChannels);
        return 0;
    }

    // Seconds into the sound where the received frame begins.
    double FrameStart() {
        const std::int64_t pts = frame->best_effort_timestamp;
        if (!originSet) {
            originSet = true;
            origin = pts;
        }
        if (pts == AV_NOPTS_VALUE || origin == AV_NOPTS_VALUE) {
            return nextStart;
        }
        return static_cast<double>(pts - origin) * av_q2d(format->streams[stream]->time_base);
    }

    // Converts the received frame (null: the resampler's tail) onto `out`, dropping what
    // lies before startAt.
    int Emit(bool tail, std::vector<float>& out) {
        double start = nextStart;
        if (!tail) {
            start = FrameStart();
            nextStart = start + static_cast<double>(frame->nb_samples) / codec->sample_rate;
        }
        const std::size_t used = out.size();
        const int rc = tail ? Convert(nullptr, 0, out)
                            : Convert(const_cast<const std::uint8_t**>(frame->extended_data),
                                      frame->nb_samples, out);
        if (rc < 0 || !trimming) {
            return rc;
        }
        const std::size_t made = (out.size() - used) / kMixerChannels;
        const double skip = std::max((startAt - start) * kMixerRate, 0.0);
        if (skip >= static_cast<double>(made)) {
            out.resize(used);
            return 0;
        }
        const auto drop = static_cast<std::ptrdiff_t>(std::lround(skip)) * kMixerChannels;
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(used),
                  out.begin() + static_cast<std::ptrdiff_t>(used) + drop);
        trimming = false;
        return 0;
    }

    // Once the first frame has fixed the origin, jumps close to startAt when it is far.
    // A container that cannot seek is decoded up to it instead, so failure is no error.
    int SeekIfFar() {
        seekPending = false;
        if (startAt - nextStart <= kSeekMarginSeconds) {
            return 0;
        }
        const AVStream* s = format->streams[stream];
        const double seconds = startAt - kSeekMarginSeconds;
        std::int64_t ts = static_cast<std::int64_t>(seconds / av_q2d(s->time_base));
        if (s->start_time != AV_NOPTS_VALUE) {
            ts += s->start_time;
        }
        if (av_seek_frame(format, stream, ts, AVSEEK_FLAG_BACKWARD) < 0) {
            return 0;
        }
        avcodec_flush_buffers(codec);
        // Frames without timestamps are placed by the seek target from here on.
        nextStart = seconds;
        // Drops whatever the resampler held from before the jump.
        return swr_init(resampler);
    }
};

AudioFileReader::AudioFileReader(std::unique_ptr<Session> session)
    : m_session(std::move(session)) {}

AudioFileReader::~AudioFileReader() = default;

std::unique_ptr<AudioFileReader> AudioFileReader::Open(const std::string& path,
                                                       std::string& error) {
    // Failures come back as error texts; FFmpeg's own warnings about damaged input would
    // only clutter standard error.
    static const bool quiet = (av_log_set_level(AV_LOG_FATAL), true);
    (void)quiet;
    auto s = std::make_unique<Session>();
    const auto fail = [&error](int code) {
        error = Describe(code);
        return nullptr;
    };
    int rc = avformat_open_input(&s->format, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        return fail(rc);
    }
    if ((rc = avformat_find_stream_info(s->format, nullptr)) < 0) {
        return fail(rc);
    }
    const AVCodec* decoder = nullptr;
    s->stream = av_find_best_stream(s->format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (s->stream < 0) {
        return fail(s->stream);
    }
    s->codec = avcodec_alloc_context3(decoder);
    if (s->codec == nullptr) {
        return fail(AVERROR(ENOMEM));
    }
    if ((rc = avcodec_parameters_to_context(s->codec, s->format->streams[s->stream]->codecpar)) <
            0 ||
        (rc = avcodec_open2(s->codec, decoder, nullptr)) < 0) {
        return fail(rc);
    }
    // Some containers leave the layout unspecified; assume the usual one for the count.
    if (s->codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&s->inputLayout, s->codec->ch_layout.nb_channels);
    } else if ((rc = av_channel_layout_copy(&s->inputLayout, &s->codec->ch_layout)) < 0) {
        return fail(rc);
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;  // FFmpeg 5.1 takes it non-const
    if ((rc = swr_alloc_set_opts2(&s->resampler, &stereo, AV_SAMPLE_FMT_FLT, kMixerRate,
                                  &s->inputLayout, s->codec->sample_fmt, s->codec->sample_rate, 0,
                                  nullptr)) < 0 ||
        (rc = swr_init(s->resampler)) < 0) {
        return fail(rc);
    }
    s->packet = av_packet_alloc();
    s->frame = av_frame_alloc();
    if (s->packet == nullptr || s->frame == nullptr) {
        return fail(AVERROR(ENOMEM));
    }
    error.clear();
    return std::unique_ptr<AudioFileReader>(new AudioFileReader(std::move(s)));
}

double AudioFileReader::Duration() const {
    const AVFormatContext* format = m_session->format;
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
        return static_cast<double>(format->duration) / AV_TIME_BASE;
    }
    const AVStream* s = format->streams[m_session->stream];
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0) {
        return static_cast<double>(s->duration) * av_q2d(s->time_base);
    }
    return 0.0;
}

void AudioFileReader::StartAt(double seconds) {
    Session& s = *m_session;
    s.startAt = std::max(seconds, 0.0);
    s.trimming = s.startAt > 0;
    s.seekPending = s.trimming;
}

AudioFileReader::Status AudioFileReader::ReadMore(std::vector<float>& out, std::string& error) {
    Session& s = *m_session;
    const auto fail = [&error](int code) {
        error = Describe(code);
        return Status::Failed;
    };
    while (!s.done) {
        int rc = avcodec_receive_frame(s.codec, s.frame);
        if (rc == 0) {
            rc = s.Emit(false, out);
            av_frame_unref(s.frame);
            if (rc < 0 || (s.seekPending && (rc = s.SeekIfFar()) < 0)) {
                return fail(rc);
            }
            return Status::More;
        }
        if (rc == AVERROR_EOF) {
            s.done = true;
            if ((rc = s.Emit(true, out)) < 0) {
                return fail(rc);
            }
            break;
        }
        // AVERROR(EAGAIN) is the decoder asking for the next packet.
        if (rc != AVERROR(EAGAIN)) {
            return fail(rc);
        }
        if (s.draining) {
            return fail(AVERROR_BUG);
        }
        rc = av_read_frame(s.format, s.packet);
        if (rc == AVERROR_EOF) {
            s.draining = true;
            if ((rc = avcodec_send_packet(s.codec, nullptr)) < 0) {
                return fail(rc);
            }
            continue;
        }
        if (rc < 0) {
            return fail(rc);
        }
        if (s.packet->stream_index == s.stream) {
            rc = avcodec_send_packet(s.codec, s.packet);
        }
        av_packet_unref(s.packet);
        // A damaged packet ends the read: half a sound is worse than a clear error.
        if (rc < 0) {
            return fail(rc);
        }
    }
    return Status::End;
}

}  // namespace kiv
