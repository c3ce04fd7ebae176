/*
 * Implements two full-screen kinds, each handing to its inner object everything it does not claim
 * itself. The fire screen owns a list of particle fires lit at random spots. Messages thin, pause
 * or relight that list, TurnOn decides from the count of reduces whether it burns, and each
 * refresh updates and draws it. The canvas owns one writable texture made at load and a
 * screen-sized quad built at TurnOn, and it paints one pixel per mouse update. On release both let
 * go of what they own, except that a global object keeps it until the final release.
 */
#include "minigames/FireScreenObjects.h"

#include <limits>

#include "gfx/Graphics.h"
#include "gfx/ParticleEffects.h"
#include "platform/Timers.h"
#include "registry/GlobalRegistries.h"
#include "util/Numbers.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

namespace {

using kiv::ContainsNoCase;

void Log(const std::string& text) { LogEvent(text, 10, "General"); }

SpriteVertex WhiteCorner(float x, float y, float u, float v) {
    return SpriteVertex{x, y, 0.0f, 1.0f, 0xFFFFFFFF, u, v};
}

}  // namespace

// ---- Fire screen ----

FireScreenObject::FireScreenObject()
    : m_random(static_cast<std::uint32_t>(kiv::CurrentClock().NowMs())) {
    // Fires are lit at construction, but m_bBurning stays false until TurnOn, so nothing is drawn
    // before then.
    LightFires();
}

FireScreenObject::~FireScreenObject() = default;

void FireScreenObject::LightFires() {
    // Clearing destroys the old fires, because the list owns each one through a unique_ptr;
    // reserve then avoids regrowth while the 50 are added.
    m_ptrFires.clear();
    m_ptrFires.reserve(kFireCount);
    for (int i = 0; i < kFireCount; ++i) {
        auto fire = std::make_unique<colFireFX>();
        fire->ParticleCounts = kParticlesPerFire;
        // Each position is the generator's draw scaled by the screen width or height, which
        // scatters the fires over the screen.
        const float x = m_random.Next() * kiv::kScreenWidth;
        const float y = m_random.Next() * kiv::kScreenHeight;
        fire->ReLocate(x, y);
        fire->Begin();
        m_ptrFires.push_back(std::move(fire));
    }
}

void FireScreenObject::TurnOn() {
    m_inner.TurnOn();
    // Coming back to a fire the child has put out must not light it again.
    m_bBurning = m_nReduceCount < kReducesToPutOut;
}

void FireScreenObject::RefreshDirectX(kiv::GraphicsDevice*, std::int16_t, std::int16_t) {
    // "stopfire" clears only this flag, so the fires keep their state and a later TurnOn draws
    // them again as long as fewer than three reduces have come.
    if (!m_bBurning) return;
    for (const auto& fire : m_ptrFires) {
        fire->Update();
        fire->Render();
    }
}

void FireScreenObject::HandleMessage(const std::string& message, IGameObject* sender,
                                     bool verifyMode, bool& isValid) {
    // The words are tested as case-insensitive substrings in the order reduce, stop, reset, so a
    // message holding two of them acts only on the first. Any other message goes to the inner
    // object.
    const bool reduce = ContainsNoCase(message, "reducefire");
    const bool stop = !reduce && ContainsNoCase(message, "stopfire");
    const bool reset = !reduce && !stop && ContainsNoCase(message, "resetfire");
    if (!reduce && !stop && !reset) {
        m_inner.HandleMessage(message, sender, verifyMode, isValid);
        return;
    }
    // Checking content must not put out or relight anything.
    if (verifyMode) {
        isValid = true;
        return;
    }
    if (reduce) {
        ReduceFire();
    } else if (stop) {
        m_bBurning = false;
    } else {
        ResetFire();
    }
}

