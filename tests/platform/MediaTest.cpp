/*
 * Tests the audio stack: decoding files to interleaved stereo floats, the decoded-sound cache, the
 * mixer's summing, gain, rate and pausing, the alert beep, the media player's clock-driven
 * position and completion, streamed playback of long files, and opening a device under chosen SDL
 * drivers. Player tests install a manual timer and clock pair in SetUp and remove it in TearDown,
 * so player time moves only when a test calls timers.Advance. Sound is never pushed to hardware
 * here: the test pulls mixer output with MixFrames and checks it sample by sample. Streamed tests
 * compare what the mixer gives against a whole decode of the same fixture, waiting for the
 * decoder's buffer before each pull.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "platform/AudioDecoder.h"
#include "platform/AudioDevice.h"
#include "platform/AudioMixer.h"
#include "platform/AudioServices.h"
#include "platform/Diagnostics.h"
#include "platform/MediaPlayer.h"
#include "platform/Timers.h"

namespace kiv {
namespace {

TEST(DecodeTest, WmaTonesDecodeToTheirLengthAndPitch) {
    struct Case {
        const char* file;
        double seconds;
    };
    // Each fixture with the length in seconds it was made with.
    for (const Case& c : {Case{"tone.wma", 0.5}, Case{"short.wma", 0.2}}) {
        SCOPED_TRACE(c.file);
        // Pre-filled so the check below proves a successful decode clears the message rather than
        // leaving it untouched.
        std::string error = "stale";
        const auto sound = DecodeAudioFile(MediaFixture(c.file), error);
        ASSERT_NE(sound, nullptr) << error;
        EXPECT_EQ(error, "");
        // These fixtures decode to whole 2048-sample blocks, up to 46 ms short of the
        // length they were made with.
        EXPECT_NEAR(sound->Seconds(), c.seconds, 0.05);
        // A 440 Hz sine crosses zero 880 times a second; a wrong sample rate or a mangled
        // channel layout shifts this. Only the middle half counts: the codec blurs the ends.
        float peak = 0;
        int crossings = 0;
        const std::size_t begin = sound->Frames() / 4;
        const std::size_t end = sound->Frames() * 3 / 4;
        // Samples are interleaved stereo: frame i keeps its left sample at 2i and its right at
        // 2i+1.
        for (std::size_t i = 0; i < sound->Frames(); ++i) {
            const float left = sound->samples[i * 2];
            peak = std::max(peak, std::abs(left));
            // The tones carry the same signal on both sides, so any channel swap or smear beyond
            // 1e-4 fails here at the first bad frame.
            ASSERT_NEAR(sound->samples[i * 2 + 1], left, 1e-4) << "both sides at frame " << i;
            if (i > begin && i < end) {
                // A crossing is any change of sign between this frame's left sample and the
                // previous frame's; i > begin keeps i - 1 in range.
                crossings += (left >= 0) != (sound->samples[(i - 1) * 2] >= 0);
            }
        }
        // Two crossings per cycle, so crossings / seconds / 2 is the pitch: a 0.5 s tone's middle
        // half lasts 0.25 s, and 220 crossings there give 220 / 0.25 / 2 = 440 Hz.
        const double seconds = static_cast<double>(end - begin) / kMixerRate;
        EXPECT_NEAR(crossings / seconds / 2, 440.0, 10.0);
        // Rules out a decode that is present but close to silence.
        EXPECT_GT(peak, 0.05f);
    }
}

TEST(DecodeTest, UnreadableFilesGiveTheDecodersDescription) {
    for (const char* file : {"corrupt.wma", "missing.wma"}) {
        SCOPED_TRACE(file);
        std::string error;
        EXPECT_EQ(DecodeAudioFile(MediaFixture(file), error), nullptr);
        EXPECT_NE(error, "");
    }
    // The missing-file message carries the system's own error text.
    std::string error;
    DecodeAudioFile(MediaFixture("missing.wma"), error);
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(DecodeTest, CacheDecodesOnceAndForgetsFailuresAndOldSounds) {
    SoundCache cache;
    std::string error;
    const auto first = cache.Get(MediaFixture("tone.wma"), error);
    ASSERT_NE(first, nullptr) << error;
    // Same path, same shared sound: the second Get does not decode again.
    EXPECT_EQ(cache.Get(MediaFixture("tone.wma"), error), first);
    // A failed decode is not stored, so the count stays at one.
    EXPECT_EQ(cache.Get(MediaFixture("corrupt.wma"), error), nullptr);
    EXPECT_NE(error, "");
    EXPECT_EQ(cache.Count(), 1u);
    // Bytes counts only the float sample storage of what is held.
    EXPECT_EQ(cache.Bytes(), first->samples.size() * sizeof(float));

    // Over budget the least recently used goes, but the sound just asked for stays.
    SoundCache tiny(1);
    ASSERT_NE(tiny.Get(MediaFixture("tone.wma"), error), nullptr);
    // Asking for a second sound pushes out the first, leaving one entry, and the entry kept is the
    // one just returned.
    const auto latest = tiny.Get(MediaFixture("short.wma"), error);
    ASSERT_NE(latest, nullptr);
    EXPECT_EQ(tiny.Count(), 1u);
    EXPECT_EQ(tiny.Get(MediaFixture("short.wma"), error), latest);
}

TEST(MixerTest, SumsRunningVoicesAndClampsTheSum) {
    AudioMixer mixer;
    mixer.Start(Constant(0.25f, 100));
    mixer.Start(Constant(0.5f, 100));
    // Two voices add: 0.25 + 0.5 = 0.75, below the limit.
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.75f);
    // A third voice makes 1.25, which the mixer holds at 1.0 on both channels.
    mixer.Start(Constant(0.5f, 100));
    const std::vector<float> loud = MixFrames(mixer, 1);
    EXPECT_EQ(loud[0], 1.0f);
    EXPECT_EQ(loud[1], 1.0f);

    AudioMixer negative;
    // Clamping works below zero too: -0.75 twice is -1.5, held at -1.0.
    negative.Start(Constant(-0.75f, 100));
    negative.Start(Constant(-0.75f, 100));
    EXPECT_EQ(MixFrames(negative, 1)[0], -1.0f);
}

TEST(MixerTest, VolumeAndBalanceAttenuateInHundredthsOfADecibel) {
    struct Case {
        int volume;
        int balance;
        float left;
        float right;
    };
    // Gain is 10^(hundredths / 2000): -2000 gives 0.1 and -600 gives 0.501187; -10000 or lower is
    // silence and positive volume is capped at unity. Positive balance cuts the left side and
    // negative the right. The cuts add up: volume -2000 with balance 2000 leaves the left at -4000
    // (0.01); volume -9000 with balance 2000 puts the left past the floor at 0 and the right at
    // 10^(-4.5).
    const Case cases[] = {
        {0, 0, 1.0f, 1.0f},         {-10000, 0, 0.0f, 0.0f},
        {-2000, 0, 0.1f, 0.1f},     {-600, 0, 0.501187f, 0.501187f},
        {-20000, 0, 0.0f, 0.0f},    {500, 0, 1.0f, 1.0f},
        {0, 2000, 0.1f, 1.0f},      {0, -2000, 1.0f, 0.1f},
        {0, 10000, 0.0f, 1.0f},     {0, -10000, 1.0f, 0.0f},
        {-2000, 2000, 0.01f, 0.1f}, {-9000, 2000, 0.0f, 3.16228e-5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("volume " + std::to_string(c.volume) + ", balance " +
                     std::to_string(c.balance));
        AudioMixer mixer;
        // A steady 0.5 source, so each expected output is 0.5 times the side's gain.
        mixer.Start(Constant(0.5f, 10), c.volume, c.balance);
        const std::vector<float> out = MixFrames(mixer, 1);
        EXPECT_NEAR(out[0], 0.5f * c.left, 1e-6f);
        EXPECT_NEAR(out[1], 0.5f * c.right, 1e-6f);
    }
}

TEST(MixerTest, RateStepsTheSourceAndEndsTheVoiceSooner) {
    AudioMixer mixer;
    // As the expectations below read it, the ramp's source frame k holds k / 100; at rate 2.0,
    // output frame n plays source frame 2n.
    const VoiceId fast = mixer.Start(Ramp(100), 0, 0, 2.0);
    const std::vector<float> out = MixFrames(mixer, 60);
    EXPECT_FLOAT_EQ(out[2 * 10], 0.20f);  // frame 10 plays source frame 20
    EXPECT_FLOAT_EQ(out[2 * 49], 0.98f);
    // Output frame 50 would need source frame 100, one past the end of a 100-frame source, so the
    // voice has already ended.
    EXPECT_EQ(out[2 * 50], 0.0f) << "the source ran out after 50 frames";
    EXPECT_FALSE(mixer.IsActive(fast));

    // At rate 0.5 output frames fall between source frames and are interpolated linearly: frame 3
    // reads source 1.5, halfway between 0.01 and 0.02.
    mixer.Start(Ramp(100), 0, 0, 0.5);
    const std::vector<float> slow = MixFrames(mixer, 4);
    EXPECT_FLOAT_EQ(slow[2 * 1], 0.005f);  // halfway between source frames 0 and 1
    EXPECT_FLOAT_EQ(slow[2 * 3], 0.015f);
}

TEST(MixerTest, PausedAndStoppedVoicesAddNothing) {
    AudioMixer mixer;
    const VoiceId id = mixer.Start(Ramp(100));
    // Plays source frames 0 to 9, so the voice resumes at frame 10 (0.10).
    MixFrames(mixer, 10);
    mixer.SetPaused(id, true);
    EXPECT_TRUE(IsSilent(MixFrames(mixer, 10)));
    mixer.SetPaused(id, false);
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.10f) << "a paused voice keeps its place";
    mixer.Stop(id);
    EXPECT_FALSE(mixer.IsActive(id));
    EXPECT_TRUE(IsSilent(MixFrames(mixer, 10)));
    mixer.Stop(id);  // stopping twice is harmless
}

TEST(AlertSoundTest, IsAShortAudibleToneOfItsOwnThatPlaysOut) {
    AudioServices audio(false);
    audio.Beep();
    ASSERT_EQ(audio.Mixer().VoiceCount(), 1u);
    // A twentieth of a second of output, all of it taken from the beep's voice.
    const std::vector<float> first = MixFrames(audio.Mixer(), kMixerRate / 20);
    EXPECT_FALSE(IsSilent(first));
    float loudest = 0;
    for (float sample : first) loudest = std::max(loudest, std::abs(sample));
    EXPECT_LT(loudest, 0.9f) << "an alert, not a blast";
    audio.Beep();
    // A second Beep adds a voice rather than restarting the first.
    EXPECT_EQ(audio.Mixer().VoiceCount(), 2u) << "each alert sounds";
    // Gone within a second: it never becomes a drone.
    MixFrames(audio.Mixer(), kMixerRate);
    EXPECT_EQ(audio.Mixer().VoiceCount(), 0u);
}

class MediaPlayerTest : public ::testing::Test {
protected:
    // The installed clock reads the manual timers' clock, so Advance moves both.
    struct TimersClock : Clock {
        explicit TimersClock(const ManualTimers& t) : timers(t) {}
        std::int64_t NowMs() const override { return timers.GetClock().NowMs(); }
        const ManualTimers& timers;
    };

    // Points the player's time services at this fixture's clock and timers; TearDown clears them
    // so no later test reads members of a destroyed fixture.
    void SetUp() override { InstallTimeServices(&clock, &timers); }
    void TearDown() override { InstallTimeServices(nullptr, nullptr); }

    // Opens a fixture in `p`, failing the test when it does not open.
    void OpenTone(MediaPlayer& p, const char* file = "tone.wma") {
        std::string error;
        ASSERT_TRUE(p.Open(MediaFixture(file), error)) << error;
    }

    // Members are built in declaration order, which this order relies on: the clock refers to the
    // timers, and the player to the mixer and the cache.
    ManualTimers timers{5000};
    TimersClock clock{timers};
    AudioMixer mixer;
    SoundCache cache;
    MediaPlayer player{mixer, cache};
};

TEST_F(MediaPlayerTest, CompletesExactlyWhenElapsedTimesRateReachesTheDuration) {
    OpenTone(player);
    const double duration = player.Duration();
    ASSERT_NEAR(duration, 0.5, 0.05);
    for (const double rate : {1.0, 2.0, 0.5, 0.1}) {
        SCOPED_TRACE("rate " + std::to_string(rate));
        player.SetRate(rate);
        // Play starts again from zero, so each rate is timed from the beginning of the sound.
        player.Play();
        // Milliseconds until position reaches duration, rounded up: a 0.5 s sound is due after 250
        // ms at rate 2 and after 5000 ms at rate 0.1.
        const auto due = static_cast<std::int64_t>(std::ceil(duration * 1000 / rate));
        timers.Advance(due - 1);
        EXPECT_FALSE(player.IsComplete());
        EXPECT_LT(player.CurrentPosition(), duration);
        // Until the end, position is elapsed time times rate: 249 ms at rate 2 reads 0.498 s.
        EXPECT_NEAR(player.CurrentPosition(), (due - 1) * rate / 1000, 1e-9);
        timers.Advance(1);
        EXPECT_TRUE(player.IsComplete());
        // Well past the end the player stays complete and its position stays at the duration.
        timers.Advance(5000);
        EXPECT_TRUE(player.IsComplete());
        EXPECT_EQ(player.CurrentPosition(), duration) << "the position stops at the end";
    }
}

TEST_F(MediaPlayerTest, PauseHoldsTheClockAndPlayStartsOver) {
    OpenTone(player);
    player.Play();
    timers.Advance(100);
    player.Pause();
    timers.Advance(10000);
    EXPECT_FALSE(player.IsComplete());
    // 100 ms at rate 1 is 0.1 s, and the 10 s spent paused adds nothing.
    EXPECT_DOUBLE_EQ(player.CurrentPosition(), 0.1);

    player.SetRate(2.0);  // a rate change while paused applies only to later play
    // Run resumes from the held 0.1 s; 50 ms at the new rate 2 adds 0.1 s.
    player.Run();
    timers.Advance(50);
    EXPECT_DOUBLE_EQ(player.CurrentPosition(), 0.2);

    // Play, unlike Run, goes back to zero: 10 ms at rate 2 then reads 0.02 s.
    player.Play();
    EXPECT_EQ(player.CurrentPosition(), 0.0);
    timers.Advance(10);
    EXPECT_DOUBLE_EQ(player.CurrentPosition(), 0.02);

    player.Stop();
    timers.Advance(10000);
    EXPECT_FALSE(player.IsComplete()) << "a stopped player has not completed";
    EXPECT_EQ(player.CurrentPosition(), 0.0);
}

TEST_F(MediaPlayerTest, SeekingIsLimitedToTheSoundAndCountsTowardsCompletion) {
    OpenTone(player);
    const double duration = player.Duration();
    // Seeks are clamped to the range 0 to the duration.
    player.SetPosition(100);
    EXPECT_EQ(player.CurrentPosition(), duration);
    player.SetPosition(-1);
    EXPECT_EQ(player.CurrentPosition(), 0.0);

    player.Play();
    timers.Advance(100);
    // A seek replaces elapsed time: the 100 ms already played does not count, so completion comes
    // exactly 50 ms after seeking to 50 ms before the end.
    player.SetPosition(duration - 0.05);
    timers.Advance(49);
    EXPECT_FALSE(player.IsComplete());
    timers.Advance(1);
    EXPECT_TRUE(player.IsComplete());
}

TEST_F(MediaPlayerTest, SettingsAreLimitedAndAClosedPlayerAnswersZero) {
    struct RateCase {
        double asked;
        double got;
    };
    OpenTone(player);
    // Zero, negative and NaN rates fall back to 0.1, yet 0.05 is kept, so 0.1 is a fallback for
    // invalid rates and not a lower bound.
    for (const RateCase& c : {RateCase{0.0, 0.1}, RateCase{-3.0, 0.1},
                              RateCase{std::numeric_limits<double>::quiet_NaN(), 0.1},
                              RateCase{0.05, 0.05}, RateCase{1.5, 1.5}}) {
        player.SetRate(c.asked);
        EXPECT_EQ(player.Rate(), c.got) << "asked " << c.asked;
    }
    // Volume is held to the range -10000 to 0.
    const std::pair<int, int> volumes[] = {{500, 0}, {-20000, -10000}, {-1234, -1234}};
    for (const auto& [asked, got] : volumes) {
        player.SetVolume(asked);
        EXPECT_EQ(player.Volume(), got) << "asked " << asked;
    }
    // Balance is held to the range -10000 to 10000.
    const std::pair<int, int> balances[] = {{20000, 10000}, {-20000, -10000}, {-42, -42}};
    for (const auto& [asked, got] : balances) {
        player.SetBalance(asked);
        EXPECT_EQ(player.Balance(), got) << "asked " << asked;
    }

    // A new file starts with the defaults again.
    OpenTone(player, "short.wma");
    EXPECT_EQ(player.Rate(), 1.0);
    EXPECT_EQ(player.Volume(), 0);
    EXPECT_EQ(player.Balance(), 0);

    std::string error;
    // A failed Open leaves the player closed, even after an earlier file had opened.
    EXPECT_FALSE(player.Open(MediaFixture("corrupt.wma"), error));
    EXPECT_NE(error, "");
    EXPECT_FALSE(player.IsOpen());
    // On a closed player these calls do nothing: no voice starts, and every reading is zero,
    // including a rate of 0.0 instead of the 1.0 default.
    player.SetVolume(-500);
    player.SetRate(2);
    player.Play();
    timers.Advance(1000);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    EXPECT_FALSE(player.IsComplete());
    EXPECT_EQ(player.Duration(), 0.0);
    EXPECT_EQ(player.CurrentPosition(), 0.0);
    EXPECT_EQ(player.Rate(), 0.0);
    EXPECT_EQ(player.Volume(), 0);
}

TEST_F(MediaPlayerTest, EachPlayerSoundsOneVoiceAndItsSettingsReachTheMix) {
    // Two players share one mixer and one cache; each keeps at most one voice in the mixer.
    MediaPlayer other{mixer, cache};
    OpenTone(player);
    OpenTone(other, "short.wma");
    player.Play();
    player.Play();
    EXPECT_EQ(mixer.VoiceCount(), 1u) << "a second Play replaces the player's sound";
    other.Play();
    EXPECT_EQ(mixer.VoiceCount(), 2u) << "two players sound at once";

    other.Stop();
    EXPECT_FALSE(IsSilent(MixFrames(mixer, 4410)));
    // The player's volume change reaches its live voice at once.
    player.SetVolume(kSilentVolume);
    EXPECT_TRUE(IsSilent(MixFrames(mixer, 4410)));
    player.SetVolume(0);
    // Full right balance: the left side must be exactly zero while the right still carries the
    // tone.
    player.SetBalance(kBalanceLimit);
    const std::vector<float> rightOnly = MixFrames(mixer, 4410);
    float left = 0;
    float right = 0;
    for (std::size_t i = 0; i < rightOnly.size(); i += 2) {
        left = std::max(left, std::abs(rightOnly[i]));
        right = std::max(right, std::abs(rightOnly[i + 1]));
    }
    EXPECT_EQ(left, 0.0f);
    EXPECT_GT(right, 0.05f);
    // Pausing the player silences its voice in the mixer.
    player.Pause();
    EXPECT_TRUE(IsSilent(MixFrames(mixer, 100)));
}

TEST_F(MediaPlayerTest, HeadlessDeviceLetsFinishedSoundsGoWithTheClock) {
    // This device never plays sound; its Pump lets the mixer drop voices whose time on the clock
    // has run out.
    HeadlessAudioDevice device(mixer);
    EXPECT_FALSE(device.IsAudible());
    OpenTone(player);
    player.Play();
    // 250 ms into a tone of about 0.5 s, the voice is still running.
    timers.Advance(250);
    device.Pump();
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    // At 550 ms the sound has ended, so Pump removes its voice and the player reports completion.
    timers.Advance(300);
    device.Pump();
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    EXPECT_TRUE(player.IsComplete());

    // A player whose voice already played out sounds again after a seek back.
    player.SetPosition(0);
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    EXPECT_FALSE(player.IsComplete());
    EXPECT_FALSE(IsSilent(MixFrames(mixer, 4410)));
}

TEST_F(MediaPlayerTest, LongFilesStreamAndShortOnesPlayFromTheCache) {
    // The long fixture is streamed, its duration read from the container, and nothing is decoded
    // into the cache.
    OpenTone(player, "long.wma");
    EXPECT_TRUE(player.IsStreamed());
    EXPECT_NEAR(player.Duration(), 25.0, 0.05) << "the container's length";
    EXPECT_EQ(cache.Count(), 0u) << "a streamed file is never decoded whole";
    OpenTone(player, "tone.wma");
    EXPECT_FALSE(player.IsStreamed());
    EXPECT_EQ(cache.Count(), 1u);
    // Close clears the streamed state along with the file.
    player.Close();
    EXPECT_FALSE(player.IsStreamed());
}

// A player on the long fixture, which streams, and the whole decode to compare with.
class StreamedPlayerTest : public MediaPlayerTest {
protected:
    // The base SetUp runs first so time services exist before the player opens; a failed assert
    // here ends the test before its body runs.
    void SetUp() override {
        MediaPlayerTest::SetUp();
        std::string error;
        whole = DecodeAudioFile(MediaFixture("long.wma"), error);
        ASSERT_NE(whole, nullptr) << error;
        OpenTone(player, "long.wma");
        ASSERT_TRUE(player.IsStreamed());
    }

    // Waits (bounded) for the decoder to fill its two-second buffer, so that pulling up to
    // that much next finds every frame whatever the machine's speed.
    void Buffer() { ASSERT_TRUE(player.WaitUntilBuffered(std::chrono::seconds(10))); }

    // Seconds to a frame index, truncating.
    static std::size_t Frame(double seconds) {
        return static_cast<std::size_t>(seconds * kMixerRate);
    }

    std::shared_ptr<const PcmSound> whole;
};

TEST_F(StreamedPlayerTest, PlaysPausesAndStartsOverAtTheRightSamples) {
    HeadlessAudioDevice device(mixer);
    player.Play();
    Buffer();
    // Nothing is mixed during these 500 ms, yet after Pump the output starts exactly at the 0.5 s
    // frame (tolerance 0).
    timers.Advance(500);
    device.Pump();
    const std::vector<float> heard = MixFrames(mixer, 4410);
    EXPECT_FALSE(IsSilent(heard));
    EXPECT_TRUE(SameSamples(heard, *whole, Frame(0.5), 0.0f)) << "after half a second";

    // The 4410 frames mixed after the 0.5 s mark bring the place to 0.6 s; a 10 s pause with a
    // Pump in between does not move it.
    player.Pause();
    EXPECT_TRUE(IsSilent(MixFrames(mixer, 100)));
    timers.Advance(10000);
    device.Pump();
    player.Run();
    Buffer();
    EXPECT_TRUE(SameSamples(MixFrames(mixer, 100), *whole, Frame(0.6), 0.0f))
        << "a pause keeps the place";

    // Stop removes the voice and resets the place, so the next Play decodes again from the first
    // frame.
    player.Stop();
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    EXPECT_EQ(player.CurrentPosition(), 0.0);
    player.Play();
    Buffer();
    EXPECT_TRUE(SameSamples(MixFrames(mixer, 4410), *whole, 0, 0.0f)) << "a replay starts over";
    // A second Play replaces the voice instead of adding one and restarts from frame 0.
    player.Play();
    Buffer();
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    EXPECT_TRUE(SameSamples(MixFrames(mixer, 4410), *whole, 0, 0.0f)) << "so does a second Play";
}

TEST_F(StreamedPlayerTest, RateVolumeAndBalanceShapeTheStreamAsACachedSound) {
    struct Case {
        double rate;
        int volume;
        int balance;
    };
    for (const Case& c : {Case{2.0, 0, 0}, Case{0.5, -2000, 0}, Case{0.73, 0, kBalanceLimit},
                          Case{1.0, -600, -1500}}) {
        SCOPED_TRACE("rate " + std::to_string(c.rate) + ", volume " + std::to_string(c.volume) +
                     ", balance " + std::to_string(c.balance));
        player.SetRate(c.rate);
        player.SetVolume(c.volume);
        player.SetBalance(c.balance);
        player.Play();
        Buffer();
        AudioMixer reference;
        // A reference mixer plays the whole decode with the same settings; the streamed output
        // must match it exactly, so streaming applies the same resampling and gains as a cached
        // voice.
        reference.Start(whole, c.volume, c.balance, c.rate);
        const std::vector<float> heard = MixFrames(mixer, 22050);
        EXPECT_FALSE(IsSilent(heard));
        EXPECT_EQ(heard, MixFrames(reference, 22050));
    }
}

TEST_F(StreamedPlayerTest, SeekingRestartsTheDecoderThereWhileTheClockKeepsTime) {
    // Within two milliseconds: the container stamps its packets in whole milliseconds.
    const long slack = 2 * kMixerRate / 1000;
    player.Play();
    Buffer();
    timers.Advance(100);
    // After a seek, position reads the target exactly, whatever time has passed before.
    player.SetPosition(20.0);
    EXPECT_DOUBLE_EQ(player.CurrentPosition(), 20.0);
    Buffer();
    // The output must line up with the whole decode near the 20 s frame, within the slack.
    EXPECT_TRUE(ShiftOf(MixFrames(mixer, 11025), *whole, Frame(20.0), slack)) << "running";
    EXPECT_EQ(mixer.VoiceCount(), 1u);

    // A seek while paused refills the buffer but stays silent until Run, which then starts at 3 s.
    player.Pause();
    player.SetPosition(3.0);
    Buffer();
    EXPECT_TRUE(IsSilent(MixFrames(mixer, 100)));
    player.Run();
    EXPECT_TRUE(ShiftOf(MixFrames(mixer, 11025), *whole, Frame(3.0), slack)) << "paused";

    // A seek while stopped is kept: Run plays from 10 s.
    player.Stop();
    player.SetPosition(10.0);
    player.Run();
    Buffer();
    EXPECT_TRUE(ShiftOf(MixFrames(mixer, 11025), *whole, Frame(10.0), slack)) << "stopped";

    // Completion after a seek works as for a cached sound: exactly 50 ms after seeking 50 ms
    // before the end.
    player.SetPosition(player.Duration() - 0.05);
    timers.Advance(49);
    EXPECT_FALSE(player.IsComplete());
    timers.Advance(1);
    EXPECT_TRUE(player.IsComplete());
}

TEST_F(StreamedPlayerTest, PlaysToItsEndOnTheHeadlessDevice) {
    HeadlessAudioDevice device(mixer);
    player.Play();
    // A second at a time, half the buffer, each after the decoder has filled it.
    for (int second = 1; second <= 26; ++second) {
        Buffer();
        timers.Advance(1000);
        device.Pump();
        // The decode is a little shorter than the container says (24.94 s of 25.03 s).
        EXPECT_EQ(mixer.VoiceCount(), second < 25 ? 1u : 0u) << "after " << second << " s";
        EXPECT_EQ(player.IsComplete(), second > 25) << "after " << second << " s";
    }
}

TEST_F(StreamedPlayerTest, ClosingOrDestroyingWithAFullBufferEndsTheDecoder) {
    // Pausing leaves the decoder holding a full buffer; Close must still end it and remove the
    // voice.
    player.Play();
    player.Pause();
    Buffer();
    player.Close();
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    {
        // The player is destroyed at the end of this block with its buffer full; afterwards no
        // voice of its own is left in the mixer.
        MediaPlayer other{mixer, cache};
        OpenTone(other, "long.wma");
        other.Play();
        ASSERT_TRUE(other.WaitUntilBuffered(std::chrono::seconds(10)));
    }
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST_F(MediaPlayerTest, AStreamedFileThatVanishesIsSilentAndSaysWhy) {
    // mkdtemp fills in the trailing XXXXXX in place, hence the writable data(); it returns null on
    // failure.
    std::string folder = (std::filesystem::temp_directory_path() / "kivaudio-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/music.wma";
    std::filesystem::copy_file(MediaFixture("long.wma"), path);
    std::string error;
    ASSERT_TRUE(player.Open(path, error)) << error;
    // The file is removed after Open; playback goes on from the handle already open.
    std::filesystem::remove_all(folder);

    // The open file plays on; a seek needs it again.
    player.Play();
    ASSERT_TRUE(player.WaitUntilBuffered(std::chrono::seconds(10)));
    EXPECT_FALSE(IsSilent(MixFrames(mixer, 100)));
    // Seeking has to open the path again, which fails: the player goes silent and its voice is
    // removed.
    player.SetPosition(10.0);
    ASSERT_TRUE(player.WaitUntilBuffered(std::chrono::seconds(10)));
    EXPECT_TRUE(IsSilent(MixFrames(mixer, 100)));
    EXPECT_EQ(mixer.VoiceCount(), 0u);

    std::vector<std::string> lines;
    // The sink is cleared before the asserts so it does not keep a reference to lines; Close
    // reports the stream's failure once, naming the path and the system error.
    SetDiagnosticSink([&lines](std::string_view text) { lines.emplace_back(text); });
    player.Close();
    SetDiagnosticSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("No such file"), std::string::npos) << lines[0];
}

// Sets SDL's audio driver for one test and puts the previous choice back.
class AudioDriverOverride {
public:
    // Keeps any earlier value so the destructor can restore it; the 1 makes setenv overwrite.
    explicit AudioDriverOverride(const char* driver) {
        if (const char* previous = std::getenv("SDL_AUDIODRIVER")) {
            m_saved = previous;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    // Puts back the saved driver, or removes the variable if none was set before.
    ~AudioDriverOverride() {
        if (m_saved) {
            setenv("SDL_AUDIODRIVER", m_saved->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    // Empty when the variable was unset, as distinct from set to an empty string.
    std::optional<std::string> m_saved;
};

TEST(AudioDeviceTest, WithoutAnAudioDeviceSoundIsMutedWithOneDiagnostic) {
    // An unknown driver still yields a device: it is not audible, and exactly one diagnostic says
    // sound is muted.
    AudioDriverOverride driver("no-such-driver");
    std::vector<std::string> lines;
    SetDiagnosticSink([&lines](std::string_view text) { lines.emplace_back(text); });
    AudioMixer mixer;
    const std::unique_ptr<AudioDevice> device = OpenAudioDevice(mixer);
    SetDiagnosticSink(nullptr);
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->IsAudible());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("muted"), std::string::npos) << lines[0];
}

TEST(AudioDeviceTest, DummyDriverPullsFromTheMixer) {
    AudioDriverOverride driver("dummy");
    AudioMixer mixer;
    const std::unique_ptr<AudioDevice> device = OpenAudioDevice(mixer);
    ASSERT_TRUE(device->IsAudible());
    // A short 64-frame voice; the loop below waits at most 200 × 10 ms = 2 s for the driver's
    // callbacks to play it out.
    const VoiceId id = mixer.Start(Constant(0.1f, 64));
    // The dummy driver's thread calls back on its own; wait (bounded) for it to play out.
    for (int i = 0; i < 200 && mixer.IsActive(id); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(mixer.IsActive(id));
}

}  // namespace
}  // namespace kiv
