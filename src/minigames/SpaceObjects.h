#pragma once
// The space scene's objects: planets, stars, shooting stars and wormholes. Each is an
// ordinary object loaded from its files; a shooting star adds a drift to the right and a
// wormhole shows a particle swirl in place of its picture.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/GameObjectKind.h"
#include "gfx/ParticleEffects.h"

// A planet ("planetobject"). Planets were meant to burst into a blue explosion when turned
// on, but that explosion was never moved nor drawn, so it is not built: a planet is a plain
// object.
class PlanetObject : public GameObjectKind {
public:
    struct Velocity {
        std::int16_t x = 0;
        std::int16_t y = 0;
    };
    // Planets do not move by themselves: always empty.
    std::optional<Velocity> GetVelocity() const { return std::nullopt; }
};

// A star ("starobject"): a plain object.
class StarObject : public GameObjectKind {};

// A shooting star ("shootingStar"): drifts right by one pixel every drawn frame (20 on the
// bitmap path). Once it has left the screen on the right by its own width it comes back in
// from the left edge, so a room left open keeps a star crossing the sky.
class shootingStar : public GameObjectKind {
public:
    void Refresh(kiv::Bitmap* surface, std::int16_t offsetX, std::int16_t offsetY) override;
    void RefreshDirectX(kiv::GraphicsDevice* device, std::int16_t offsetX,
                        std::int16_t offsetY) override;

    static constexpr int kFrameDrift = 1;
    static constexpr int kBitmapDrift = 20;

private:
    void Drift(int pixels);
};

// A wormhole ("wormholeobject"): an orange particle swirl centred 24 pixels right of and
// below its top-left corner, following the object as it moves. Its own picture is not
// drawn. The swirl starts afresh at every TurnOn and is dropped at TurnOff and Release.
class WormholeObject : public GameObjectKind {
public:
    void TurnOn() override;
    void TurnOff() override;
    void RefreshDirectX(kiv::GraphicsDevice* device, std::int16_t offsetX,
                        std::int16_t offsetY) override;
    void Release(bool finalRelease) override;

    // The running swirl; nullptr while the wormhole is off.
    colWormhole* Swirl() const { return m_ptrSwirl.get(); }

    static constexpr int kSwirlOffset = 24;
    static constexpr std::int32_t kSwirlParticles = 100;

private:
    void PlaceSwirl();

    std::unique_ptr<colWormhole> m_ptrSwirl;
};
