#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "platform/AudioDecoder.h"
#include "platform/AudioMixer.h"
#include "platform/AudioRing.h"
#include "platform/AudioStream.h"

namespace kiv {
namespace {

using namespace std::chrono_literals;

// Long enough for a decoder thread on a loaded machine; a healthy one takes milliseconds.
constexpr auto kPatience = 10s;

// Interleaved stereo frames whose both sides hold first, first + 1, ...
std::vector<float> Counting(std::size_t first, std::size_t frames) {
    std::vector<float> samples;
    for (std::size_t i = first; i < first + frames; ++i) {
        samples.push_back(static_cast<float>(i));
        samples.push_back(static_cast<float>(i));
    }
    return samples;
}

std::shared_ptr<const PcmSound> DecodeLong() {
    std::string error;
    auto sound = DecodeAudioFile(MediaFixture("long.wma"), error);
    EXPECT_NE(sound, nullptr) << error;
    return sound;
}

TEST(AudioRingTest, WrapsAroundWithoutOverfillingOrOverreading) {
    AudioRing ring(5);
    EXPECT_EQ(ring.Write(Counting(0, 3).data(), 3), 3u);
    std::vector<float> out(20, -1.0f);
    EXPECT_EQ(ring.Read(out.data(), 2), 2u);
    EXPECT_EQ(out[2], 1.0f);
    // Four more fit and wrap past the end; the rest do not.
    EXPECT_EQ(ring.Write(Counting(3, 6).data(), 6), 4u);
    EXPECT_EQ(ring.Room(), 0u);
    EXPECT_EQ(ring.Write(Counting(7, 1).data(), 1), 0u);
    EXPECT_EQ(ring.Read(out.data(), 10), 5u);
    EXPECT_EQ(out, (std::vector<float>{2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
                                       -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(ring.Read(out.data(), 1), 0u);

    // Exhausted only once finished and read to the end.
    EXPECT_FALSE(ring.Exhausted());
    ring.Write(Counting(7, 1).data(), 1);
    ring.Finish();
    EXPECT_FALSE(ring.Exhausted());
    ring.Read(out.data(), 1);
    EXPECT_TRUE(ring.Exhausted());
}

TEST(AudioRingTest, CarriesEveryFrameInOrderFromOneThreadToAnother) {
    constexpr std::size_t kFrames = 200000;
    AudioRing ring(1000);
    std::thread producer([&ring] {
        // Odd chunk sizes, so writes and reads wrap at different places.
        for (std::size_t sent = 0; sent < kFrames;) {
            const std::vector<float> chunk =
                Counting(sent, std::min<std::size_t>(77, kFrames - sent));
            std::size_t done = 0;
            while (done < chunk.size() / 2) {
                done += ring.Write(chunk.data() + done * 2, chunk.size() / 2 - done);
                std::this_thread::yield();
            }
            sent += done;
        }
        ring.Finish();
    });
    std::vector<float> out(2 * 53);
    std::size_t expected = 0;
    bool inOrder = true;
    while (!ring.Exhausted()) {
        const std::size_t got = ring.Read(out.data(), 53);
        for (std::size_t i = 0; i < got && inOrder; ++i) {
            inOrder = out[i * 2] == static_cast<float>(expected) && out[i * 2 + 1] == out[i * 2];
            ++expected;
        }
        if (got == 0) {
            std::this_thread::yield();
        }
    }
    producer.join();
    EXPECT_TRUE(inOrder) << "frame " << expected - 1 << " came out of order";
    EXPECT_EQ(expected, kFrames);
}

// A mixer voice on a ring the test fills itself, beside a cached voice on the same frames.
struct StreamedAndCached {
    explicit StreamedAndCached(std::size_t frames, double rate)
        : sound(Ramp(frames)), ring(std::make_shared<AudioRing>(frames)) {
        ring->Write(sound->samples.data(), frames);
        ring->Finish();
        streamed.StartStream(ring, 0, 0, rate);
        cached.Start(sound, 0, 0, rate);
    }
    std::shared_ptr<const PcmSound> sound;
    std::shared_ptr<AudioRing> ring;
    AudioMixer streamed;
    AudioMixer cached;
};

TEST(StreamedVoiceTest, PlaysExactlyAsACachedVoiceAtAnyRate) {
    for (const double rate : {1.0, 0.5, 2.0, 0.37, 3.3, 1000.0}) {
        SCOPED_TRACE("rate " + std::to_string(rate));
        // Far more frames than a voice takes from its stream at once, so it refills often;
        // the fastest rate steps over several times that between two output frames.
        StreamedAndCached voices(3000, rate);
        for (int chunk = 0; voices.cached.VoiceCount() > 0; ++chunk) {
            ASSERT_LT(chunk, 1000);
            EXPECT_EQ(MixFrames(voices.streamed, 97), MixFrames(voices.cached, 97))
                << "chunk " << chunk;
            EXPECT_EQ(voices.streamed.VoiceCount(), voices.cached.VoiceCount())
                << "both end in the same chunk";
        }
    }
}

TEST(StreamedVoiceTest, RunningShortPlaysSilenceAndGoesOnWhereItStopped) {
    const std::shared_ptr<const PcmSound> ramp = Ramp(200);
    const auto ring = std::make_shared<AudioRing>(200);
    ring->Write(ramp->samples.data(), 100);
    AudioMixer mixer;
    const VoiceId id = mixer.StartStream(ring, 0, 0, 0.5);

    // Frame 99 waits for its neighbour, so 198 output frames (0 … 98.5) sound.
    const std::vector<float> first = MixFrames(mixer, 250);
    EXPECT_FLOAT_EQ(first[2 * 1], 0.5f / 200);
    EXPECT_FLOAT_EQ(first[2 * 197], 98.5f / 200);
    EXPECT_TRUE(IsSilent({first.begin() + 2 * 198, first.end()}));
    EXPECT_TRUE(mixer.IsActive(id)) << "a stream that runs short is not over";

    mixer.SetPaused(id, true);
    ring->Write(ramp->samples.data() + 200, 100);
    ring->Finish();
    EXPECT_TRUE(IsSilent(MixFrames(mixer, 50)));
    mixer.SetPaused(id, false);
    const std::vector<float> rest = MixFrames(mixer, 250);
    EXPECT_FLOAT_EQ(rest[0], 99.0f / 200) << "it goes on from where it waited";
    EXPECT_FLOAT_EQ(rest[2 * 200], 199.0f / 200);
    EXPECT_FLOAT_EQ(rest[2 * 201], 199.0f / 200) << "the last frame holds to its end";
    EXPECT_TRUE(IsSilent({rest.begin() + 2 * 202, rest.end()}));
    EXPECT_FALSE(mixer.IsActive(id));
}

TEST(AudioStreamTest, StreamsTheSameSamplesAsTheWholeDecode) {
    const auto whole = DecodeLong();
    ASSERT_NE(whole, nullptr);
    AudioStream stream(MediaFixture("long.wma"), 0.0);
    AudioMixer mixer;
    mixer.StartStream(stream.Source());
    // A second at a time, each after the decoder has filled its two-second buffer, so
    // every pull finds its frames whatever the machine's speed.
    std::vector<float> heard;
    while (mixer.VoiceCount() > 0) {
        ASSERT_LT(heard.size(), whole->samples.size() + kMixerRate * kMixerChannels);
        ASSERT_TRUE(stream.WaitUntilBuffered(kPatience));
        const std::vector<float> second = MixFrames(mixer, kMixerRate);
        heard.insert(heard.end(), second.begin(), second.end());
    }
    EXPECT_EQ(stream.Error(), "");
    ASSERT_GE(heard.size(), whole->samples.size());
    EXPECT_TRUE(IsSilent({heard.begin() + static_cast<long>(whole->samples.size()), heard.end()}))
        << "nothing after the end";
    heard.resize(whole->samples.size());
    EXPECT_TRUE(SameSamples(heard, *whole, 0, 0.0f));
    EXPECT_FALSE(IsSilent(heard));
}

TEST(AudioStreamTest, StartsWithinTwoMillisecondsOfTheTimeAsked) {
    const auto whole = DecodeLong();
    ASSERT_NE(whole, nullptr);
    // Near the start the decoder reads up to the time; further in it seeks the file. The
    // container stamps packets in whole milliseconds, which limits how close it can land.
    for (const double start : {0.2, 3.0, 7.31, 20.0, 24.5}) {
        SCOPED_TRACE("from " + std::to_string(start) + " s");
        AudioStream stream(MediaFixture("long.wma"), start);
        ASSERT_TRUE(stream.WaitUntilBuffered(kPatience));
        std::vector<float> heard(kMixerRate / 4 * kMixerChannels);
        ASSERT_EQ(stream.Source()->Read(heard.data(), kMixerRate / 4), kMixerRate / 4);
        const auto at = static_cast<std::size_t>(start * kMixerRate);
        const std::optional<long> shift = ShiftOf(heard, *whole, at, 2 * kMixerRate / 1000);
        EXPECT_TRUE(shift.has_value()) << "these samples are not near the time asked";
    }
}

TEST(AudioStreamTest, EndsItsThreadWhenDestroyedWhileTheBufferIsFull) {
    const auto whole = DecodeLong();
    ASSERT_NE(whole, nullptr);
    AudioMixer mixer;
    {
        AudioStream stream(MediaFixture("long.wma"), 0.0);
        mixer.StartStream(stream.Source());
        ASSERT_TRUE(stream.WaitUntilBuffered(kPatience));
        // The decoder now waits for room that never comes; the stream's end must stop it.
    }
    // The voice outlives the stream: it plays what was buffered, then ends.
    const std::size_t buffered = AudioStream::kBufferFrames;
    const std::vector<float> heard = MixFrames(mixer, buffered + 10);
    EXPECT_TRUE(SameSamples({heard.begin(), heard.begin() + buffered * 2}, *whole, 0, 0.0f));
    EXPECT_TRUE(IsSilent({heard.begin() + buffered * 2, heard.end()}));
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(AudioStreamTest, AFileThatCannotBeReadEndsTheStreamWithTheReason) {
    AudioStream stream(MediaFixture("missing.wma"), 0.0);
    ASSERT_TRUE(stream.WaitUntilBuffered(kPatience));
    EXPECT_NE(stream.Error().find("No such file"), std::string::npos) << stream.Error();
    EXPECT_TRUE(stream.Source()->Exhausted());
}

}  // namespace
}  // namespace kiv
