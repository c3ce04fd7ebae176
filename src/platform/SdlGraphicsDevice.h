#pragma once
// The SDL2 back end of GraphicsDevice. Everything is drawn with SDL_RenderGeometry into an
// 800 × 600 target: a software renderer over a surface the device owns when headless, and
// in a window whose renderer is SDL's software renderer too (so the CPU shortcuts reach its
// pixels), uploaded once per shown frame into a streaming texture of the window's renderer;
// with a hardware renderer, an 800 × 600 target texture. Present scales that once to the
// window (letterboxed), from the size the window has at that moment. The window stays
// hidden until its first frame. SDL's headers stay in the .cpp; the SDL types below are
// only named.
//
// Speed rests on SDL's software renderer turning a quad into a rectangle copy when its two
// triangles share the top-left–bottom-right diagonal and its four colours are equal, so
// every quad this device builds (sprites, point sprites, lines) keeps that corner order.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/GraphicsDevice.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
union SDL_Event;

namespace kiv {

class SdlTextureSource;

class SdlGraphicsDevice final : public GraphicsDevice {
public:
    // Nullptr when the software renderer cannot be made (a diagnostic says why).
    static std::unique_ptr<SdlGraphicsDevice> CreateHeadless();
    // Nullptr after the "no suitable device" message when no renderer can be made.
    static std::unique_ptr<SdlGraphicsDevice> CreateWindowed(const DeviceOptions& options);

    ~SdlGraphicsDevice() override;
    SdlGraphicsDevice(const SdlGraphicsDevice&) = delete;
    SdlGraphicsDevice& operator=(const SdlGraphicsDevice&) = delete;

    void Clear(std::uint32_t argb) override;
    void BeginScene() override {}
    void EndScene() override { FinishFrame(); }
    void Present() override;

    void SetBlendFactors(BlendFactor source, BlendFactor destination) override;
    void SetAlphaBlending(bool on) override;
    void SetPointSprites(bool on) override;
    void SetPointSize(float pixels) override;
    void SetPointScaling(bool) override {}
    void SetTexture(const Texture* texture) override;

    void DrawPrimitiveUP(PrimitiveType type, int count, const SpriteVertex* vertices) override;

    void SetFrameSkipping(bool on) override;
    // With frame skipping on: the recorded frames drawn into the target, and the frames
    // presented (headless: finished). A still screen adds to neither.
    std::uint64_t FramesDrawn() const { return m_framesDrawn; }
    std::uint64_t FramesPresented() const { return m_framesPresented; }
    // Shortcuts that give the same picture for less work (on by default): blended point
    // sprites drawn on the CPU straight into the headless frame, untextured rectangles
    // (lines) filled as rectangles, and a clear left out when an opaque picture covers the
    // whole frame first. Off, everything goes through SDL's generic geometry, for comparison.
    void SetDrawingShortcuts(bool on) { m_shortcuts = on; }
    // Point sprites drawn on the CPU so far.
    std::uint64_t PointSpritesOnCpu() const { return m_pointSpritesOnCpu; }
    // The game window; nullptr when headless.
    SDL_Window* Window() const { return m_window; }

    std::shared_ptr<Texture> CreateTexture(std::string_view fileBytes,
                                           std::uint32_t colorKey) override;
    // Off unless turned on: CreateTexture answers the very same file bytes and key colour
    // with the texture it made for them before, for a process that builds the same objects
    // over and over (the fuzz targets start the game for every input). It holds at most
    // `budgetBytes` of file bytes and pixels, dropping the least recently used; 0 turns it
    // off and empties it. Textures made from files are never changed, so sharing one is
    // safe, as the global pictures already do.
    void SetTextureCache(std::size_t budgetBytes);
    std::shared_ptr<WritableTexture> CreateWritableTexture(int width, int height) override;

    void ResetFullScreen() override;

    std::uint32_t ReadPixel(int x, int y) override;
    bool Screenshot(const std::string& path) override;

    // SDL_Color's layout (r, g, b, a bytes), kept here so the header needs no SDL.
    struct VertexColor {
        std::uint8_t r, g, b, a;
    };

    // One command of a recorded frame. `texture` is used to draw it again; the texture's
    // serial number and pixel version tell whether it still shows the same.
    struct FrameCommand {
        enum class Op : std::uint8_t {
            Clear,
            Additive,
            AlphaBlending,
            PointSprites,
            PointSize,
            Texture,
            Draw
        };
        Op op = Op::Clear;
        std::uint32_t value = 0;  // colour, flag, float bits or primitive type
        int count = 0;            // primitives of a draw
        std::size_t first = 0;    // a draw's first vertex in the record
        const SdlTextureSource* texture = nullptr;
        std::uint64_t textureSerial = 0;
        std::uint64_t textureVersion = 0;
    };
    struct FrameRecord {
        std::vector<FrameCommand> commands;
        std::vector<SpriteVertex> vertices;
    };

private:
    SdlGraphicsDevice() = default;

