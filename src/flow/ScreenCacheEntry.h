#pragma once
// A built screen kept by the screen keeper for re-use, with what eviction needs to know.

#include <cstdint>
#include <memory>

class IGameObject;

struct ScreenCacheEntry {
    // The built screen, root of its object tree; owned by the cache.
    std::shared_ptr<IGameObject> m_ptrGameObject;
    // Age in screen requests since the screen was last fetched; stops at 32767.
    std::int16_t m_nTimeStamp = 0;
    // The game logic no longer shows the screen, so it may be evicted.
    bool m_bIsReleased = false;
};
