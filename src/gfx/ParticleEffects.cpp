#include "gfx/ParticleEffects.h"

#include <cmath>

#include "gfx/Graphics.h"
#include "util/Numbers.h"

// Each kind below is one row of the effect table: start position, speed, acceleration and
// size (ResetIt); colour, alpha and decay (ResetColor); drawn position; point size and
// texture. rnd values are drawn in the order written, left to right.

namespace {

constexpr float kPointSize = 10.0f;

// The colour of the fireworks-like rows: 0.1 + 0.9 rnd, 0.1 + 0.9 rnd, rnd; alpha 1.
void FireworksColor(Particle& p, kiv::RandomGenerator& random, float decay) {
    const float r = 0.1f + 0.9f * random.Next();
    const float g = 0.1f + 0.9f * random.Next();
    const float b = random.Next();
    p.ResetColor(r, g, b, 1.0f, decay);
}

}  // namespace

// ---- colFireworks: ring pattern; speed (0.01, 0.01); size 5; decay 0.001 ----

colFireworks::colFireworks() : ParticleEffect(Seeding::AtBegin) {}

void colFireworks::Begin() {
    m_random.Seed(kBeginSeed);
    m_nRingRadius = 1;
    StartParticles(Family::Fireworks, kFastTime);
}

void colFireworks::ResetParticle(int i) {
    const Point start = FireworksStart(i);
    m_particles[i].ResetIt(start.x, start.y, 0.01f, 0.01f, 0.0f, 0.0f, 5.0f);
    FireworksColor(m_particles[i], m_random, 0.001f);
}

bool colFireworks::Update() { return UpdateBurst(kFastTime, Ring::Grows); }

void colFireworks::PlaceVertex(int i) { PlaceOnRing(i); }

void colFireworks::Render() {
    if (BurstIsOver()) return;
    const std::shared_ptr<kiv::Texture>* texture = &g_texParticle;
    switch (texVal) {
        case 2:
            texture = &g_texMusicParticle;
            break;
        case 3:
            texture = &g_texFlowerParticle;
            break;
        case 4:
            texture = &g_texSmileyParticle;
            break;
        default:
            break;
    }
    DrawPoints(kPointSize, texture->get());
}

// ---- colFlowerFireworks: as fireworks, decay 0.03, glow texture ----

colFlowerFireworks::colFlowerFireworks() : ParticleEffect(Seeding::AtBegin) {}

void colFlowerFireworks::Begin() {
    m_random.Seed(kBeginSeed);
    m_nRingRadius = 1;
    StartParticles(Family::Fireworks, kFastTime);
}

void colFlowerFireworks::ResetParticle(int i) {
    const Point start = FireworksStart(i);
    m_particles[i].ResetIt(start.x, start.y, 0.01f, 0.01f, 0.0f, 0.0f, 5.0f);
    FireworksColor(m_particles[i], m_random, 0.03f);
}

bool colFlowerFireworks::Update() { return UpdateBurst(kFastTime, Ring::Grows); }

void colFlowerFireworks::PlaceVertex(int i) { PlaceOnRing(i); }

void colFlowerFireworks::Render() {
    if (BurstIsOver()) return;
    DrawPoints(kPointSize, g_texGlowParticle.get());
}

// ---- colRandomExplosion: speed (cos i, sin i); decay 0.004; texture by nearest(rnd × 4) ----

colRandomExplosion::colRandomExplosion() : ParticleEffect(Seeding::AtBegin) {}

void colRandomExplosion::Begin() {
    m_random.Seed(kBeginSeed);
    static const std::shared_ptr<kiv::Texture>* const kChoices[] = {
        &g_texSmileyParticle, &g_texSunParticle2,  &g_texHeartParticle,
        &g_texMusicParticle,  &g_texMusicParticle,
    };
    m_texture = kChoices[kiv::RoundHalfEven(Rnd() * 4.0f)];
    StartParticles(Family::Fireworks, kFastTime);
}

void colRandomExplosion::ResetParticle(int i) {
    const Point start = FireworksStart(i);
    const float fi = static_cast<float>(i);
    m_particles[i].ResetIt(start.x, start.y, std::cos(fi), std::sin(fi), 0.0f, 0.0f, 5.0f);
    FireworksColor(m_particles[i], m_random, 0.004f);
}

bool colRandomExplosion::Update() { return UpdateBurst(kFastTime, Ring::Fixed); }

void colRandomExplosion::Render() {
    if (BurstIsOver() || m_texture == nullptr) return;
    DrawPoints(kPointSize, m_texture->get());
}

// ---- colTraveler: speed (cos i, sin i); decay 0.0008; drawn x walks right from 0 ----

colTraveler::colTraveler() : ParticleEffect(Seeding::FromGame) {}

void colTraveler::Begin() { StartParticles(Family::Fireworks, kFastTime); }

void colTraveler::ResetParticle(int i) {
    const Point start = FireworksStart(i);
    const float fi = static_cast<float>(i);
    m_particles[i].ResetIt(start.x, start.y, std::cos(fi), std::sin(fi), 0.0f, 0.0f, 5.0f);
    FireworksColor(m_particles[i], m_random, 0.0008f);
}

bool colTraveler::Update() { return UpdateBurst(kFastTime, Ring::Fixed); }

