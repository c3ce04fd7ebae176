#pragma once
// The shared machinery of the particle effects: N + 1 particles and their vertices, the
// effect's own random generator, the two update loops (continuous effects re-seed faded
// particles; bursts fade once and then report finished) and the additive point-sprite draw.
// Each kind (ParticleEffects.h) supplies its start values, its drawn position, its point
// size and its texture.
//
// Use: set ParticleCounts, ReLocate, Begin, then Update and Render once per frame.

#include <cstdint>
#include <span>
#include <vector>

#include "gfx/Particle.h"
#include "gfx/SpriteVertex.h"
#include "platform/GraphicsDevice.h"
#include "util/Random.h"

class ParticleEffect {
public:
    virtual ~ParticleEffect() = default;

    // Sizes the arrays for ParticleCounts + 1 particles (the count is fixed from here on) and
    // starts every particle with Reset.
    virtual void Begin() = 0;
    // Gives particle i its start values. Resetting particle 0 first widens the ring divisor
    // by 10, so the divisor is 10 after Begin.
    void Reset(int i);
    // One frame of motion. True once a burst has no live particle; continuous effects and the
    // blue explosion never report finished.
    virtual bool Update() = 0;
    // Draws particles 0 … N − 1 as one point list; nothing without a device.
    virtual void Render() = 0;
    void ReLocate(float newX, float newY);

    // The particles 0 … N and their vertices, valid after Begin.
    std::span<Particle> Particles() { return m_particles; }
    std::span<const SpriteVertex> Vertices() const { return m_vertices; }

    std::int32_t ParticleCounts = 100;  // N; read by Begin
    float sngNewX = 0.0f;               // emitter position
    float sngNewY = 0.0f;
    std::uint32_t m_nLastTime = 0;    // clock (ms, wrapping) at the last update
    std::int16_t m_nRingDivisor = 0;  // k of the start patterns
    std::int16_t m_nRingRadius = 0;   // fireworks and flower fireworks
    std::int16_t m_nDeadCount = 0;    // burst effects: dead particles summed over updates

protected:
    // Effects that restart identically reseed at Begin; the others take a seed from the
    // game's generator once, here, and never touch it again.
    enum class Seeding { AtBegin, FromGame };
    explicit ParticleEffect(Seeding seeding);

    // Time units per 100 ms of clock: bursts mostly run five times faster.
    static constexpr float kFastTime = 5.0f;
    static constexpr float kPlainTime = 1.0f;
    static constexpr std::uint32_t kBeginSeed = 100;

    // The fireworks family zeroes its counters at Begin, advances each new particle by the
    // time since the last update before resetting it, and stops drawing once more than N
    // dead-particle updates have been counted.
    enum class Family { Fireworks, Other };
    void StartParticles(Family family, float timeScale);

    enum class Ring { Grows, Fixed };
    bool UpdateBurst(float timeScale, Ring ring);
    void UpdateContinuous();

    bool BurstIsOver() const { return m_nDeadCount > m_count; }
    void DrawPoints(float pointSize, const kiv::Texture* texture);

    struct Point {
        float x;
        float y;
    };
    // (cx + atan(i mod 3) cos(i / k), cy + atan(i mod 3) sin(i / k)).
    Point FireworksStart(int i) const;
    // i / N × 3.14.
    float Angle(int i) const;
    // The ring pattern of fireworks and flower fireworks.
    void PlaceOnRing(int i);

    float Rnd() { return m_random.Next(); }

    kiv::RandomGenerator m_random;
    int m_count = 0;  // N as fixed at Begin
    std::vector<Particle> m_particles;
    std::vector<SpriteVertex> m_vertices;

private:
    virtual void ResetParticle(int i) = 0;
    // The drawn position of live particle i; by default the particle's own.
    virtual void PlaceVertex(int i);
};

// ARGB from colour channels in 0 … 1; out-of-range channels are clamped so a faded alpha
// below 0 cannot wrap to opaque.
std::uint32_t PackColor(float r, float g, float b, float a);