void FireScreenObject::ReduceFire() {
    // The count stops at the int16 maximum, so endless reduces cannot wrap it back below
    // kReducesToPutOut. Reduces 1 and 2 thin the fires, and 3 and later put them out.
    if (m_nReduceCount < std::numeric_limits<std::int16_t>::max()) ++m_nReduceCount;
    if (m_nReduceCount < kReducesToPutOut) {
        // Taking position k after k - 1 removals takes the 1st, 3rd, 5th … fire.
        const std::int64_t removals =
            kiv::RoundHalfEven(static_cast<double>(m_ptrFires.size()) / 2.0);
        for (std::int64_t k = 1; k <= removals; ++k) {
            // Stops once the position passes the end of the shrinking list.
            if (static_cast<std::size_t>(k - 1) >= m_ptrFires.size()) break;
            m_ptrFires.erase(m_ptrFires.begin() + (k - 1));
        }
    } else {
        // Every reduce from the third on puts it out, so none can leave it burning.
        m_bBurning = false;
    }
}

void FireScreenObject::ResetFire() {
    // Zeroing the count lets the next TurnOn keep the new fires burning.
    m_nReduceCount = 0;
    LightFires();
    m_bBurning = true;
}

void FireScreenObject::Release(bool finalRelease) {
    // A global object outlives the screens that show it, with its fires.
    if (finalRelease || !IsGlobalObject(ObjectName())) {
        m_bBurning = false;
        m_ptrFires.clear();
    }
    m_inner.Release(finalRelease);
}

// ---- Canvas ----

void CanvasObject::LoadObject(const std::string& objType, const std::string& objName,
                              const std::string& dataFileName, std::int16_t depth,
                              IMessageTarget* parent, std::int16_t& width, std::int16_t& height,
                              const std::string& childrenFile, IGameObject* derivedObject,
                              const std::string& preferences, kiv::Bitmap* drawingSurface) {
    m_inner.LoadObject(objType, objName, dataFileName, depth, parent, width, height, childrenFile,
                       derivedObject, preferences, drawingSurface);
    // The texture exists only when a global device is there at load. Without one, every later draw
    // and paint does nothing.
    if (g_ptrDevice) {
        m_ptrCanvasTexture =
            g_ptrDevice->CreateWritableTexture(kiv::kScreenWidth, kiv::kScreenHeight);
        // A new texture is black; the child paints in blue on white paper.
        if (m_ptrCanvasTexture) m_ptrCanvasTexture->Fill(kBackground);
    }
    if (!m_ptrCanvasTexture) {
        Log(ObjectName() + ": there is no canvas to paint on without a graphics device");
    }
}

void CanvasObject::TurnOn() {
    m_inner.TurnOn();
    const float w = kiv::kScreenWidth;
    const float h = kiv::kScreenHeight;
    // Texture coordinates put (0, 0) at the top-left screen corner and (1, 1) at the bottom-right,
    // so the whole texture stretches over the screen.
    m_cQuad[kLeftBottom] = WhiteCorner(0.0f, h, 0.0f, 1.0f);
    m_cQuad[kLeftTop] = WhiteCorner(0.0f, 0.0f, 0.0f, 0.0f);
    m_cQuad[kRightBottom] = WhiteCorner(w, h, 1.0f, 1.0f);
    m_cQuad[kRightTop] = WhiteCorner(w, 0.0f, 1.0f, 0.0f);
}

void CanvasObject::RefreshDirectX(kiv::GraphicsDevice*, std::int16_t, std::int16_t) {
    // The device argument and the offsets are ignored. Drawing always goes through the global
    // device, as two strip triangles over the four quad corners.
    kiv::GraphicsDevice* device = g_ptrDevice.get();
    if (device == nullptr || !m_ptrCanvasTexture) return;
    device->SetTexture(m_ptrCanvasTexture.get());
    device->DrawPrimitiveUP(kiv::PrimitiveType::TriangleStrip, 2, m_cQuad.data());
}

void CanvasObject::UpdateGameObject(std::int16_t x, std::int16_t y, const std::string&) {
    // Any action paints, plain moves included, at the given coordinates with no offset applied.
    if (m_ptrCanvasTexture) m_ptrCanvasTexture->SetPixel(x, y, kPaint);
}

void CanvasObject::Release(bool finalRelease) {
    // Follows the same rule as the fire screen: a global canvas keeps its painting between
    // non-final releases.
    if (finalRelease || !IsGlobalObject(ObjectName())) m_ptrCanvasTexture.reset();
    m_inner.Release(finalRelease);
}
