#pragma once
// Random numbers. The game has one generator, seeded once; every particle effect has its
// own, so starting an effect (which may reseed its own) never changes the game's sequence.

#include <cstdint>
#include <random>

namespace kiv {

class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 1) : m_engine(seed) {}
    void Seed(std::uint32_t seed) { m_engine.seed(seed); }
    // Uniform in [0, 1).
    float Next() {
        // 24 random bits give every float in [0, 1) that is a multiple of 2^-24, never 1.
        return static_cast<float>(m_engine() >> 8) * (1.0f / 16777216.0f);
    }
    std::uint32_t NextBits() { return static_cast<std::uint32_t>(m_engine()); }

private:
    std::mt19937 m_engine;
};

// The game's generator (mini-games, fire placement, seeding the effects' own generators).
RandomGenerator& GameRandom();

}  // namespace kiv
