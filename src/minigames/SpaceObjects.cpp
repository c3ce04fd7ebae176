#include "minigames/SpaceObjects.h"

#include <algorithm>
#include <limits>

#include "platform/GraphicsDevice.h"
#include "registry/GlobalRegistries.h"

// ---- shootingStar ----

void shootingStar::Drift(int pixels) {
    // A star gone past the right edge by its own width comes back in at the left edge, so
    // however long the room stays open x never runs past the end of its 16-bit range. One
    // placed further out by its data comes back at once.
    const int w = std::max<int>(width(), 0);
    const int farRight =
        std::min<int>(kiv::kScreenWidth + w, std::numeric_limits<std::int16_t>::max());
    int x = xpos() + pixels;
    if (x > farRight) x = -w;
    Setxpos(static_cast<std::int16_t>(x));
}

void shootingStar::RefreshDirectX(kiv::GraphicsDevice* device, std::int16_t offsetX,
                                  std::int16_t offsetY) {
    Drift(kFrameDrift);
    m_inner.RefreshDirectX(device, offsetX, offsetY);
}

void shootingStar::Refresh(kiv::Bitmap* surface, std::int16_t offsetX, std::int16_t offsetY) {
    Drift(kBitmapDrift);
    m_inner.Refresh(surface, offsetX, offsetY);
}

// ---- WormholeObject ----

void WormholeObject::PlaceSwirl() {
    // In float: a wormhole near the end of the 16-bit range must not wrap to the far side.
    m_ptrSwirl->ReLocate(static_cast<float>(xpos()) + kSwirlOffset,
                         static_cast<float>(ypos()) + kSwirlOffset);
}

void WormholeObject::TurnOn() {
    m_inner.TurnOn();
    m_ptrSwirl = std::make_unique<colWormhole>();
    m_ptrSwirl->ParticleCounts = kSwirlParticles;
    PlaceSwirl();
    m_ptrSwirl->Begin();
}

void WormholeObject::TurnOff() {
    m_inner.TurnOff();
    m_ptrSwirl.reset();
}

void WormholeObject::RefreshDirectX(kiv::GraphicsDevice*, std::int16_t, std::int16_t) {
    // The swirl stands in for the picture, which is never drawn. Off (or never turned on),
    // there is nothing to show.
    if (!Visible() || !m_ptrSwirl) return;
    PlaceSwirl();
    m_ptrSwirl->Update();
    m_ptrSwirl->Render();
}

void WormholeObject::Release(bool finalRelease) {
    // A global wormhole outlives the screens that release it, swirl and all.
    if (finalRelease || !IsGlobalObject(ObjectName())) m_ptrSwirl.reset();
    m_inner.Release(finalRelease);
}
