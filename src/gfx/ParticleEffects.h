#pragma once
// The particle effects the game creates. Bursts (fireworks, flower fireworks, random
// explosion, traveller, sparkles, blue explosion) fade once; continuous effects (wormhole,
// fire) re-seed each particle as it fades. Creators use N = 100.

#include <cstdint>
#include <memory>

#include "gfx/ParticleEffect.h"

// A widening ring of points, fading in about 20 s; texVal picks the picture.
class colFireworks final : public ParticleEffect {
public:
    colFireworks();
    void Begin() override;
    bool Update() override;
    void Render() override;

    std::int16_t texVal = 0;  // 0, 1: plain; 2: music; 3: flower; 4: smiley

private:
    void ResetParticle(int i) override;
    void PlaceVertex(int i) override;
};

// A short glowing ring (about 0.7 s).
class colFlowerFireworks final : public ParticleEffect {
public:
    colFlowerFireworks();
    void Begin() override;
    bool Update() override;
    void Render() override;

private:
    void ResetParticle(int i) override;
    void PlaceVertex(int i) override;
};

// Points flying outwards with one of four pictures chosen at Begin (about 5 s).
class colRandomExplosion final : public ParticleEffect {
public:
    colRandomExplosion();
    void Begin() override;
    bool Update() override;
    void Render() override;

private:
    void ResetParticle(int i) override;

    const std::shared_ptr<kiv::Texture>* m_texture = nullptr;
};

// A band of points crossing the screen left to right from x = 0 (about 25 s).
class colTraveler final : public ParticleEffect {
public:
    colTraveler();
    void Begin() override;
    bool Update() override;
    void Render() override;

private:
    void ResetParticle(int i) override;
    void PlaceVertex(int i) override;
};

// Sparkles: a still rose of coloured points (about 2 s).
class colGalaxy2 final : public ParticleEffect {
public:
    colGalaxy2();
    void Begin() override;
    bool Update() override;
    void Render() override;

private:
    void ResetParticle(int i) override;
};

// A slow blue-green burst (about 12.5 s). It never reports finished, so its owner keeps it;
// it simply stops drawing.
class colBlueExplosion final : public ParticleEffect {
public:
    colBlueExplosion();
    void Begin() override;
    bool Update() override;
    void Render() override;

private:
    void ResetParticle(int i) override;
};

// A still orange spiral whose points fade and reappear.
class colWormhole final : public ParticleEffect {
public:
    colWormhole();
    void Begin() override;
    bool Update() override;
    void Render() override;

private:
    void ResetParticle(int i) override;
};

// Flickering flames rising from a 50-pixel square.
class colFireFX final : public ParticleEffect {
public:
    colFireFX();
    void Begin() override;
    bool Update() override;
    void Render() override;

private:
    void ResetParticle(int i) override;
    void PlaceVertex(int i) override;
};
