#pragma once
// The fire screen and the drawing canvas: two full-screen kinds that draw only what they
// own (the flames, the painting), never the inner object's picture or children.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObjectKind.h"
#include "gfx/SpriteVertex.h"
#include "platform/GraphicsDevice.h"
#include "util/Random.h"

class colFireFX;

// Flames to put out ("firescreen"): 50 small fires scattered over the screen when it is
// made. "reducefire" puts out every other fire, and the third one puts out the rest;
// "stopfire" pauses the flames; "resetfire" lights 50 new ones.
class FireScreenObject : public GameObjectKind {
public:
    static constexpr int kFireCount = 50;
    static constexpr std::int32_t kParticlesPerFire = 20;
    // The "reducefire" that puts the fire out.
    static constexpr std::int16_t kReducesToPutOut = 3;

    FireScreenObject();
    ~FireScreenObject() override;

    // Lights the fires again unless the child has already put them out.
    void TurnOn() override;
    // Updates and draws every fire, in list order, while burning.
    void RefreshDirectX(kiv::GraphicsDevice* device, std::int16_t offsetX,
                        std::int16_t offsetY) override;
    void HandleMessage(const std::string& message, IGameObject* sender, bool verifyMode,
                       bool& isValid) override;
    void Release(bool finalRelease) override;

    // The fire screen does not move.
    std::optional<float> GetVelocity() const { return std::nullopt; }

    const std::vector<std::unique_ptr<colFireFX>>& Fires() const { return m_ptrFires; }
    bool Burning() const { return m_bBurning; }
    std::int16_t ReduceCount() const { return m_nReduceCount; }

private:
    void LightFires();
    void ReduceFire();
    void ResetFire();

    kiv::RandomGenerator m_random;
    std::vector<std::unique_ptr<colFireFX>> m_ptrFires;
    bool m_bBurning = false;
    std::int16_t m_nReduceCount = 0;
};

// A surface the mouse paints on ("CanvasObject"): an 800 × 600 white texture over the whole
// screen, where every mouse report that reaches the object paints one blue pixel.
class CanvasObject : public GameObjectKind {
public:
    static constexpr std::uint32_t kBackground = 0xFFFFFFFF;
    static constexpr std::uint32_t kPaint = 0xFF0000FF;  // bytes B 255, G 0, R 0, A 255

    void LoadObject(const std::string& objType, const std::string& objName,
                    const std::string& dataFileName, std::int16_t depth, IMessageTarget* parent,
                    std::int16_t& width, std::int16_t& height, const std::string& childrenFile,
                    IGameObject* derivedObject, const std::string& preferences,
                    kiv::Bitmap* drawingSurface) override;
    void TurnOn() override;
    void RefreshDirectX(kiv::GraphicsDevice* device, std::int16_t offsetX,
                        std::int16_t offsetY) override;
    // Paints the pixel at (x, y) whatever the action; a point off the canvas paints nothing.
    void UpdateGameObject(std::int16_t x, std::int16_t y, const std::string& action) override;
    void Release(bool finalRelease) override;

    // Nullptr before loading, without a graphics device and after release.
    const kiv::WritableTexture* CanvasTexture() const { return m_ptrCanvasTexture.get(); }
    const std::array<SpriteVertex, 4>& Quad() const { return m_cQuad; }

private:
    std::shared_ptr<kiv::WritableTexture> m_ptrCanvasTexture;
    std::array<SpriteVertex, 4> m_cQuad{};
};
