#pragma once
// The drawing device the engine uses as a 2-D sprite renderer on an 800 × 600 target:
// textured, pre-transformed quads (triangle strips), point sprites and lines of
// SpriteVertex records, with alpha or additive blending. The SDL back end implements it
// with SDL_RenderGeometry: the software renderer on a surface for tests and headless runs,
// an accelerated renderer on the game window otherwise.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "gfx/SpriteVertex.h"

namespace kiv {

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

// A texture on the device. Pixels of the colour key are fully transparent; every other
// pixel is fully opaque (a picture file's own alpha is ignored, so drawing and pixel hit
// tests agree).
class Texture {
public:
    virtual ~Texture() = default;
    // The size of the image the texture was made from.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

// A texture whose pixels the program writes (the drawing canvas). It starts opaque black;
// writes outside it are ignored.
class WritableTexture : public Texture {
public:
    virtual void SetPixel(int x, int y, std::uint32_t argb) = 0;
    virtual std::uint32_t GetPixel(int x, int y) const = 0;  // 0 outside
    // Every pixel becomes `argb`, in one upload rather than one per pixel.
    virtual void Fill(std::uint32_t argb) = 0;
};

enum class PrimitiveType { TriangleStrip, PointList, LineList };
enum class BlendFactor { SourceAlpha, InverseSourceAlpha, One };

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    // Frame: clear the target, begin, draw, end, present.
    virtual void Clear(std::uint32_t argb) = 0;
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual void Present() = 0;

    // Render states. Supported blends: source alpha with one minus source alpha (normal)
    // and source alpha with one (additive).
    virtual void SetBlendFactors(BlendFactor source, BlendFactor destination) = 0;
    virtual void SetAlphaBlending(bool on) = 0;
    virtual void SetPointSprites(bool on) = 0;
    virtual void SetPointSize(float pixels) = 0;
    virtual void SetPointScaling(bool on) = 0;  // only "off" is used; points keep their size
    // The texture of stage 0; nullptr draws in vertex colours only.
    virtual void SetTexture(const Texture* texture) = 0;

    // Draws from user memory: `count` triangles of a strip (count + 2 vertices), points
    // (count vertices; squares of the point size centred on each) or lines (2 × count
    // vertices). Vertex colours modulate the texture, their alpha fades it.
    virtual void DrawPrimitiveUP(PrimitiveType type, int count, const SpriteVertex* vertices) = 0;

    // A texture from image file bytes (JPEG, BMP, GIF, PNG) with a colour key (ARGB, the
    // alpha ignored). Nullptr when the bytes do not decode.
    virtual std::shared_ptr<Texture> CreateTexture(std::string_view fileBytes,
                                                   std::uint32_t colorKey) = 0;
    virtual std::shared_ptr<WritableTexture> CreateWritableTexture(int width, int height) = 0;

    // Skipping unchanged frames; off when a device is made. While on, a frame (what is
    // drawn from a Clear to the EndScene) is drawn only when it differs from the last frame
    // drawn (in states, vertices, textures or a writable texture's pixels), and Present
    // shows only a frame that was drawn or a window that needs repainting; nothing is drawn
    // or shown while the window is minimised or hidden. The target then holds the same
    // pixels as if every frame had been drawn. Reading the target ends an open frame.
    virtual void SetFrameSkipping(bool on) { (void)on; }

    // Switches the game window to full screen at the desktop's mode, the 800 × 600 target
    // scaled and letterboxed. Nothing on a headless device.
    virtual void ResetFullScreen() = 0;

    // The target's pixel as ARGB (for tests and pixel checks); 0 outside.
    virtual std::uint32_t ReadPixel(int x, int y) = 0;
    // Writes the last presented frame (or the target, when nothing was presented) as PNG
    // to an ordinary file-system path. False on failure.
    virtual bool Screenshot(const std::string& path) = 0;
};

struct DeviceOptions {
    bool headless = true;     // the software renderer on an 800 × 600 surface, no window
    bool fullScreen = false;  // window back end: start full screen
    std::string title = "Kiv Doctor";
};

// Creates the device. In a window, an accelerated renderer when one can be made, else the
// software renderer after the message "No hardware support found. Switching to reference
// rasterizer."; when none can be made, the message "No suitable device was found to
// initialize D3D. Application will now exit." and nullptr.
std::unique_ptr<GraphicsDevice> CreateGraphicsDevice(const DeviceOptions& options);

}  // namespace kiv
