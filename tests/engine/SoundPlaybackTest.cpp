// Sound states playing through their object's player or their own, on the headless audio
// output and a manual clock.

#include <memory>

#include "FakeGameObject.h"
#include "TempProgramFolder.h"
#include "engine/DShowObj.h"
#include "engine/SoundState.h"
#include "platform/AudioServices.h"
#include "platform/Timers.h"

namespace {

// An object with a player of its own, as a loaded object with a sound file has.
class ObjectWithPlayer : public FakeGameObject {
public:
    // Sounds parented to this object play through the one player this returns, so a second sound
    // from the same object replaces the first on it.
    DShowObj* GetDShowObj() override { return &m_player; }
    DShowObj m_player;
};

}  // namespace

class SoundPlaybackTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        UseFixture("media");
        // Headless audio output, so voices are counted in the mixer without a sound device.
        kiv::InstallAudio(std::make_unique<kiv::AudioServices>(false));
        // The manual timers stand in as the clock, so playback only ends when a test calls
        // Advance.
        kiv::InstallTimeServices(&m_timers.GetClock(), &m_timers);
    }
    void TearDown() override {
        // Uninstalled before the base teardown so nothing still points at m_timers once the
        // fixture is destroyed.
        kiv::InstallTimeServices(nullptr, nullptr);
        TempProgramFolder::TearDown();
    }

    // With a null parent the sound plays on its own player; otherwise it uses the parent's player.
    std::shared_ptr<SoundState> Sound(const char* file, IGameObject* parent) {
        auto sound = std::make_shared<SoundState>();
        sound->SetName(file);
        sound->SetParent(parent);
        sound->Initialize(AppPath(std::string("\\") + file), false);
        return sound;
    }
    // Counts the voices sounding at once in the mixer.
    std::size_t Voices() { return kiv::Audio().Mixer().VoiceCount(); }

    kiv::ManualTimers m_timers;
};

TEST_F(SoundPlaybackTest, AWavNamePlaysTheWmaUntilItsEnd) {
    auto tone = Sound("TONE.wav", nullptr);
    // A .wav name resolves to the .wma of the same name beside it.
    EXPECT_EQ(tone->Sound(), AppPath("\\TONE.wma"));
    ASSERT_TRUE(tone->Playable());
    EXPECT_FALSE(tone->IsPlaying());
    tone->PlaySound();
    EXPECT_TRUE(tone->IsPlaying());
    EXPECT_EQ(Voices(), 1u);
    // 2000 ms is well past the tone's 500 ms, so the end of playback is seen.
    m_timers.Advance(2000);  // the tone lasts half a second
    EXPECT_FALSE(tone->IsPlaying());
    tone->PlaySound();
    EXPECT_TRUE(tone->IsPlaying()) << "playing again starts from the beginning";
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(SoundPlaybackTest, TwoObjectsSoundAtOnceButOneObjectPlaysOneSound) {
    ObjectWithPlayer first;
    ObjectWithPlayer second;
    auto a = Sound("tone.wma", &first);
    auto b = Sound("short.wma", &first);
    auto c = Sound("tone.wma", &second);
    a->PlaySound();
    c->PlaySound();
    EXPECT_EQ(Voices(), 2u) << "two objects sound at once";
    b->PlaySound();
    // b takes over first's player from a, so the count stays at 2 and that player now holds
    // short.wma.
    EXPECT_EQ(Voices(), 2u) << "the first object's second sound replaced its first";
    EXPECT_EQ(first.m_player.FileName(), AppPath("\\short.wma"));
    // Stopping a stops first's player, even though it now plays b, which leaves only c sounding.
    a->StopSound();
    EXPECT_EQ(Voices(), 1u);
}

TEST_F(SoundPlaybackTest, MissingAndUndecodableFiles) {
    auto missing = Sound("nothere.wav", nullptr);
    EXPECT_FALSE(missing->Playable());
    missing->PlaySound();
    EXPECT_FALSE(missing->IsPlaying());
    EXPECT_TRUE(m_messages.Messages().empty()) << "a missing file is only logged";
    // The missing file is logged under the .wma name it resolved to.
    EXPECT_NE(Log().find("nothere.wma"), std::string::npos) << Log();

    auto corrupt = Sound("corrupt.wma", nullptr);
    corrupt->PlaySound();
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].title, "Kiv Doctor");
    EXPECT_NE(m_messages.Messages()[0].text.find("corrupt.wma"), std::string::npos);
    EXPECT_FALSE(corrupt->IsPlaying());
    corrupt->PlaySound();
    // A file that failed to decode is not opened again, so the second play adds no message.
    EXPECT_EQ(m_messages.Messages().size(), 1u) << "the file is not opened again";
}

// Values are clamped: volume to -10000..0 (500 reads back as 0), rate to at least 0.1, balance to
// at most 10000, and position to 0..duration.
TEST_F(SoundPlaybackTest, PlayerLimits) {
    DShowObj player;
    EXPECT_FALSE(player.StillPlaying(0)) << "no file open";
    EXPECT_EQ(player.GetDuration(), 0.0);
    player.Initialize(AppPath("\\tone.wma"));
    player.SetVolume(500);
    EXPECT_EQ(player.GetVolume(), 0);
    player.SetVolume(-20000);
    EXPECT_EQ(player.GetVolume(), -10000);
    player.SetRate(0);
    EXPECT_DOUBLE_EQ(player.GetRate(), 0.1);
    player.SetBalance(20000);
    EXPECT_EQ(player.GetBalance(), 10000);
    player.SetPosition(99);
    EXPECT_DOUBLE_EQ(player.GetPosition(), player.GetDuration());
    player.SeekSound(-99);
    EXPECT_DOUBLE_EQ(player.GetPosition(), 0.0);
}