void colTraveler::PlaceVertex(int i) {
    // x ignores the particle (and so the emitter): the band always enters at the left edge.
    const float theta = Angle(i);
    m_vertices[i].x = m_vertices[i].x + std::cos(theta) + 5.0f;
    m_vertices[i].y = m_particles[i].sngY + std::sin(theta);
}

void colTraveler::Render() {
    if (BurstIsOver()) return;
    DrawPoints(kPointSize, g_texParticle.get());
}

// ---- colGalaxy2 (sparkles): s = 60 sin(20 / (i + 1)) from the centre; still; decay 0.05 ----

colGalaxy2::colGalaxy2() : ParticleEffect(Seeding::FromGame) {}

void colGalaxy2::Begin() { StartParticles(Family::Other, kPlainTime); }

void colGalaxy2::ResetParticle(int i) {
    const float fi = static_cast<float>(i);
    const float s = 60.0f * std::sin(20.0f / (fi + 1.0f));
    m_particles[i].ResetIt(sngNewX + s * std::cos(fi), sngNewY + s * std::sin(fi), 0.0f, 0.0f, 0.0f,
                           0.0f, 2.0f);
    const float r = Rnd();
    const float g = Rnd();
    const float b = Rnd();
    m_particles[i].ResetColor(r, g, b, 1.0f, 0.05f);
}

bool colGalaxy2::Update() { return UpdateBurst(kPlainTime, Ring::Fixed); }

void colGalaxy2::Render() { DrawPoints(kPointSize, g_texParticle.get()); }

// ---- colBlueExplosion: speed (cos i, sin i); colour 0.16 rnd, 0.1 + 0.9 rnd, rnd; 0.008 ----

colBlueExplosion::colBlueExplosion() : ParticleEffect(Seeding::FromGame) {}

void colBlueExplosion::Begin() { StartParticles(Family::Fireworks, kPlainTime); }

void colBlueExplosion::ResetParticle(int i) {
    const Point start = FireworksStart(i);
    const float fi = static_cast<float>(i);
    m_particles[i].ResetIt(start.x, start.y, std::cos(fi), std::sin(fi), 0.0f, 0.0f, 5.0f);
    const float r = 0.16f * Rnd();
    const float g = 0.1f + 0.9f * Rnd();
    const float b = Rnd();
    m_particles[i].ResetColor(r, g, b, 1.0f, 0.008f);
}

bool colBlueExplosion::Update() {
    UpdateBurst(kPlainTime, Ring::Fixed);
    return false;
}

void colBlueExplosion::Render() {
    if (BurstIsOver()) return;
    DrawPoints(kPointSize, g_texParticle.get());
}

// ---- colWormhole: e = exp(nearest(i / k) mod 3), s = i / 80 × e; colour 1, 0.6, 0.3; 0.02 ----

colWormhole::colWormhole() : ParticleEffect(Seeding::FromGame) {}

void colWormhole::Begin() { StartParticles(Family::Other, kPlainTime); }

void colWormhole::ResetParticle(int i) {
    const float fi = static_cast<float>(i);
    const auto arm = kiv::RoundHalfEven(fi / static_cast<float>(m_nRingDivisor)) % 3;
    const float s = fi / 80.0f * std::exp(static_cast<float>(arm));
    m_particles[i].ResetIt(sngNewX + s * std::cos(fi), sngNewY + s * std::sin(fi), 0.0f, 0.0f, 0.0f,
                           0.0f, 2.0f);
    m_particles[i].ResetColor(1.0f, 0.6f, 0.3f, 1.0f, 0.02f);
}

bool colWormhole::Update() {
    UpdateContinuous();
    return false;
}

void colWormhole::Render() { DrawPoints(kPointSize, g_texParticle.get()); }

// ---- colFireFX: 50-pixel square; rising with random drift; glow texture, point size 25 ----

colFireFX::colFireFX() : ParticleEffect(Seeding::FromGame) {}

void colFireFX::Begin() { StartParticles(Family::Other, kPlainTime); }

void colFireFX::ResetParticle(int i) {
    const float x = sngNewX + 50.0f * Rnd();
    const float y = sngNewY + 50.0f * Rnd();
    const float xSpeed = 0.8f * Rnd() - 0.4f;
    const float ySpeed = -0.5f - 0.4f * Rnd();
    const float yAccel = -0.3f * Rnd();
    m_particles[i].ResetIt(x, y, xSpeed, ySpeed, 0.0f, yAccel, 2.0f);
    const float alpha = 0.6f + 0.2f * Rnd();
    const float decay = 0.01f + 0.05f * Rnd();
    m_particles[i].ResetColor(1.0f, 0.5f, 0.2f, alpha, decay);
}

bool colFireFX::Update() {
    UpdateContinuous();
    return false;
}

void colFireFX::PlaceVertex(int i) {
    // The flicker: each frame every flame point jumps by up to 5 pixels.
    const float dx = 5.0f * Rnd();
    const float dy = 5.0f * Rnd();
    m_vertices[i].x = m_particles[i].sngX + dx;
    m_vertices[i].y = m_particles[i].sngY + dy;
}

void colFireFX::Render() { DrawPoints(25.0f, g_texGlowParticle.get()); }
