/*
 * Owns the graphics device and the particle textures as globals, along with the helpers that fill
 * and clear them. Both init paths install the device first and then walk kParticleTextures through
 * LoadTexture, which yields nullptr whenever no device is installed. ReleaseGraphics walks the
 * same table, dropping every texture before the device goes. SetRenderStates and FloatBits are
 * standalone helpers for device state.
 */
#include "gfx/Graphics.h"

#include <cstring>
#include <string>

#include "core/Globals.h"
#include "platform/Bitmap.h"
#include "platform/ProgramFolder.h"
#include "util/TestingObject.h"

std::unique_ptr<kiv::GraphicsDevice> g_ptrDevice;

std::shared_ptr<kiv::Texture> g_texParticle;
std::shared_ptr<kiv::Texture> g_texStarParticle;
std::shared_ptr<kiv::Texture> g_texGlowParticle;
std::shared_ptr<kiv::Texture> g_texSunParticle;
std::shared_ptr<kiv::Texture> g_texPointyStarParticle;
std::shared_ptr<kiv::Texture> g_texExplosionParticle;
std::shared_ptr<kiv::Texture> g_texSunParticle2;
std::shared_ptr<kiv::Texture> g_texDaisyParticle;
std::shared_ptr<kiv::Texture> g_texFlowerParticle;
std::shared_ptr<kiv::Texture> g_texLilyParticle;
std::shared_ptr<kiv::Texture> g_texSmileyParticle;
std::shared_ptr<kiv::Texture> g_texSpadeParticle;
std::shared_ptr<kiv::Texture> g_texDiamondParticle;
std::shared_ptr<kiv::Texture> g_texHeartParticle;
std::shared_ptr<kiv::Texture> g_texCuteStarParticle;
std::shared_ptr<kiv::Texture> g_texPentagonParticle;
std::shared_ptr<kiv::Texture> g_texCircleParticle;
std::shared_ptr<kiv::Texture> g_texMusicParticle;

namespace {

// Pairs the address of a global with its file name, so loading and release walk one table and
// cannot drift apart.
struct ParticleTexture {
    std::shared_ptr<kiv::Texture>* texture;
    const char* file;
};

// In loading order; the sun picture is loaded twice, as two textures.
const ParticleTexture kParticleTextures[] = {
    {&g_texParticle, "particle.bmp"},
    {&g_texStarParticle, "starParticle.bmp"},
    {&g_texGlowParticle, "glowParticle.bmp"},
    {&g_texSunParticle, "sunParticle.bmp"},
    {&g_texPointyStarParticle, "pointyStarParticle.bmp"},
    {&g_texExplosionParticle, "explosionParticle.bmp"},
    {&g_texSunParticle2, "sunparticle.bmp"},
    {&g_texDaisyParticle, "daisyparticle.bmp"},
    {&g_texFlowerParticle, "flowerparticle.bmp"},
    {&g_texLilyParticle, "lilyparticle.bmp"},
    {&g_texSmileyParticle, "smileyparticle.bmp"},
    {&g_texSpadeParticle, "spadeparticle.bmp"},
    {&g_texDiamondParticle, "diamondparticle.bmp"},
    {&g_texHeartParticle, "heartparticle.bmp"},
    {&g_texCuteStarParticle, "cutestarparticle.bmp"},
    {&g_texPentagonParticle, "pentagonparticle.bmp"},
    {&g_texCircleParticle, "circleparticle.bmp"},
    {&g_texMusicParticle, "musicparticle.bmp"},
};

// Every particle image takes the particle colour key, and its size is discarded; a missing or
// undecodable file leaves that global nullptr after a log line.
void LoadParticleTextures() {
    for (const ParticleTexture& p : kParticleTextures) {
        int width = 0;
        int height = 0;
        *p.texture =
            LoadTexture(g_strAppPath + "\\Info\\GlobalReferences\\Images\\Particles\\" + p.file,
                        kParticleColorKey, width, height);
    }
}

}  // namespace

bool InitGraphics(const kiv::DeviceOptions& options) {
    g_nTransparentColor = kiv::kKeyColor;
    std::unique_ptr<kiv::GraphicsDevice> device = kiv::CreateGraphicsDevice(options);
    // When creation fails, the installed device and the textures are left as they were.
    if (!device) return false;
    InitGraphicsWithDevice(std::move(device));
    return true;
}

void InitGraphicsWithDevice(std::unique_ptr<kiv::GraphicsDevice> device) {
    g_nTransparentColor = kiv::kKeyColor;
    // The device must be installed before the textures load: LoadTexture returns nullptr while
    // g_ptrDevice is empty.
    g_ptrDevice = std::move(device);
    // The game draws whole frames 20 times a second; one like the last costs no pixel work.
    if (g_ptrDevice) g_ptrDevice->SetFrameSkipping(true);
    LoadParticleTextures();
}

void ResetGraphicsFullScreen() {
    if (g_ptrDevice) g_ptrDevice->ResetFullScreen();
}

void ReleaseGraphics() {
    // The textures are reset while the device still exists, and only then is the device dropped.
    for (const ParticleTexture& p : kParticleTextures) p.texture->reset();
    g_ptrDevice.reset();
}

void SetRenderStates(kiv::GraphicsDevice& device) {
    // Lighting, culling, depth and shading states have no meaning for this 2-D device;
    // what remains of the preset is normal alpha blending, textures modulated by the
    // vertex colour, and no point sprites.
    device.SetBlendFactors(kiv::BlendFactor::SourceAlpha, kiv::BlendFactor::InverseSourceAlpha);
    device.SetAlphaBlending(true);
    // Point sprites and point scaling stay off here; DrawPoints turns sprites on for its own draw
    // and off again afterwards.
    device.SetPointSprites(false);
    device.SetPointScaling(false);
}

std::uint32_t FloatBits(float value) {
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof value);
    // memcpy copies the bytes without breaking aliasing rules, and the static_assert guarantees
    // the sizes match; for example, 1.0f gives 0x3F800000.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::shared_ptr<kiv::Texture> LoadTexture(std::string_view path, std::uint32_t colorKey, int& width,
                                          int& height) {
    // The sizes are zeroed first, so every early return leaves width and height at 0.
    width = 0;
    height = 0;
    // With no device, nullptr is returned without any log line.
    if (!g_ptrDevice) return nullptr;
    std::optional<std::string> bytes = kiv::Folder().ReadAll(path);
    if (!bytes) {
        LogEvent("Picture " + std::string(path) + " not found", 10, "General");
        return nullptr;
    }
    // The colour key goes to the device, which builds the texture from the raw file bytes.
    std::shared_ptr<kiv::Texture> texture = g_ptrDevice->CreateTexture(*bytes, colorKey);
    if (!texture) {
        LogEvent("Picture " + std::string(path) + " could not be decoded", 10, "General");
        return nullptr;
    }
    width = texture->Width();
    height = texture->Height();
    return texture;
}
