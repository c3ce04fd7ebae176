#include "gfx/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gfx/Graphics.h"
#include "platform/Timers.h"

namespace {

// The 16-bit counters saturate: a blue explosion keeps counting dead particles for as long
// as its owner keeps it, and a wrapped count would make it draw again.
void AddSaturating(std::int16_t& value, int amount) {
    value = static_cast<std::int16_t>(
        std::min<int>(value + amount, std::numeric_limits<std::int16_t>::max()));
}

// The millisecond clock taken modulo 2^32; differences of two readings stay right across the
// wrap.
std::uint32_t Now() { return static_cast<std::uint32_t>(kiv::CurrentClock().NowMs()); }

std::uint32_t Channel(float v) {
    if (!(v > 0.0f)) return 0;  // NaN too
    if (v >= 1.0f) return 255;
    return static_cast<std::uint32_t>(v * 255.0f + 0.5f);
}

}  // namespace

std::uint32_t PackColor(float r, float g, float b, float a) {
    return Channel(a) << 24 | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}

ParticleEffect::ParticleEffect(Seeding seeding)
    : m_random(seeding == Seeding::FromGame ? kiv::GameRandom().NextBits() : kBeginSeed) {}

void ParticleEffect::ReLocate(float newX, float newY) {
    sngNewX = newX;
    sngNewY = newY;
}

void ParticleEffect::Reset(int i) {
    if (i == 0) AddSaturating(m_nRingDivisor, 10);
    ResetParticle(i);
}

void ParticleEffect::StartParticles(Family family, float timeScale) {
    // Without this the first update would measure from clock 0 and every burst would die
    // at once.
    m_nLastTime = Now();
    if (family == Family::Fireworks) {
        m_nDeadCount = 0;
        m_nRingDivisor = 0;
    }
    m_count = std::max<std::int32_t>(ParticleCounts, 0);
    m_particles.assign(static_cast<std::size_t>(m_count) + 1, Particle{});
    m_vertices.assign(static_cast<std::size_t>(m_count) + 1,
                      SpriteVertex{0.0f, 0.0f, 0.0f, 1.0f, 0u, 0.0f, 0.0f});
    // Zero just after setting m_nLastTime; kept so Begin runs the family's steps in order.
    const float sinceLastUpdate = static_cast<float>(Now() - m_nLastTime) / 100.0f * timeScale;
    for (int i = 0; i <= m_count; ++i) {
        if (family == Family::Fireworks) m_particles[i].UpdateParticle(sinceLastUpdate);
        Reset(i);
    }
}

bool ParticleEffect::UpdateBurst(float timeScale, Ring ring) {
    const std::uint32_t now = Now();
    const float t = static_cast<float>(now - m_nLastTime) / 100.0f * timeScale;
    m_nLastTime = now;
    if (ring == Ring::Grows) AddSaturating(m_nRingRadius, 4);

    bool finished = true;
    for (int i = 0; i < static_cast<int>(m_particles.size()); ++i) {
        Particle& p = m_particles[i];
        p.UpdateParticle(t);
        if (p.sngA <= 0.0f) {
            // Counted again on every update it stays dead; it is not revived.
            AddSaturating(m_nDeadCount, 1);
            continue;
        }
        m_vertices[i].color = PackColor(p.sngR, p.sngG, p.sngB, p.sngA);
        PlaceVertex(i);
        finished = false;
    }
    return finished;
}

void ParticleEffect::UpdateContinuous() {
    const std::uint32_t now = Now();
    const float t = static_cast<float>(now - m_nLastTime) / 100.0f;
    m_nLastTime = now;

    for (int i = 0; i < static_cast<int>(m_particles.size()); ++i) {
        m_particles[i].UpdateParticle(t);
        if (m_particles[i].sngA <= 0.0f) Reset(i);
        const Particle& p = m_particles[i];
        m_vertices[i].color = PackColor(p.sngR, p.sngG, p.sngB, p.sngA);
        PlaceVertex(i);
    }
}

void ParticleEffect::PlaceVertex(int i) {
    m_vertices[i].x = m_particles[i].sngX;
    m_vertices[i].y = m_particles[i].sngY;
}

void ParticleEffect::DrawPoints(float pointSize, const kiv::Texture* texture) {
    // Before Begin (or with N = 0) there is nothing to draw; particle N is never drawn.
    if (!g_ptrDevice || m_count < 1) return;
    kiv::GraphicsDevice& device = *g_ptrDevice;
    device.SetPointSprites(true);
    device.SetPointScaling(false);
    device.SetPointSize(pointSize);
    device.SetBlendFactors(kiv::BlendFactor::SourceAlpha, kiv::BlendFactor::One);
    device.SetAlphaBlending(true);
    device.SetTexture(texture);
    device.DrawPrimitiveUP(kiv::PrimitiveType::PointList, m_count, m_vertices.data());
    device.SetAlphaBlending(false);
    device.SetPointSprites(false);
    device.SetPointScaling(false);
}

ParticleEffect::Point ParticleEffect::FireworksStart(int i) const {
    const float reach = std::atan(static_cast<float>(i % 3));
    const float angle = static_cast<float>(i) / static_cast<float>(m_nRingDivisor);
    return {sngNewX + reach * std::cos(angle), sngNewY + reach * std::sin(angle)};
}

float ParticleEffect::Angle(int i) const {
    if (m_count < 1) return 0.0f;
    return static_cast<float>(i) / static_cast<float>(m_count) * 3.14f;
}

void ParticleEffect::PlaceOnRing(int i) {
    const float theta = Angle(i);
    const float radius = m_nRingRadius;
    float reach;  // signed: negative rules lie on the opposite side of the centre
    if (i % 6 == 0) {
        reach = -(radius + 10.0f);
    } else if (i % 5 == 0) {
        reach = radius + 10.0f;
    } else if (i % 4 == 0) {
        reach = -(radius + 5.0f);
    } else if (i % 3 == 0) {
        reach = radius + 5.0f;
    } else if (i % 2 == 1) {
        reach = radius;
    } else {
        reach = -radius;
    }
    m_vertices[i].x = sngNewX + reach * std::cos(theta);
    m_vertices[i].y = sngNewY + reach * std::sin(theta);
}
