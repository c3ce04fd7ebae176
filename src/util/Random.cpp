/*
 * Holds the game's single generator, seeded with 1 when first used.
 */
#include "util/Random.h"

namespace kiv {

RandomGenerator& GameRandom() {
    static RandomGenerator generator(1);
    return generator;
}

}  // namespace kiv
