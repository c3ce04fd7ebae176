#include "platform/AudioDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <utility>

namespace kiv {

namespace {

std::string Describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, text, sizeof text) != 0) {
        return "unknown decoder error " + std::to_string(code);
    }
    return text;
}

// Owns every FFmpeg object of one decode, so each early return frees them all.
struct DecodeSession {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    AVChannelLayout inputLayout{};

    ~DecodeSession() {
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

    // Converts every frame the decoder has ready; AVERROR(EAGAIN) and AVERROR_EOF are the
    // decoder's normal "nothing more now" answers.
    int Drain(std::vector<float>& out) {
        for (;;) {
            int rc = avcodec_receive_frame(codec, frame);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) {
                return 0;
            }
            if (rc < 0) {
                return rc;
            }
            rc = Convert(const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples,
                         out);
            av_frame_unref(frame);
            if (rc < 0) {
                return rc;
            }
        }
    }
};

}  // namespace

std::shared_ptr<const PcmSound> DecodeAudioFile(const std::string& path, std::string& error) {
    // Failures come back as error texts; FFmpeg's own warnings about damaged input would
    // only clutter standard error.
    static const bool quiet = (av_log_set_level(AV_LOG_FATAL), true);
    (void)quiet;
    DecodeSession s;
    const auto fail = [&error](int code) {
        error = Describe(code);
        return nullptr;
    };
    int rc = avformat_open_input(&s.format, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        return fail(rc);
    }
    if ((rc = avformat_find_stream_info(s.format, nullptr)) < 0) {
        return fail(rc);
    }
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0) {
        return fail(stream);
    }
    s.codec = avcodec_alloc_context3(decoder);
    if (s.codec == nullptr) {
        return fail(AVERROR(ENOMEM));
    }
    if ((rc = avcodec_parameters_to_context(s.codec, s.format->streams[stream]->codecpar)) < 0 ||
        (rc = avcodec_open2(s.codec, decoder, nullptr)) < 0) {
        return fail(rc);
    }
    // Some containers leave the layout unspecified; assume the usual one for the count.
    if (s.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&s.inputLayout, s.codec->ch_layout.nb_channels);
    } else if ((rc = av_channel_layout_copy(&s.inputLayout, &s.codec->ch_layout)) < 0) {
        return fail(rc);
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;  // FFmpeg 5.1 takes it non-const
    if ((rc = swr_alloc_set_opts2(&s.resampler, &stereo, AV_SAMPLE_FMT_FLT, kMixerRate,
                                  &s.inputLayout, s.codec->sample_fmt, s.codec->sample_rate, 0,
                                  nullptr)) < 0 ||
        (rc = swr_init(s.resampler)) < 0) {
        return fail(rc);
    }
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
    if (s.packet == nullptr || s.frame == nullptr) {
        return fail(AVERROR(ENOMEM));
    }

    auto sound = std::make_shared<PcmSound>();
    for (;;) {
        rc = av_read_frame(s.format, s.packet);
        if (rc == AVERROR_EOF) {
            break;
        }
        if (rc < 0) {
            return fail(rc);
        }
        if (s.packet->stream_index == stream) {
            rc = avcodec_send_packet(s.codec, s.packet);
        }
        av_packet_unref(s.packet);
        // A damaged packet fails the whole sound: half a sound is worse than a clear error.
        if (rc < 0 || (rc = s.Drain(sound->samples)) < 0) {
            return fail(rc);
        }
    }
    if ((rc = avcodec_send_packet(s.codec, nullptr)) < 0 || (rc = s.Drain(sound->samples)) < 0 ||
        (rc = s.Convert(nullptr, 0, sound->samples)) < 0) {
        return fail(rc);
    }
    sound->samples.shrink_to_fit();
    error.clear();
    return sound;
}

std::shared_ptr<const PcmSound> SoundCache::Get(const std::string& path, std::string& error) {
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_entries.find(path);
        if (found != m_entries.end()) {
            m_recency.splice(m_recency.begin(), m_recency, found->second.recency);
            error.clear();
            return found->second.sound;
        }
    }
    // Decode outside the lock; a racing decode of the same path just keeps the first one.
    std::shared_ptr<const PcmSound> sound = DecodeAudioFile(path, error);
    if (sound == nullptr) {
        return nullptr;
    }
    std::lock_guard lock(m_mutex);
    const auto [it, inserted] = m_entries.try_emplace(path);
    if (!inserted) {
        return it->second.sound;
    }
    m_recency.push_front(path);
    it->second = Entry{sound, m_recency.begin()};
    m_bytes += sound->samples.size() * sizeof(float);
    Trim();
    return sound;
}

void SoundCache::Trim() {
    // The newest entry stays even when it alone exceeds the budget: it is about to play.
    while (m_bytes > m_budget && m_recency.size() > 1) {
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
