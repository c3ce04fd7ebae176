/*
 * Drives the particle effects frame by frame and checks where their particles go, when they finish
 * and how they draw. SetUp swaps a recording FakeDevice and fake textures into the graphics
 * globals and installs a manual clock; TearDown puts the saved originals back. Start sets the
 * particle count to kN, places the effect and calls Begin. Frame moves the clock on and calls
 * Update, which returns true once the effect has finished. Each effect holds kN + 1 particles,
 * indices 0 to kN, but Render draws only the first kN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gfx/Graphics.h"
#include "gfx/Particle.h"
#include "gfx/ParticleEffects.h"
#include "platform/Timers.h"
#include "util/Random.h"

namespace {

using kiv::BlendFactor;
using kiv::PrimitiveType;

// Reports a fixed 16 × 16 size and holds no pixels; Render needs only a non-null texture to bind.
class FakeTexture : public kiv::Texture {
public:
    int Width() const override { return 16; }
    int Height() const override { return 16; }
};

// Keeps the render state as the effects leave it and a copy of every draw.
class FakeDevice : public kiv::GraphicsDevice {
public:
    // The defaults are the device's state before any effect changes it, so a test can tell which
    // states Render switched on and back off.
    struct State {
        BlendFactor source = BlendFactor::SourceAlpha;
        BlendFactor destination = BlendFactor::InverseSourceAlpha;
        bool blending = false;
        bool pointSprites = false;
        bool pointScaling = false;
        float pointSize = 1.0f;
        const kiv::Texture* texture = nullptr;
    };
    // A copy of the vertices and of the state at the moment of the draw, so a test can still check
    // them after Render has reset the state.
    struct Draw {
        PrimitiveType type;
        int count;
        std::vector<SpriteVertex> vertices;
        State state;  // at the time of the draw
    };

    State state;
    std::vector<Draw> draws;

    void Clear(std::uint32_t) override {}
    void BeginScene() override {}
    void EndScene() override {}
    void Present() override {}
    void SetBlendFactors(BlendFactor source, BlendFactor destination) override {
        state.source = source;
        state.destination = destination;
    }
    void SetAlphaBlending(bool on) override { state.blending = on; }
    void SetPointSprites(bool on) override { state.pointSprites = on; }
    void SetPointSize(float pixels) override { state.pointSize = pixels; }
    void SetPointScaling(bool on) override { state.pointScaling = on; }
    void SetTexture(const kiv::Texture* texture) override { state.texture = texture; }
    // Takes count as the number of vertices, which holds for the point lists these effects draw.
    void DrawPrimitiveUP(PrimitiveType type, int count, const SpriteVertex* vertices) override {
        draws.push_back(
            {type, count, std::vector<SpriteVertex>(vertices, vertices + count), state});
    }
    std::shared_ptr<kiv::Texture> CreateTexture(std::string_view, std::uint32_t) override {
        return nullptr;
    }
    std::shared_ptr<kiv::WritableTexture> CreateWritableTexture(int, int) override {
        return nullptr;
    }
    void ResetFullScreen() override {}
    std::uint32_t ReadPixel(int, int) override { return 0; }
    bool Screenshot(const std::string&) override { return false; }
};

// The seven globals the effects bind. SetUp replaces each with a FakeTexture and TearDown restores
// it at the same index in m_savedTextures.
std::shared_ptr<kiv::Texture>* const kUsedTextures[] = {
    &g_texParticle,       &g_texGlowParticle,  &g_texSunParticle2,  &g_texFlowerParticle,
    &g_texSmileyParticle, &g_texHeartParticle, &g_texMusicParticle,
};

using Factory = std::function<std::unique_ptr<ParticleEffect>()>;

// A factory for a default-constructed effect of the given kind.
template <class Kind>
Factory Make() {
    return [] { return std::make_unique<Kind>(); };
}

// texVal picks the fireworks picture: 0 and 1 the plain particle, 2 music, 3 flower, 4 smiley, as
// the texture test checks.
Factory Fireworks(std::int16_t texVal) {
    return [texVal] {
        auto effect = std::make_unique<colFireworks>();
        effect->texVal = texVal;
        return effect;
    };
}

// kN is the particle count given to every effect, and kFrameMs the clock step of one frame.
constexpr int kN = 100;
constexpr int kFrameMs = 50;

class ParticleEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (std::size_t i = 0; i < std::size(kUsedTextures); ++i) {
            m_savedTextures.push_back(*kUsedTextures[i]);
            *kUsedTextures[i] = std::make_shared<FakeTexture>();
        }
        // The real device is moved aside and restored in TearDown; m_device keeps a raw pointer,
        // while g_ptrDevice owns the fake.
        m_savedDevice = std::move(g_ptrDevice);
        auto device = std::make_unique<FakeDevice>();
        m_device = device.get();
        g_ptrDevice = std::move(device);
        kiv::InstallTimeServices(&m_clock, &m_timers);
    }
    void TearDown() override {
        kiv::InstallTimeServices(nullptr, nullptr);
        g_ptrDevice = std::move(m_savedDevice);
        for (std::size_t i = 0; i < std::size(kUsedTextures); ++i) {
            *kUsedTextures[i] = m_savedTextures[i];
        }
    }

    void Start(ParticleEffect& effect, float x, float y) {
        effect.ParticleCounts = kN;
        effect.ReLocate(x, y);
        effect.Begin();
    }
    // The clock moves first, so Update measures a full frame since the previous call;
    // Frame(effect, 0) updates without moving time.
    bool Frame(ParticleEffect& effect, int ms = kFrameMs) {
        m_clock.Set(m_clock.NowMs() + ms);
        return effect.Update();
    }
    // Renders and tells whether anything was drawn.
    bool Drew(ParticleEffect& effect) {
        const std::size_t before = m_device->draws.size();
        effect.Render();
        return m_device->draws.size() != before;
    }

    // Far from 0, so an effect that measured its first frame from clock 0 would show it.
    kiv::ManualClock m_clock{1'000'000};
    kiv::ManualTimers m_timers;
    FakeDevice* m_device = nullptr;

private:
    std::vector<std::shared_ptr<kiv::Texture>> m_savedTextures;
    std::unique_ptr<kiv::GraphicsDevice> m_savedDevice;
};

// Spreads the particles' angles from 0 up to just under 3.14 radians; for example Theta(50) is
// 1.57.
float Theta(int i) { return static_cast<float>(i) / kN * 3.14f; }

}  // namespace

// ResetIt sets x 1, y 2, speeds 3 and 4, accelerations 5 and 6 and size 7; ResetColor sets the
// colour, alpha 0.9 and decay 0.1. After dt 2: x = 1 + 3·2 = 7 with the old speed, then speed = 3
// + 5·2 = 13, and alpha = 0.9 − 0.1·2 = 0.7; size and colour stay.
TEST(Particle, UpdateMovesWithTheOldSpeedThenAcceleratesThenFades) {
    Particle p;
    p.ResetIt(1, 2, 3, 4, 5, 6, 7);
    p.ResetColor(0.1f, 0.2f, 0.3f, 0.9f, 0.1f);
    p.UpdateParticle(2);
    EXPECT_FLOAT_EQ(p.sngX, 7);
    EXPECT_FLOAT_EQ(p.sngY, 10);
    EXPECT_FLOAT_EQ(p.sngXSpeed, 13);
    EXPECT_FLOAT_EQ(p.sngYSpeed, 16);
    EXPECT_FLOAT_EQ(p.sngA, 0.7f);
    EXPECT_FLOAT_EQ(p.sngSize, 7);
    EXPECT_FLOAT_EQ(p.sngR, 0.1f);
    EXPECT_FLOAT_EQ(p.sngAlphaDecay, 0.1f);
}

// For example fireworks live 1 / 0.001 × 20 = 20 000 ms, that is 400 frames of 50 ms.
TEST_F(ParticleEffectsTest, BurstsFinishWhenTheirAlphaRunsOut) {
    // Lifetime = 1 / decay time units; a unit is 20 ms for the fast bursts, 100 ms otherwise.
    struct Case {
        const char* name;
        Factory make;
        double lifetimeMs;
    } cases[] = {
        {"fireworks", Fireworks(0), 1 / 0.001 * 20},
        {"flower fireworks", Make<colFlowerFireworks>(), 1 / 0.03 * 20},
        {"random explosion", Make<colRandomExplosion>(), 1 / 0.004 * 20},
        {"traveller", Make<colTraveler>(), 1 / 0.0008 * 20},
        {"sparkles", Make<colGalaxy2>(), 1 / 0.05 * 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ParticleEffect> effect = c.make();
        Start(*effect, 400, 300);
        int elapsed = 0;
        // elapsed counts the frames before the finishing one; the finishing frame is added after
        // the loop.
        while (!Frame(*effect)) {
            elapsed += kFrameMs;
            ASSERT_LT(elapsed, c.lifetimeMs + 1000) << "never finished";
        }
        elapsed += kFrameMs;
        EXPECT_GE(elapsed, c.lifetimeMs) << "finished early";
        EXPECT_LE(elapsed, c.lifetimeMs + kFrameMs) << "finished late";
        // A finished effect must go on reporting finished.
        EXPECT_TRUE(Frame(*effect)) << "came back to life";
    }
}

// Each update is followed by a render, so the frame that reports finished must also be the first
// frame that draws nothing.
TEST_F(ParticleEffectsTest, FireworksStopDrawingOnTheFrameAllTheirParticlesDie) {
    colFireworks effect;
    Start(effect, 400, 300);
    bool finished = false;
    bool drew = true;
    int frames = 0;
    while (!finished) {
        ASSERT_TRUE(drew) << "stopped drawing before the burst finished, frame " << frames;
        finished = Frame(effect);
        drew = Drew(effect);
        ++frames;
    }
    EXPECT_FALSE(drew);
    // All kN + 1 particles, index kN included, are dead at the end.
    EXPECT_EQ(effect.m_nDeadCount, kN + 1);
}

// The dead count is not reset between updates: one dead particle adds 1 on each update, so it
// reaches kN after kN frames and first exceeds it on the next frame, which stops the drawing even
// though the effect has not finished.
TEST_F(ParticleEffectsTest, DeadParticlesAreCountedOnEveryUpdateAndNotRevived) {
    colFireworks effect;
    Start(effect, 400, 300);
    effect.Particles()[7].sngA = 0;  // one particle dies on the first update; the rest live on
    for (int frame = 1; frame <= kN; ++frame) {
        ASSERT_FALSE(Frame(effect));
        ASSERT_TRUE(Drew(effect)) << "frame " << frame;
    }
    EXPECT_EQ(effect.m_nDeadCount, kN);
    EXPECT_FALSE(Frame(effect));
    EXPECT_EQ(effect.m_nDeadCount, kN + 1);
    EXPECT_FALSE(Drew(effect)) << "the count first exceeds N here";
    // The dead particle keeps fading below 0 rather than being revived, while particle 8 still has
    // nearly all of its alpha.
    EXPECT_LT(effect.Particles()[7].sngA, 0);
    EXPECT_GT(effect.Particles()[8].sngA, 0.7f);
}

// 1 / 0.008 × 100 ms = 12 500 ms; frames within one frame of that instant are left unchecked
// either way.
TEST_F(ParticleEffectsTest, BlueExplosionNeverFinishesButStopsDrawing) {
    colBlueExplosion effect;
    Start(effect, 400, 300);
    for (int t = kFrameMs; t <= 15'000; t += kFrameMs) {
        ASSERT_FALSE(Frame(effect)) << t;
        const bool drew = Drew(effect);
        // Alive for 1 / 0.008 time units of 100 ms.
        if (t <= 12'450) {
            ASSERT_TRUE(drew) << t;
        } else if (t >= 12'550) {
            ASSERT_FALSE(drew) << t;
        }
    }
    EXPECT_GT(effect.m_nDeadCount, kN);
}

// The radius starts at 1 and grows by 4 per update: 1 + 3·4 = 13 after three frames.
TEST_F(ParticleEffectsTest, FireworksRingWidensByFourPixelsAFrame) {
    for (auto make : {Fireworks(0), Make<colFlowerFireworks>()}) {
        std::unique_ptr<ParticleEffect> effect = make();
        const float cx = 300;
        const float cy = 200;
        Start(*effect, cx, cy);
        EXPECT_EQ(effect->m_nRingRadius, 1);
        for (int frame = 0; frame < 3; ++frame) Frame(*effect);
        const float r = 13;
        ASSERT_EQ(effect->m_nRingRadius, r);

        // The first matching rule wins: 30 and 12 are divisible by 6 before 5, 4 or 3.
        struct Case {
            int i;
            float reach;
        } cases[] = {
            {0, -(r + 10)}, {30, -(r + 10)}, {12, -(r + 10)}, {5, r + 10}, {20, r + 10},
            {15, r + 10},   {4, -(r + 5)},   {8, -(r + 5)},   {3, r + 5},  {9, r + 5},
            {1, r},         {7, r},          {2, -r},         {14, -r},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.i);
            const SpriteVertex& v = effect->Vertices()[c.i];
            EXPECT_NEAR(v.x, cx + c.reach * std::cos(Theta(c.i)), 1e-3);
            EXPECT_NEAR(v.y, cy + c.reach * std::sin(Theta(c.i)), 1e-3);
        }
    }
}

TEST_F(ParticleEffectsTest, ExplosionsStartNearTheCentreAndFlyOutwards) {
    // Start (cx + atan(i mod 3) cos(i / 10), cy + atan(i mod 3) sin(i / 10)), speed
    // (cos i, sin i), drawn where the particle is; one 50 ms frame is 2.5 time units for the
    // random explosion and 0.5 for the blue one.
    struct Case {
        const char* name;
        Factory make;
        float units;
    } cases[] = {
        {"random explosion", Make<colRandomExplosion>(), 2.5f},
        {"blue explosion", Make<colBlueExplosion>(), 0.5f},
    };
    const float cx = 250;
    const float cy = 350;
    for (const Case& c : cases) {
        std::unique_ptr<ParticleEffect> effect = c.make();
        Start(*effect, cx, cy);
        // The divisor in the start formula, i / 10, is the effect's m_nRingDivisor.
        EXPECT_EQ(effect->m_nRingDivisor, 10);
        Frame(*effect);
        for (int i : {0, 1, 2, 4, 50, 99}) {
            SCOPED_TRACE(std::string(c.name) + " particle " + std::to_string(i));
            // For example particle 4: 4 mod 3 = 1, so it starts atan(1) ≈ 0.785 pixels out along
            // angle 0.4.
            const float reach = std::atan(static_cast<float>(i % 3));
            const float x = cx + reach * std::cos(i / 10.0f) + std::cos(float(i)) * c.units;
            const float y = cy + reach * std::sin(i / 10.0f) + std::sin(float(i)) * c.units;
            EXPECT_NEAR(effect->Vertices()[i].x, x, 1e-3);
            EXPECT_NEAR(effect->Vertices()[i].y, y, 1e-3);
        }
    }
}

TEST_F(ParticleEffectsTest, TravellerStartsAtTheLeftEdgeWhereverItIsPlaced) {
    colTraveler left;
    colTraveler elsewhere;
    Start(left, 0, 300);
    Start(elsewhere, 600, 100);
    for (int frame = 1; frame <= 10; ++frame) {
        // Only the second call moves the shared clock, so each pass of the loop is one frame for
        // both effects.
        Frame(left, 0);  // both see the same clock
        Frame(elsewhere);
        for (int i : {0, 25, 50, 99}) {
            SCOPED_TRACE("frame " + std::to_string(frame) + " particle " + std::to_string(i));
            const float step = std::cos(Theta(i)) + 5;  // 4 … 6 pixels a frame
            EXPECT_NEAR(left.Vertices()[i].x, frame * step, 1e-3);
            EXPECT_NEAR(elsewhere.Vertices()[i].x, frame * step, 1e-3);
            EXPECT_NEAR(elsewhere.Vertices()[i].y,
                        elsewhere.Particles()[i].sngY + std::sin(Theta(i)), 1e-3);
        }
    }
    // sin(Theta(0)) = 0, so particle 0 keeps the y of 100 it was placed at.
    EXPECT_NEAR(elsewhere.Vertices()[0].y, 100, 1e-3);  // particle 0 moves along x only
}

TEST_F(ParticleEffectsTest, SparklesFormARoseAroundTheCentre) {
    colGalaxy2 effect;
    Start(effect, 400, 300);
    Frame(effect);
    for (int i : {0, 1, 6, 50, 99}) {
        SCOPED_TRACE(i);
        // The radius 60·sin(20 / (i + 1)) swings in sign and size with i; for example i = 0 gives
        // 60·sin 20 ≈ 54.8.
        const float s = 60 * std::sin(20.0f / (i + 1));
        EXPECT_NEAR(effect.Vertices()[i].x, 400 + s * std::cos(float(i)), 1e-3);
        EXPECT_NEAR(effect.Vertices()[i].y, 300 + s * std::sin(float(i)), 1e-3);
    }
}

TEST_F(ParticleEffectsTest, WormholeRevivesFadedParticlesAndNeverFinishes) {
    colWormhole effect;
    const float cx = 400;
    const float cy = 300;
    Start(effect, cx, cy);
    // s = i / 80 × exp(nearest(i / k) mod 3); halves round to even (25 / 10 → 2).
    auto expectSpiral = [&](int i, int arm) {
        SCOPED_TRACE("particle " + std::to_string(i));
        const float s = i / 80.0f * std::exp(float(arm));
        EXPECT_NEAR(effect.Vertices()[i].x, cx + s * std::cos(float(i)), 1e-3);
        EXPECT_NEAR(effect.Vertices()[i].y, cy + s * std::sin(float(i)), 1e-3);
    };
    EXPECT_FALSE(Frame(effect));
    expectSpiral(15, 2);
    expectSpiral(25, 2);
    expectSpiral(35, 1);
    expectSpiral(30, 0);

    // Decay 0.02 per 100 ms: every particle fades after about 5 s and starts again at once.
    float previousAlpha = effect.Particles()[0].sngA;
    int frames = 1;
    // Alpha only falls while the particle fades, so the first frame on which it rises marks the
    // revival.
    while (effect.Particles()[0].sngA <= previousAlpha) {
        previousAlpha = effect.Particles()[0].sngA;
        ASSERT_FALSE(Frame(effect));
        ASSERT_LT(++frames, 120) << "never revived";
    }
    // At least 100 frames of 50 ms, that is 5 s, pass before the revival.
    EXPECT_GE(frames, 100);
    EXPECT_EQ(effect.m_nRingDivisor, 20);
    // Revived particles start fully opaque: the top byte of each vertex colour is 0xFF.
    for (const SpriteVertex& v : effect.Vertices()) EXPECT_EQ(v.color >> 24, 0xFFu);
    expectSpiral(30, 2);  // 30 / 20 = 1.5 → 2 with the widened divisor
    expectSpiral(15, 1);
    for (int frame = 0; frame < 300; ++frame) ASSERT_FALSE(Frame(effect));
    EXPECT_TRUE(Drew(effect));
}

// The vertex may be up to 5 pixels right of and below its particle; at least one offset must
// differ from the first one seen, so the flicker is not a fixed shift.
TEST_F(ParticleEffectsTest, FireFlickersWithinFivePixelsOfItsParticles) {
    colFireFX effect;
    Start(effect, 100, 500);
    float firstDx = -1;
    bool varied = false;
    for (int frame = 0; frame < 50; ++frame) {
        ASSERT_FALSE(Frame(effect));
        for (int i = 0; i <= kN; ++i) {
            const float dx = effect.Vertices()[i].x - effect.Particles()[i].sngX;
            const float dy = effect.Vertices()[i].y - effect.Particles()[i].sngY;
            ASSERT_GE(dx, 0);
            // 5 is allowed because adding an offset just below 5 to the coordinate can round up to
            // exactly 5 in float.
            ASSERT_LE(dx, 5);  // < 5 before the sum is rounded to a float
            ASSERT_GE(dy, 0);
            ASSERT_LE(dy, 5);
            if (firstDx < 0) firstDx = dx;
            varied = varied || dx != firstDx;
        }
    }
    EXPECT_TRUE(varied);
}

TEST_F(ParticleEffectsTest, RenderDrawsNAdditivePointsInOneCallAndRestoresState) {
    colGalaxy2 effect;
    Start(effect, 400, 300);
    Frame(effect);
    effect.Render();

    ASSERT_EQ(m_device->draws.size(), 1u);
    const FakeDevice::Draw& draw = m_device->draws[0];
    EXPECT_EQ(draw.type, PrimitiveType::PointList);
    // count is kN, one below the kN + 1 particles held.
    EXPECT_EQ(draw.count, kN);  // particle N is never drawn
    EXPECT_TRUE(draw.state.pointSprites);
    EXPECT_FALSE(draw.state.pointScaling);
    EXPECT_EQ(draw.state.pointSize, 10);
    EXPECT_EQ(draw.state.source, BlendFactor::SourceAlpha);
    EXPECT_EQ(draw.state.destination, BlendFactor::One);
    EXPECT_TRUE(draw.state.blending);
    EXPECT_EQ(draw.state.texture, g_texParticle.get());
    for (int i = 0; i < kN; ++i) {
        SCOPED_TRACE(i);
        const SpriteVertex& v = draw.vertices[i];
        const Particle& p = effect.Particles()[i];
        EXPECT_EQ(v.x, p.sngX);
        EXPECT_EQ(v.y, p.sngY);
        EXPECT_EQ(v.z, 0);
        EXPECT_EQ(v.rhw, 1);
        // Each channel in 0…1 is scaled to 0…255 and rounded; the packed colour is alpha, red,
        // green, blue from the top byte down.
        const auto channel = [](float c) {
            return static_cast<std::uint32_t>(std::lround(c * 255));
        };
        EXPECT_EQ(v.color, channel(p.sngA) << 24 | channel(p.sngR) << 16 | channel(p.sngG) << 8 |
                               channel(p.sngB));
    }
    // After drawing, Render switches blending, point sprites and point scaling back off.
    EXPECT_FALSE(m_device->state.blending);
    EXPECT_FALSE(m_device->state.pointSprites);
    EXPECT_FALSE(m_device->state.pointScaling);

    // With the device gone, Render must return without drawing.
    g_ptrDevice.reset();
    effect.Render();  // no device: nothing to do, no crash
}

TEST_F(ParticleEffectsTest, ColourChannelsOutsideTheirRangeAreClampedNotWrapped) {
    colWormhole effect;
    Start(effect, 400, 300);
    Particle& p = effect.Particles()[3];
    p.sngR = 1.5f;
    p.sngG = -0.25f;
    p.sngB = 0.5f;
    p.sngA = 3.0f;
    Frame(effect);
    // Red 1.5 clamps to 0xFF and green −0.25 to 0x00; blue 0.5 × 255 = 127.5 rounds to 0x80; alpha
    // 3 clamps to 0xFF.
    EXPECT_EQ(effect.Vertices()[3].color, 0xFFFF0080u);
}

TEST_F(ParticleEffectsTest, EachKindDrawsWithItsTextureAndPointSize) {
    struct Case {
        const char* name;
        Factory make;
        const std::shared_ptr<kiv::Texture>* texture;
        float pointSize;
    } cases[] = {
        {"fireworks texVal 0", Fireworks(0), &g_texParticle, 10},
        {"fireworks texVal 1", Fireworks(1), &g_texParticle, 10},
        {"fireworks texVal 2", Fireworks(2), &g_texMusicParticle, 10},
        {"fireworks texVal 3", Fireworks(3), &g_texFlowerParticle, 10},
        {"fireworks texVal 4", Fireworks(4), &g_texSmileyParticle, 10},
        {"flower fireworks", Make<colFlowerFireworks>(), &g_texGlowParticle, 10},
        {"traveller", Make<colTraveler>(), &g_texParticle, 10},
        {"sparkles", Make<colGalaxy2>(), &g_texParticle, 10},
        {"blue explosion", Make<colBlueExplosion>(), &g_texParticle, 10},
        {"wormhole", Make<colWormhole>(), &g_texParticle, 10},
        {"fire", Make<colFireFX>(), &g_texGlowParticle, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ParticleEffect> effect = c.make();
        Start(*effect, 400, 300);
        Frame(*effect);
        m_device->draws.clear();
        effect->Render();
        ASSERT_EQ(m_device->draws.size(), 1u);
        EXPECT_EQ(m_device->draws[0].state.texture, c.texture->get());
        EXPECT_EQ(m_device->draws[0].state.pointSize, c.pointSize);
    }
}

// Two separate effects must pick the same picture, one of the four below.
TEST_F(ParticleEffectsTest, RandomExplosionPicksOneOfItsPicturesTheSameEachStart) {
    std::vector<const kiv::Texture*> chosen;
    for (int run = 0; run < 2; ++run) {
        colRandomExplosion effect;
        Start(effect, 400, 300);
        Frame(effect);
        m_device->draws.clear();
        effect.Render();
        ASSERT_EQ(m_device->draws.size(), 1u);
        chosen.push_back(m_device->draws[0].state.texture);
    }
    EXPECT_TRUE(chosen[0] == g_texSmileyParticle.get() || chosen[0] == g_texSunParticle2.get() ||
                chosen[0] == g_texHeartParticle.get() || chosen[0] == g_texMusicParticle.get());
    EXPECT_EQ(chosen[0], chosen[1]);
}

TEST_F(ParticleEffectsTest, FireworksRestartTheSameWaySparklesDoNot) {
    auto colours = [](ParticleEffect& effect) {
        std::vector<float> values;
        for (const Particle& p : effect.Particles())
            values.insert(values.end(), {p.sngR, p.sngG, p.sngB});
        return values;
    };
    // A second Begin on fireworks reproduces the first colours and resets the ring radius and dead
    // count, whatever had happened in between; two sparkle effects started alike get different
    // colours.
    colFireworks fireworks;
    Start(fireworks, 400, 300);
    const std::vector<float> first = colours(fireworks);
    for (int frame = 0; frame < 5; ++frame) Frame(fireworks);
    Start(fireworks, 100, 100);
    EXPECT_EQ(colours(fireworks), first);
    EXPECT_EQ(fireworks.m_nRingRadius, 1);
    EXPECT_EQ(fireworks.m_nDeadCount, 0);

    colGalaxy2 one;
    colGalaxy2 two;
    Start(one, 400, 300);
    Start(two, 400, 300);
    EXPECT_NE(colours(one), colours(two));
}

TEST_F(ParticleEffectsTest, RunningEffectsLeavesTheGameSequenceAlone) {
    std::vector<std::unique_ptr<ParticleEffect>> effects;
    for (const Factory& make :
         {Fireworks(2), Make<colFlowerFireworks>(), Make<colRandomExplosion>(), Make<colTraveler>(),
          Make<colGalaxy2>(), Make<colBlueExplosion>(), Make<colWormhole>(), Make<colFireFX>()}) {
        effects.push_back(make());
    }
    // A copy of the game generator taken before the effects run; after them the shared generator
    // must still yield the same next five values, so the effects draw on no shared random state.
    kiv::RandomGenerator expected = kiv::GameRandom();
    for (auto& effect : effects) {
        Start(*effect, 400, 300);
        for (int frame = 0; frame < 120; ++frame) {
            Frame(*effect);
            effect->Render();
        }
    }
    for (int draw = 0; draw < 5; ++draw)
        EXPECT_EQ(kiv::GameRandom().NextBits(), expected.NextBits());
}
