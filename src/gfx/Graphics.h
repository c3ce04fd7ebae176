#pragma once
// The game's use of the graphics device: creating and releasing it, the render-state
// preset, the particle textures loaded at start-up and texture loading from the program
// folder with the colour-key conventions.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/GraphicsDevice.h"

// The device from InitGraphics to ReleaseGraphics; nullptr outside (nothing is drawn then).
extern std::unique_ptr<kiv::GraphicsDevice> g_ptrDevice;

// Colour keys (ARGB): pictures key opaque RGB(200, 200, 200), particle images opaque black.
inline constexpr std::uint32_t kPictureColorKey = 0xFFC8C8C8;
inline constexpr std::uint32_t kParticleColorKey = 0xFF000000;

// The particle textures, in loading order. Nullptr when their file is missing.
extern std::shared_ptr<kiv::Texture> g_texParticle;
extern std::shared_ptr<kiv::Texture> g_texStarParticle;
extern std::shared_ptr<kiv::Texture> g_texGlowParticle;
extern std::shared_ptr<kiv::Texture> g_texSunParticle;
extern std::shared_ptr<kiv::Texture> g_texPointyStarParticle;
extern std::shared_ptr<kiv::Texture> g_texExplosionParticle;
extern std::shared_ptr<kiv::Texture> g_texSunParticle2;
extern std::shared_ptr<kiv::Texture> g_texDaisyParticle;
extern std::shared_ptr<kiv::Texture> g_texFlowerParticle;
extern std::shared_ptr<kiv::Texture> g_texLilyParticle;
extern std::shared_ptr<kiv::Texture> g_texSmileyParticle;
extern std::shared_ptr<kiv::Texture> g_texSpadeParticle;
extern std::shared_ptr<kiv::Texture> g_texDiamondParticle;
extern std::shared_ptr<kiv::Texture> g_texHeartParticle;
extern std::shared_ptr<kiv::Texture> g_texCuteStarParticle;
extern std::shared_ptr<kiv::Texture> g_texPentagonParticle;
extern std::shared_ptr<kiv::Texture> g_texCircleParticle;
extern std::shared_ptr<kiv::Texture> g_texMusicParticle;

// Sets g_nTransparentColor, creates the device and loads the particle textures. False
// (after the device's own message) when no device can be made.
bool InitGraphics(const kiv::DeviceOptions& options);
// Installs a device made elsewhere (tests) and loads the particle textures.
void InitGraphicsWithDevice(std::unique_ptr<kiv::GraphicsDevice> device);
// The full-screen reset at the end of start-up.
void ResetGraphicsFullScreen();
// Drops the textures and the device.
void ReleaseGraphics();

// The render-state preset: normal alpha blending on; set once at the end of start-up.
void SetRenderStates(kiv::GraphicsDevice& device);

// The bit pattern of a single-precision number, for states that take a float.
std::uint32_t FloatBits(float value);

// A texture from a picture file of the program folder (a "\Info\..." path, with or without
// g_strAppPath in front), with the image's size. A missing or undecodable file is logged and
// gives nullptr with width and height 0.
std::shared_ptr<kiv::Texture> LoadTexture(std::string_view path, std::uint32_t colorKey, int& width,
                                          int& height);