    // The drawing itself, whether straight from the caller or from a recorded frame.
    void ClearNow(std::uint32_t argb);
    void DrawNow(PrimitiveType type, int count, const SpriteVertex* vertices);
    // While frame skipping is on: adds a command to the frame being recorded, or, outside a
    // frame, notes that the target no longer holds the last recorded frame.
    void Record(const FrameCommand& command);
    // Ends the frame being recorded: draws it unless it equals the last frame drawn or the
    // window is not shown.
    void FinishFrame();
    FrameCommand TextureCommand() const;
    // True while the window, once shown, is minimised or hidden.
    bool WindowHidden() const;
    // An SDL event watch: window events that lose or uncover the shown frame (the X server
    // keeps no contents for a covered, resized or late-mapped window) ask for it to be shown
    // again at the next frame.
    static int WatchWindow(void* device, SDL_Event* event);

    // Adds one quad per point or line to the scratch buffers and draws them in one call.
    void DrawPoints(int count, const SpriteVertex* vertices);
    void DrawLines(int count, const SpriteVertex* vertices);
    void DrawStrip(int count, const SpriteVertex* vertices);
    // Draws the points on the CPU when it can; false leaves them to the generic path.
    bool SplatPoints(int count, const SpriteVertex* vertices);
    // Draws the scratch quads (4 vertices each) as one geometry call; untextured ones
    // that are rectangles of one colour as rectangle fills.
    void DrawScratchQuads(int quads, bool opaqueVertices);
    void FillScratchQuads(int quads);
    // Carries out a pending clear unless `covered` (the draw about to happen hides it).
    void SettleClear(bool covered = false);
    // True when this strip is an opaque picture covering the whole target.
    bool CoversTarget(int count, const SpriteVertex* vertices) const;
    // Applies the blend state to the texture or, untextured, the renderer; false (after a
    // diagnostic) when SDL refuses. `opaqueVertices`: every vertex alpha is 255.
    bool PrepareDraw(SDL_Texture*& texture, bool opaqueVertices);
    void EnsureQuadIndices(int quads);
    // With the window's renderer SDL's software renderer: draws into a surface of the
    // device's own instead of the target texture. False (after a diagnostic) leaves the
    // target texture in use.
    bool DrawOnOwnSurface();
    // Copies the finished frame to the window, scaled to the window's current size.
    void PresentTarget();
    void ReportFailure(const char* what);

    // Textures check this to know whether the renderer (which owns their SDL textures)
    // still exists.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr;  // the frame when drawn on the CPU
    SDL_Texture* m_target = nullptr;   // window target, scaled to the window at Present
    // With m_surface in a window: the window's renderer and the texture each shown frame is
    // uploaded into (m_renderer then draws on m_surface).
    SDL_Renderer* m_windowRenderer = nullptr;
    SDL_Texture* m_upload = nullptr;
    bool m_videoStarted = false;
    bool m_watching = false;
    bool m_shown = false;          // the window is hidden until its first frame
    bool m_coversDisplay = false;  // full screen made by hand: no window manager runs

    bool m_alphaBlending = false;
    bool m_additive = false;
    bool m_pointSprites = false;
    float m_pointSize = 1.0f;
    bool m_shortcuts = true;
    // A clear not yet carried out: the frame's first draw may cover it.
    bool m_clearPending = false;
    std::uint32_t m_pendingClear = 0;
    const SdlTextureSource* m_texture = nullptr;
    std::uint64_t m_textureSerial = 0;  // m_texture's

    // Scratch buffers reused by every draw, so a warmed-up frame allocates nothing.
    std::vector<float> m_xy;
    std::vector<float> m_uv;
    std::vector<VertexColor> m_colors;
    std::vector<int> m_quadIndices;   // 0 1 2 1 2 3, 4 5 6 5 6 7, …
    std::vector<int> m_stripIndices;  // 0 1 2, 1 2 3, 2 3 4, …
    std::vector<float> m_rects;       // x, y, w, h of rectangle fills

    int m_failures = 0;
    std::uint64_t m_pointSpritesOnCpu = 0;

    struct CachedTexture {
        std::string key;  // the key colour's four bytes, then the file bytes
        std::shared_ptr<Texture> texture;
        std::size_t size = 0;
    };
    std::shared_ptr<Texture> MakeStaticTexture(std::string_view fileBytes, std::uint32_t colorKey);
    void MakeTextureCacheRoom(std::size_t size);
    std::size_t m_textureCacheBudget = 0;
    std::size_t m_textureCacheHeld = 0;
    std::list<CachedTexture> m_textureCache;  // most recently used first
    std::unordered_map<std::string_view, std::list<CachedTexture>::iterator> m_textureIndex;

    // Frame skipping: the frame being recorded and the last frame drawn into the target.
    bool m_skipFrames = false;
    bool m_recording = false;
    unsigned m_statesRecorded = 0;  // states set or recorded in the frame so far
    bool m_targetStale = true;      // the target does not hold m_lastFrame's pixels
    bool m_showPending = false;     // a frame was drawn and not yet presented
    bool m_repaint = false;         // the window lost or uncovered what it showed
    FrameRecord m_frame;
    FrameRecord m_lastFrame;
    std::uint64_t m_framesDrawn = 0;
    std::uint64_t m_framesPresented = 0;
};

}  // namespace kiv
