#include "platform/SdlGraphicsDevice.h"

#include <SDL.h>

#include <SDL_image.h>
#include <unistd.h>

#include <cstring>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/Bitmap.h"
#include "platform/Diagnostics.h"
#include "platform/DisplayWatch.h"
#include "platform/MessageBox.h"
#include "platform/SdlWindows.h"
#include "platform/SpriteSplat.h"
#include "platform/WindowManager.h"

namespace kiv {

namespace {

constexpr const char* kMessageTitle = "Kiv Doctor";
constexpr const char* kNoHardwareMessage =
    "No hardware support found. Switching to reference rasterizer.";
constexpr const char* kNoDeviceMessage =
    "No suitable device was found to initialize D3D. Application will now exit.";

// Keeps every index and vertex count of one geometry call well inside an int.
constexpr int kMaxPrimitivesPerCall = 1 << 20;
constexpr int kMaxReportedFailures = 8;

using VertexColor = SdlGraphicsDevice::VertexColor;
static_assert(sizeof(VertexColor) == sizeof(SDL_Color) &&
                  offsetof(VertexColor, r) == offsetof(SDL_Color, r) &&
                  offsetof(VertexColor, g) == offsetof(SDL_Color, g) &&
                  offsetof(VertexColor, b) == offsetof(SDL_Color, b) &&
                  offsetof(VertexColor, a) == offsetof(SDL_Color, a),
              "VertexColor must match SDL_Color");

VertexColor ToVertexColor(std::uint32_t argb) {
    return VertexColor{static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                       static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
}

// SDL refuses a whole draw when any texture coordinate leaves 0 … 1, which float error in
// frame arithmetic can cause (1.0000001); sprites never repeat, so clamping is exact.
inline float ClampUnit(float value) {
    return value >= 0.0f ? (value <= 1.0f ? value : 1.0f) : 0.0f;
}
inline bool InUnit(float value) { return value >= 0.0f && value <= 1.0f; }

std::uint32_t FloatBitsOf(float value) {
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// One bit for each kind of command, for the states a recorded frame has set.
constexpr unsigned StateBit(SdlGraphicsDevice::FrameCommand::Op op) {
    return 1u << static_cast<unsigned>(op);
}

// Scratch buffers only grow: a draw of fewer vertices than the last leaves them as they are.
template <typename T>
void EnsureSize(std::vector<T>& buffer, std::size_t size) {
    if (buffer.size() < size) {
        buffer.resize(size);
    }
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// Makes a nearest-sampled ARGB8888 texture holding `pixels`; nullptr (after a diagnostic)
// when the renderer refuses, for example beyond its largest texture size.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, int width, int height, const void* pixels,
                         int pitch) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) {
        ReportDiagnostic(SdlError("graphics: cannot create a texture"));
        return nullptr;
    }
    if (SDL_UpdateTexture(texture, nullptr, pixels, pitch) != 0 ||
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest) != 0 ||
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0) {
        ReportDiagnostic(SdlError("graphics: cannot fill a texture"));
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

// Bitmap colours (red + 256 × green + 65536 × blue) as opaque ARGB, the key colour alone
// transparent: the file's own alpha would make drawing and pixel hit tests (which see only
// colours) disagree. True when no pixel has the key. Left out of a fuzzer's coverage: a
// pixel loop tells it nothing and, instrumented, costs more than anything else a game
// start does.
#if defined(__clang__)
__attribute__((no_sanitize("coverage")))
#endif
bool ToArgb(std::span<const std::uint32_t> pixels, std::uint32_t key, std::uint32_t* argb) {
    std::uint32_t keyed = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t value = pixels[i];
        const std::uint32_t rgb = (value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF);
        const std::uint32_t isKey = rgb == key;
        argb[i] = rgb | ((isKey - 1) & 0xFF000000);
        keyed |= isKey;
    }
    return keyed == 0;
}

}  // namespace

// What the device needs of any texture it made: the SDL texture, current before a draw.
// The renderer owns its SDL textures and frees them when it goes, so a texture that
// outlives its device must not free its own.
class SdlTextureSource {
public:
    SdlTextureSource(SDL_Texture* texture, std::weak_ptr<int> deviceAlive)
        : m_texture(texture), m_deviceAlive(std::move(deviceAlive)), m_serial(++s_lastSerial) {}
    virtual ~SdlTextureSource() {
        if (!m_deviceAlive.expired()) {
            SDL_DestroyTexture(m_texture);
        }
    }
    SdlTextureSource(const SdlTextureSource&) = delete;
    SdlTextureSource& operator=(const SdlTextureSource&) = delete;

    bool BelongsTo(const std::shared_ptr<int>& deviceAlive) const {
        return !m_deviceAlive.owner_before(deviceAlive) &&
               !deviceAlive.owner_before(m_deviceAlive) && !m_deviceAlive.expired();
    }
    // The texture with the program's latest pixels; nullptr when an upload failed.
    virtual SDL_Texture* Prepare() const { return m_texture; }
    // True when every pixel has alpha 255, so blending it unfaded equals copying it.
    virtual bool Opaque() const = 0;
    // A number no other texture of this run has, even one made where a freed one was.
    std::uint64_t Serial() const { return m_serial; }
    // Changes whenever the program writes a pixel.
    virtual std::uint64_t PixelVersion() const { return 0; }
    // True when the texture keeps its pixels for drawing point sprites on the CPU (small
    // pictures); Scaled then gives them scaled to `width` × `height`.
    virtual bool KeepsTexels() const { return false; }
    virtual const ScaledSprite* Scaled(int width, int height) const {
        (void)width;
        (void)height;
        return nullptr;
    }

protected:
    SDL_Texture* m_texture;
    std::weak_ptr<int> m_deviceAlive;

private:
    static inline std::uint64_t s_lastSerial = 0;  // textures are made on the UI thread only
    std::uint64_t m_serial;
};

namespace {

// Textures up to this many pixels (the particle images are 32 × 32) keep a copy of their
// pixels, from which point sprites are drawn on the CPU.
constexpr std::size_t kMaxSpriteTexels = 64 * 64;
// Scaled copies kept per texture; an effect uses one point size, a screen a few.
constexpr std::size_t kMaxScaledSizes = 8;

class SdlStaticTexture final : public Texture, public SdlTextureSource {
public:
    SdlStaticTexture(SDL_Texture* texture, std::weak_ptr<int> deviceAlive, int width, int height,
                     bool opaque, std::vector<std::uint32_t> texels)
        : SdlTextureSource(texture, std::move(deviceAlive)),
          m_width(width),
          m_height(height),
          m_opaque(opaque),
          m_texels(std::move(texels)) {}
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    bool Opaque() const override { return m_opaque; }

    bool KeepsTexels() const override { return !m_texels.empty(); }
    const ScaledSprite* Scaled(int width, int height) const override {
        if (m_texels.empty()) return nullptr;
        for (const ScaledSprite& sprite : m_scaled) {
            if (sprite.width == width && sprite.height == height) return &sprite;
        }
        if (m_scaled.size() >= kMaxScaledSizes) m_scaled.erase(m_scaled.begin());
        m_scaled.push_back(ScaleSprite(m_texels.data(), m_width, m_height, width, height));
        return &m_scaled.back();
    }

private:
    int m_width;
    int m_height;
    bool m_opaque;
    std::vector<std::uint32_t> m_texels;  // empty for large pictures
    mutable std::vector<ScaledSprite> m_scaled;
};

// Pixels live in a CPU copy; the changed rectangle is uploaded before the next draw.
class SdlWritableTexture final : public WritableTexture, public SdlTextureSource {
public:
    SdlWritableTexture(SDL_Texture* texture, std::weak_ptr<int> deviceAlive, int width, int height,
                       std::vector<std::uint32_t> pixels)
        : SdlTextureSource(texture, std::move(deviceAlive)),
          m_width(width),
          m_height(height),
          m_pixels(std::move(pixels)) {}

    int Width() const override { return m_width; }
    int Height() const override { return m_height; }

    void SetPixel(int x, int y, std::uint32_t argb) override {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
            return;
        }
        std::uint32_t& pixel = m_pixels[static_cast<std::size_t>(y) * m_width + x];
        m_notOpaque += (argb < 0xFF000000 ? 1 : 0) - (pixel < 0xFF000000 ? 1 : 0);
        pixel = argb;
        ++m_version;
        if (m_dirtyRight <= m_dirtyLeft) {
            m_dirtyLeft = x;
            m_dirtyTop = y;
            m_dirtyRight = x + 1;
            m_dirtyBottom = y + 1;
        } else {
            m_dirtyLeft = std::min(m_dirtyLeft, x);
            m_dirtyTop = std::min(m_dirtyTop, y);
            m_dirtyRight = std::max(m_dirtyRight, x + 1);
            m_dirtyBottom = std::max(m_dirtyBottom, y + 1);
        }
    }

    std::uint32_t GetPixel(int x, int y) const override {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
            return 0;
        }
        return m_pixels[static_cast<std::size_t>(y) * m_width + x];
    }

    void Fill(std::uint32_t argb) override;

    bool Opaque() const override { return m_notOpaque == 0; }
    std::uint64_t PixelVersion() const override { return m_version; }

    SDL_Texture* Prepare() const override {
        if (m_dirtyRight > m_dirtyLeft && !m_deviceAlive.expired()) {
            const SDL_Rect rect{m_dirtyLeft, m_dirtyTop, m_dirtyRight - m_dirtyLeft,
                                m_dirtyBottom - m_dirtyTop};
            const std::uint32_t* first =
                m_pixels.data() + static_cast<std::size_t>(m_dirtyTop) * m_width + m_dirtyLeft;
            if (SDL_UpdateTexture(m_texture, &rect, first,
                                  m_width * static_cast<int>(sizeof(std::uint32_t))) != 0) {
                ReportDiagnostic(SdlError("graphics: cannot upload a canvas texture"));
                return nullptr;
            }
            m_dirtyLeft = m_dirtyRight = 0;
        }
        return m_texture;
    }

private:
    int m_width;
    int m_height;
    std::vector<std::uint32_t> m_pixels;
    std::size_t m_notOpaque = 0;  // pixels with alpha below 255
    std::uint64_t m_version = 0;
    // The rectangle written since the last upload; empty when right <= left.
    mutable int m_dirtyLeft = 0;
    mutable int m_dirtyTop = 0;
    mutable int m_dirtyRight = 0;
    mutable int m_dirtyBottom = 0;
};

void SdlWritableTexture::Fill(std::uint32_t argb) {
    std::fill(m_pixels.begin(), m_pixels.end(), argb);
    m_notOpaque = argb < 0xFF000000 ? m_pixels.size() : 0;
    ++m_version;
    m_dirtyLeft = 0;
    m_dirtyTop = 0;
    m_dirtyRight = m_width;
    m_dirtyBottom = m_height;
}

}  // namespace

std::unique_ptr<SdlGraphicsDevice> SdlGraphicsDevice::CreateHeadless() {
    std::unique_ptr<SdlGraphicsDevice> device(new SdlGraphicsDevice());
    // The software renderer draws straight into a surface: no video driver, no SDL_Init.
    device->m_surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
    if (device->m_surface == nullptr) {
        ReportDiagnostic(SdlError("graphics: cannot create the target surface"));
        return nullptr;
    }
    device->m_renderer = SDL_CreateSoftwareRenderer(device->m_surface);
    if (device->m_renderer == nullptr) {
        ReportDiagnostic(SdlError("graphics: cannot create the software renderer"));
        return nullptr;
    }
    device->Clear(0xFF000000);
    return device;
}

namespace {

// True when the renderer is OpenGL on a driver that draws on the CPU (Mesa's llvmpipe,
// softpipe or swrast).
bool RendersInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (name == nullptr) return false;
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (text.find(software) != std::string::npos) {
            ReportDiagnostic("graphics: OpenGL draws on the CPU here (" + text +
                             "); using SDL's software renderer");
            return true;
        }
    }
    return false;
}

// True when OpenGL could only draw on the CPU here, known without loading it: a desktop
// display with no GPU device this process may open, or Mesa told to draw in software.
// Loading OpenGL just to find that out would keep its driver and LLVM (some 50 MB) mapped
// for the rest of the run. False when the user chose a render driver.
bool OpenGlWouldDrawOnCpu() {
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) {
        return false;
    }
    const char* video = SDL_GetCurrentVideoDriver();
    if (video == nullptr ||
        (std::strcmp(video, "x11") != 0 && std::strcmp(video, "wayland") != 0)) {
        return false;
    }
    const char* software = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
    if (software != nullptr && *software != '\0' && std::strcmp(software, "0") != 0) {
        ReportDiagnostic("graphics: LIBGL_ALWAYS_SOFTWARE is set; using SDL's software renderer");
        return true;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (::access(entry.path().c_str(), R_OK | W_OK) == 0) {
            return false;
        }
    }
    if (::access("/dev/nvidiactl", R_OK | W_OK) == 0) {
        return false;
    }
    ReportDiagnostic("graphics: no GPU device can be opened here; using SDL's software renderer");
    return true;
}

}  // namespace

std::unique_ptr<SdlGraphicsDevice> SdlGraphicsDevice::CreateWindowed(const DeviceOptions& options) {
    std::unique_ptr<SdlGraphicsDevice> device(new SdlGraphicsDevice());
    const auto fail = [](const std::string& why) {
        ReportDiagnostic("graphics: " + why);
        ShowMessage(kNoDeviceMessage, kMessageTitle);
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail(SdlError("cannot start SDL video"));
    }
    device->m_videoStarted = true;
    AllowFocusClicks();
    // Hidden until its first frame, so the renderer set-up (which may make the window anew)
    // and the loading stay out of sight. A full-screen window is made borderless over the
    // whole display: SDL asks the window manager for full screen only once the window is
    // mapped, and the manager would first show it framed at its windowed size. Without a
    // manager nobody carries that request out, so the window is only laid over the display.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth, kScreenHeight};
    if (options.fullScreen && SDL_GetDisplayBounds(0, &place) == 0) {
        flags |= SDL_WINDOW_BORDERLESS;
        if (WindowManagerRuns()) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        } else {
            device->m_coversDisplay = true;
        }
    }
    device->m_window =
        SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h, flags);
    if (device->m_window == nullptr) {
        return fail(SdlError("cannot create the game window"));
    }

    // A renderer is usable only with its 800 × 600 target texture; the final copy to the
    // window is the only scaled draw, so only the target samples linearly.
    const auto makeRenderer = [&device](Uint32 rendererFlags) {
        device->m_renderer = SDL_CreateRenderer(device->m_window, -1, rendererFlags);
        if (device->m_renderer == nullptr) {
            ReportDiagnostic(SdlError("graphics: cannot create a renderer"));
            return false;
        }
        device->m_target = SDL_CreateTexture(device->m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, kScreenWidth, kScreenHeight);
        if (device->m_target == nullptr ||
            SDL_SetTextureScaleMode(device->m_target, SDL_ScaleModeLinear) != 0 ||
            SDL_SetTextureBlendMode(device->m_target, SDL_BLENDMODE_NONE) != 0 ||
            SDL_RenderSetLogicalSize(device->m_renderer, kScreenWidth, kScreenHeight) != 0 ||
            SDL_SetRenderTarget(device->m_renderer, device->m_target) != 0) {
            ReportDiagnostic(SdlError("graphics: cannot set up the frame target"));
            SDL_DestroyRenderer(device->m_renderer);  // frees the target texture too
            device->m_renderer = nullptr;
            device->m_target = nullptr;
            return false;
        }
        return true;
    };
    // An OpenGL driver that rasterises on the CPU (no GPU, a virtual display) costs several
    // times what SDL's own software renderer does for this game's sprites.
    const bool cpuOnly = OpenGlWouldDrawOnCpu();
    const bool accelerated =
        !cpuOnly && makeRenderer(SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    const bool drawsOnCpu = cpuOnly || (accelerated && RendersInSoftware(device->m_renderer));
    if (accelerated && drawsOnCpu) {
        SDL_SetRenderTarget(device->m_renderer, nullptr);
        SDL_DestroyRenderer(device->m_renderer);  // frees the target texture too
        device->m_renderer = nullptr;
        device->m_target = nullptr;
    }
    if (!accelerated && !cpuOnly) ShowMessage(kNoHardwareMessage, kMessageTitle);
    if ((!accelerated || drawsOnCpu) &&
        !makeRenderer(SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE)) {
        return fail("no renderer can draw to the game window");
    }
    // SDL's software renderer keeps a target texture's pixels to itself, so the CPU
    // shortcuts could not reach them; a surface of the device's own can be drawn into.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(device->m_renderer, &info) == 0 &&
        (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        device->DrawOnOwnSurface();
    }
    device->Clear(0xFF000000);
    SDL_AddEventWatch(&SdlGraphicsDevice::WatchWindow, device.get());
    device->m_watching = true;
    return device;
}

bool SdlGraphicsDevice::DrawOnOwnSurface() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    SDL_Texture* upload =
        renderer != nullptr
            ? SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                kScreenWidth, kScreenHeight)
            : nullptr;
    // Scaled to the window like the target texture it stands in for.
    if (upload == nullptr || SDL_SetTextureScaleMode(upload, SDL_ScaleModeLinear) != 0 ||
        SDL_SetTextureBlendMode(upload, SDL_BLENDMODE_NONE) != 0) {
        ReportDiagnostic(SdlError("graphics: cannot draw frames on a surface; using a target"));
        if (upload != nullptr) SDL_DestroyTexture(upload);
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (surface != nullptr) SDL_FreeSurface(surface);
        return false;
    }
    // The window's renderer now only shows finished frames.
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_DestroyTexture(m_target);
    m_target = nullptr;
    m_windowRenderer = m_renderer;
    m_renderer = renderer;
    m_surface = surface;
    m_upload = upload;
    return true;
}

SdlGraphicsDevice::~SdlGraphicsDevice() {
    if (m_watching) SDL_DelEventWatch(&SdlGraphicsDevice::WatchWindow, this);
    m_alive.reset();  // textures still held elsewhere now leave their SDL textures alone
    m_textureIndex.clear();
    m_textureCache.clear();
    // The device's own surface and its renderer are plain memory, freed even when the server
    // is gone (nothing else in SDL holds them, so they would be lost).
    if (m_surface != nullptr) {
        if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);  // frees its textures
        m_renderer = nullptr;
        SDL_FreeSurface(m_surface);
        m_surface = nullptr;
    }
    // A server that is gone takes nothing back, and SDL would wait for its answer for ever.
    if (DisplayLost()) return;
    if (m_renderer != nullptr) {
        if (m_target != nullptr) {
            // SDL 2.26 leaks when a renderer is destroyed while drawing into a texture.
            SDL_SetRenderTarget(m_renderer, nullptr);
            SDL_DestroyTexture(m_target);
        }
        SDL_DestroyRenderer(m_renderer);  // frees every texture made on it
    }
    if (m_windowRenderer != nullptr) {
        SDL_DestroyRenderer(m_windowRenderer);  // frees m_upload
    }
    if (m_surface != nullptr) {
        SDL_FreeSurface(m_surface);
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
    if (m_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlGraphicsDevice::ReportFailure(const char* what) {
    // A failing draw fails every frame; the first few reports say all there is to say.
    if (m_failures < kMaxReportedFailures) {
        ReportDiagnostic(SdlError((std::string("graphics: ") + what).c_str()));
    } else if (m_failures == kMaxReportedFailures) {
        ReportDiagnostic("graphics: further drawing errors are not reported");
    }
    ++m_failures;
}

void SdlGraphicsDevice::Clear(std::uint32_t argb) {
    if (!m_skipFrames) {
        ClearNow(argb);
        return;
    }
    // A Clear starts a frame.
    FinishFrame();
    m_recording = true;
    m_frame.commands.clear();
    m_frame.vertices.clear();
    m_statesRecorded = 0;
    Record({FrameCommand::Op::Clear, argb});
}

void SdlGraphicsDevice::ClearNow(std::uint32_t argb) {
    // Most frames start with an opaque full-screen picture, which makes the clear (about a
    // frame copy's worth of writes) wasted; it waits for the first draw to tell.
    if (m_shortcuts) {
        m_clearPending = true;
        m_pendingClear = argb;
        return;
    }
    m_clearPending = false;
    const VertexColor c = ToVertexColor(argb);
    if (SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a) != 0 ||
        SDL_RenderClear(m_renderer) != 0) {
        ReportFailure("cannot clear the frame");
    }
}

void SdlGraphicsDevice::SettleClear(bool covered) {
    if (!m_clearPending) return;
    m_clearPending = false;
    if (covered) return;
    const VertexColor c = ToVertexColor(m_pendingClear);
    if (SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a) != 0 ||
        SDL_RenderClear(m_renderer) != 0) {
        ReportFailure("cannot clear the frame");
    }
}

bool SdlGraphicsDevice::CoversTarget(int count, const SpriteVertex* v) const {
    // One quad of an opaque picture, unfaded, copied or blended normally (either gives its
    // pixels), an upright rectangle that SDL copies as one, over the whole target: exactly
    // (a renderer that samples pixel centres leaves no edge out) and once its corner and
    // size are truncated as the software renderer truncates them.
    if (count != 2 || m_texture == nullptr || !m_texture->Opaque() ||
        (m_alphaBlending && m_additive)) {
        return false;
    }
    const std::uint32_t colour = v[0].color;
    if (colour < 0xFF000000 || v[1].color != colour || v[2].color != colour ||
        v[3].color != colour) {
        return false;
    }
    const SpriteVertex& lb = v[kLeftBottom];
    const SpriteVertex& lt = v[kLeftTop];
    const SpriteVertex& rb = v[kRightBottom];
    const SpriteVertex& rt = v[kRightTop];
    if (lb.x != lt.x || rb.x != rt.x || lb.y != rb.y || lt.y != rt.y) return false;
    constexpr float kFar = 1.0e6f;  // keeps the conversions to int defined
    const auto spans = [](float from, float to, int extent) {
        if (!(from > -kFar && to < kFar && from <= 0.0f && to >= static_cast<float>(extent))) {
            return false;
        }
        const int first = static_cast<int>(from);
        return first <= 0 && first + static_cast<int>(to - from) >= extent;
    };
    return spans(lt.x, rt.x, kScreenWidth) && spans(lt.y, lb.y, kScreenHeight);
}

void SdlGraphicsDevice::Present() {
    if (m_skipFrames) {
        FinishFrame();
        if (WindowHidden() || (!m_showPending && !m_repaint)) {
            return;
        }
        m_showPending = false;
        m_repaint = false;
    }
    ++m_framesPresented;
    SettleClear();
    if (m_window == nullptr) {
        // Headless: the frame is finished once the queued draws reach the surface.
        if (SDL_RenderFlush(m_renderer) != 0) {
            ReportFailure("cannot finish the frame");
        }
        return;
    }
    // The window appears with its first frame, at the size it keeps.
    if (!m_shown) {
        SDL_ShowWindow(m_window);
        m_shown = true;
    }
    PresentTarget();
    m_repaint = false;  // what showing the window asked for is done
}

void SdlGraphicsDevice::PresentTarget() {
    // One scaled, letterboxed copy of the finished frame; the logical size is set again
    // because the window may have changed size since the last frame. SDL maps the mouse
    // through the same logical size, so clicks land where the picture shows.
    SDL_Renderer* screen = m_renderer;
    SDL_Texture* frame = m_target;
    bool ok = true;
    if (m_upload != nullptr) {
        // Drawn on the surface: finished once the queued draws reach it, then uploaded.
        screen = m_windowRenderer;
        frame = m_upload;
        ok = SDL_RenderFlush(m_renderer) == 0 &&
             SDL_UpdateTexture(m_upload, nullptr, m_surface->pixels, m_surface->pitch) == 0;
    } else {
        ok = SDL_SetRenderTarget(m_renderer, nullptr) == 0;
    }
    ok = ok && SDL_RenderSetLogicalSize(screen, kScreenWidth, kScreenHeight) == 0 &&
         SDL_SetRenderDrawColor(screen, 0, 0, 0, 255) == 0 && SDL_RenderClear(screen) == 0 &&
         SDL_RenderCopy(screen, frame, nullptr, nullptr) == 0;
    SDL_RenderPresent(screen);
    if (m_target != nullptr) ok = SDL_SetRenderTarget(m_renderer, m_target) == 0 && ok;
    if (!ok) {
        ReportFailure("cannot present the frame");
    }
}

void SdlGraphicsDevice::SetBlendFactors(BlendFactor source, BlendFactor destination) {
    // The source factor is source alpha in both blends the game uses; the destination
    // factor tells them apart.
    (void)source;
    m_additive = destination == BlendFactor::One;
    if (m_recording) Record({FrameCommand::Op::Additive, m_additive ? 1u : 0u});
}

void SdlGraphicsDevice::SetAlphaBlending(bool on) {
    m_alphaBlending = on;
    if (m_recording) Record({FrameCommand::Op::AlphaBlending, on ? 1u : 0u});
}

void SdlGraphicsDevice::SetPointSprites(bool on) {
    m_pointSprites = on;
    if (m_recording) Record({FrameCommand::Op::PointSprites, on ? 1u : 0u});
}

void SdlGraphicsDevice::SetPointSize(float pixels) {
    m_pointSize = pixels;
    if (m_recording) Record({FrameCommand::Op::PointSize, FloatBitsOf(pixels)});
}

void SdlGraphicsDevice::SetTexture(const Texture* texture) {
    m_texture = nullptr;
    if (texture != nullptr) {
        const auto* source = dynamic_cast<const SdlTextureSource*>(texture);
        if (source == nullptr || !source->BelongsTo(m_alive)) {
            ReportDiagnostic("graphics: a texture of another device was set; drawing untextured");
        } else {
            m_texture = source;
        }
    }
    m_textureSerial = m_texture != nullptr ? m_texture->Serial() : 0;
    if (m_recording) Record(TextureCommand());
}

// The texture in force, known by its serial: a frame may start after the texture set last
// was freed, which is harmless as long as nothing draws with it.
SdlGraphicsDevice::FrameCommand SdlGraphicsDevice::TextureCommand() const {
    FrameCommand command{FrameCommand::Op::Texture};
    command.texture = m_texture;
    command.textureSerial = m_textureSerial;
    return command;
}

void SdlGraphicsDevice::SetFrameSkipping(bool on) {
    FinishFrame();
    m_skipFrames = on;
    m_targetStale = true;
    m_lastFrame = FrameRecord{};
}

int SdlGraphicsDevice::WatchWindow(void* device, SDL_Event* event) {
    auto* self = static_cast<SdlGraphicsDevice*>(device);
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
        self->m_targetStale = true;
        self->m_repaint = true;
    } else if (event->type == SDL_WINDOWEVENT &&
               event->window.windowID == SDL_GetWindowID(self->m_window)) {
        switch (event->window.event) {
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                self->m_repaint = true;
                break;
            default:
                break;
        }
    }
    return 1;
}

bool SdlGraphicsDevice::WindowHidden() const {
    // The game window stays hidden until its first frame is presented, which shows it.
    return m_window != nullptr && m_shown &&
           (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void SdlGraphicsDevice::Record(const FrameCommand& command) {
    if (!m_recording) {
        // Drawn outside a frame: the target no longer shows the last frame alone.
        if (m_skipFrames && command.op == FrameCommand::Op::Draw) m_targetStale = true;
        return;
    }
    using Op = FrameCommand::Op;
    if (command.op == Op::Draw) {
        // A state the frame draws with before setting it is part of the frame; states it
        // sets first, and point states for other than points, are not: a frame that sets
        // what it uses is the same whatever the frame before it left behind.
        const auto recordState = [this](Op op, std::uint32_t value) {
            if ((m_statesRecorded & StateBit(op)) == 0) Record({op, value});
        };
        recordState(Op::Additive, m_additive ? 1u : 0u);
        recordState(Op::AlphaBlending, m_alphaBlending ? 1u : 0u);
        if (command.value == static_cast<std::uint32_t>(PrimitiveType::PointList)) {
            recordState(Op::PointSprites, m_pointSprites ? 1u : 0u);
            recordState(Op::PointSize, FloatBitsOf(m_pointSize));
        }
        if ((m_statesRecorded & StateBit(Op::Texture)) == 0) Record(TextureCommand());
    } else {
        m_statesRecorded |= StateBit(command.op);
    }
    m_frame.commands.push_back(command);
}

namespace {

bool SameCommand(const SdlGraphicsDevice::FrameCommand& a,
                 const SdlGraphicsDevice::FrameCommand& b) {
    return a.op == b.op && a.value == b.value && a.count == b.count && a.first == b.first &&
           a.textureSerial == b.textureSerial && a.textureVersion == b.textureVersion;
}

bool SameFrame(const SdlGraphicsDevice::FrameRecord& a, const SdlGraphicsDevice::FrameRecord& b) {
    return a.commands.size() == b.commands.size() && a.vertices.size() == b.vertices.size() &&
           std::equal(a.commands.begin(), a.commands.end(), b.commands.begin(), SameCommand) &&
           (a.vertices.empty() || std::memcmp(a.vertices.data(), b.vertices.data(),
                                              a.vertices.size() * sizeof(SpriteVertex)) == 0);
}

}  // namespace

void SdlGraphicsDevice::FinishFrame() {
    if (!m_recording) {
        return;
    }
    m_recording = false;
    if (!m_targetStale && SameFrame(m_frame, m_lastFrame)) {
        return;
    }
    if (WindowHidden()) {
        m_targetStale = true;
        return;
    }
    using Op = FrameCommand::Op;
    for (const FrameCommand& command : m_frame.commands) {
        switch (command.op) {
            case Op::Clear:
                ClearNow(command.value);
                break;
            case Op::Additive:
                m_additive = command.value != 0;
                break;
            case Op::AlphaBlending:
                m_alphaBlending = command.value != 0;
                break;
            case Op::PointSprites:
                m_pointSprites = command.value != 0;
                break;
            case Op::PointSize:
                std::memcpy(&m_pointSize, &command.value, sizeof m_pointSize);
                break;
            case Op::Texture:
                m_texture = command.texture;
                m_textureSerial = command.textureSerial;
                break;
            case Op::Draw:
                DrawNow(static_cast<PrimitiveType>(command.value), command.count,
                        m_frame.vertices.data() + command.first);
                break;
        }
    }
    SettleClear();
    std::swap(m_frame, m_lastFrame);
    m_targetStale = false;
    m_showPending = true;
    ++m_framesDrawn;
}

bool SdlGraphicsDevice::PrepareDraw(SDL_Texture*& texture, bool opaqueVertices) {
    texture = nullptr;
    SDL_BlendMode mode = !m_alphaBlending ? SDL_BLENDMODE_NONE
                         : m_additive     ? SDL_BLENDMODE_ADD
                                          : SDL_BLENDMODE_BLEND;
    if (m_texture == nullptr) {
        // An opaque colour blended normally is the colour: filled without reading the target.
        if (m_shortcuts && mode == SDL_BLENDMODE_BLEND && opaqueVertices) {
            mode = SDL_BLENDMODE_NONE;
        }
        if (SDL_SetRenderDrawBlendMode(m_renderer, mode) != 0) {
            ReportFailure("cannot set the blend mode");
            return false;
        }
        return true;
    }
    texture = m_texture->Prepare();
    if (texture == nullptr) {
        return false;
    }
    // Blending an opaque, unfaded texture gives exactly its pixels; SDL copies those rows
    // about six times faster than it blends them, and a full-screen background is a large
    // part of every frame.
    if (mode == SDL_BLENDMODE_BLEND && opaqueVertices && m_texture->Opaque()) {
        mode = SDL_BLENDMODE_NONE;
    }
    if (SDL_SetTextureBlendMode(texture, mode) != 0) {
        ReportFailure("cannot set the texture's blend mode");
        return false;
    }
    return true;
}

void SdlGraphicsDevice::DrawPrimitiveUP(PrimitiveType type, int count,
                                        const SpriteVertex* vertices) {
    if (vertices == nullptr || count <= 0) {
        return;
    }
    if (count > kMaxPrimitivesPerCall) {
        ReportDiagnostic("graphics: " + std::to_string(count) +
                         " primitives in one draw are too many; nothing drawn");
        return;
    }
    if (m_recording) {
        const std::size_t vertexCount = type == PrimitiveType::TriangleStrip ? count + 2
                                        : type == PrimitiveType::LineList    ? 2 * count
                                                                             : count;
        // A writable texture's pixels count as they are when it is drawn.
        FrameCommand command{FrameCommand::Op::Draw, static_cast<std::uint32_t>(type), count,
                             m_frame.vertices.size()};
        command.textureSerial = m_textureSerial;
        command.textureVersion = m_texture != nullptr ? m_texture->PixelVersion() : 0;
        m_frame.vertices.insert(m_frame.vertices.end(), vertices, vertices + vertexCount);
        Record(command);
        return;
    }
    Record(FrameCommand{FrameCommand::Op::Draw});  // outside a frame
    DrawNow(type, count, vertices);
}

void SdlGraphicsDevice::DrawNow(PrimitiveType type, int count, const SpriteVertex* vertices) {
    if (m_clearPending) {
        SettleClear(type == PrimitiveType::TriangleStrip && CoversTarget(count, vertices));
    }
    switch (type) {
        case PrimitiveType::TriangleStrip:
            DrawStrip(count, vertices);
            break;
        case PrimitiveType::PointList:
            DrawPoints(count, vertices);
            break;
        case PrimitiveType::LineList:
            DrawLines(count, vertices);
            break;
    }
}

void SdlGraphicsDevice::DrawStrip(int count, const SpriteVertex* vertices) {
    const int vertexCount = count + 2;
    EnsureSize(m_colors, static_cast<std::size_t>(vertexCount));
    std::uint32_t alphas = 0xFF000000;
    for (int i = 0; i < vertexCount; ++i) {
        m_colors[i] = ToVertexColor(vertices[i].color);
        alphas &= vertices[i].color;
    }
    SDL_Texture* texture = nullptr;
    if (!PrepareDraw(texture, alphas == 0xFF000000)) {
        return;
    }
    if (texture == nullptr && count == 2 && m_shortcuts) {
        // The strip's corners are a quad's, in the same order.
        EnsureSize(m_xy, 8);
        for (int i = 0; i < 4; ++i) {
            m_xy[2 * i] = vertices[i].x;
            m_xy[2 * i + 1] = vertices[i].y;
        }
        EnsureQuadIndices(1);
        FillScratchQuads(1);
        return;
    }
    // Triangle i is (i, i + 1, i + 2) with no winding swap: a quad stays 0-1-2, 1-2-3,
    // the order SDL's software renderer copies as a rectangle.
    const std::size_t indexCount = static_cast<std::size_t>(count) * 3;
    if (m_stripIndices.size() < indexCount) {
        const int first = static_cast<int>(m_stripIndices.size() / 3);
        m_stripIndices.resize(indexCount);
        for (int i = first; i < count; ++i) {
            m_stripIndices[3 * i] = i;
            m_stripIndices[3 * i + 1] = i + 1;
            m_stripIndices[3 * i + 2] = i + 2;
        }
    }
    constexpr int stride = sizeof(SpriteVertex);
    const float* uv = texture != nullptr ? &vertices[0].tu : nullptr;
    int uvStride = stride;
    if (texture != nullptr) {
        bool inRange = true;
        for (int i = 0; i < vertexCount && inRange; ++i) {
            inRange = InUnit(vertices[i].tu) && InUnit(vertices[i].tv);
        }
        if (!inRange) {
            EnsureSize(m_uv, 2 * static_cast<std::size_t>(vertexCount));
            for (int i = 0; i < vertexCount; ++i) {
                m_uv[2 * i] = ClampUnit(vertices[i].tu);
                m_uv[2 * i + 1] = ClampUnit(vertices[i].tv);
            }
            uv = m_uv.data();
            uvStride = 2 * sizeof(float);
        }
    }
    if (SDL_RenderGeometryRaw(m_renderer, texture, &vertices[0].x, stride,
                              reinterpret_cast<const SDL_Color*>(m_colors.data()),
                              sizeof(SDL_Color), uv, uvStride, vertexCount, m_stripIndices.data(),
                              static_cast<int>(indexCount), sizeof(int)) != 0) {
        ReportFailure("cannot draw a triangle strip");
    }
}

void SdlGraphicsDevice::EnsureQuadIndices(int quads) {
    const std::size_t indexCount = static_cast<std::size_t>(quads) * 6;
    if (m_quadIndices.size() >= indexCount) {
        return;
    }
    const int first = static_cast<int>(m_quadIndices.size() / 6);
    m_quadIndices.resize(indexCount);
    for (int q = first; q < quads; ++q) {
        const int v = 4 * q;
        int* out = &m_quadIndices[6 * static_cast<std::size_t>(q)];
        out[0] = v + kLeftBottom;
        out[1] = v + kLeftTop;
        out[2] = v + kRightBottom;
        out[3] = v + kLeftTop;
        out[4] = v + kRightBottom;
        out[5] = v + kRightTop;
    }
}

void SdlGraphicsDevice::DrawScratchQuads(int quads, bool opaqueVertices) {
    SDL_Texture* texture = nullptr;
    if (!PrepareDraw(texture, opaqueVertices)) {
        return;
    }
    EnsureQuadIndices(quads);
    if (texture == nullptr && m_shortcuts) {
        FillScratchQuads(quads);
        return;
    }
    constexpr int pointStride = 2 * sizeof(float);
    if (SDL_RenderGeometryRaw(m_renderer, texture, m_xy.data(), pointStride,
                              reinterpret_cast<const SDL_Color*>(m_colors.data()),
                              sizeof(SDL_Color), texture != nullptr ? m_uv.data() : nullptr,
                              pointStride, quads * 4, m_quadIndices.data(), quads * 6,
                              sizeof(int)) != 0) {
        ReportFailure("cannot draw points or lines");
    }
}

namespace {

static_assert(sizeof(SDL_FRect) == 4 * sizeof(float), "SDL_FRect must be four floats");

// True when untextured quad `q` of the scratch arrays is an upright rectangle of one colour at
// least a pixel each way; `rect` (x, y, w, h) then holds it.
bool ScratchRectangle(const float* xy, const VertexColor* colors, int q, float* rect) {
    const float* c = xy + 8 * static_cast<std::size_t>(q);
    const VertexColor* k = colors + 4 * static_cast<std::size_t>(q);
    const float lbx = c[2 * kLeftBottom], lby = c[2 * kLeftBottom + 1];
    const float ltx = c[2 * kLeftTop], lty = c[2 * kLeftTop + 1];
    const float rbx = c[2 * kRightBottom], rby = c[2 * kRightBottom + 1];
    const float rtx = c[2 * kRightTop], rty = c[2 * kRightTop + 1];
    if (lbx != ltx || rbx != rtx || lby != rby || lty != rty || !(rtx - ltx >= 1.0f) ||
        !(lby - lty >= 1.0f) || std::memcmp(&k[0], &k[1], sizeof(VertexColor)) != 0 ||
        std::memcmp(&k[0], &k[2], sizeof(VertexColor)) != 0 ||
        std::memcmp(&k[0], &k[3], sizeof(VertexColor)) != 0) {
        return false;
    }
    rect[0] = ltx;
    rect[1] = lty;
    rect[2] = rtx - ltx;
    rect[3] = lby - lty;
    return true;
}

}  // namespace

void SdlGraphicsDevice::FillScratchQuads(int quads) {
    // SDL's software renderer turns an untextured rectangle given as geometry into a
    // rectangle fill with the normal blend, whatever blend mode is set: additive lines and
    // unblended quads came out wrong, and opaque ones were blended for nothing. Filled as
    // rectangles they take the mode PrepareDraw set; other quads stay geometry.
    const float* xy = m_xy.data();
    const VertexColor* colors = m_colors.data();
    EnsureSize(m_rects, 4 * static_cast<std::size_t>(quads));
    float rect[4];
    int q = 0;
    while (q < quads) {
        if (ScratchRectangle(xy, colors, q, rect)) {
            // A run of rectangles of one colour is one fill.
            const VertexColor c = colors[4 * static_cast<std::size_t>(q)];
            int n = 0;
            do {
                std::memcpy(&m_rects[4 * static_cast<std::size_t>(n)], rect, sizeof rect);
                ++n;
                ++q;
            } while (q < quads && ScratchRectangle(xy, colors, q, rect) &&
                     std::memcmp(&colors[4 * static_cast<std::size_t>(q)], &c, sizeof c) == 0);
            if (SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a) != 0 ||
                SDL_RenderFillRectsF(m_renderer, reinterpret_cast<const SDL_FRect*>(m_rects.data()),
                                     n) != 0) {
                ReportFailure("cannot fill rectangles");
            }
            continue;
        }
        const int first = q;
        while (q < quads && !ScratchRectangle(xy, colors, q, rect)) ++q;
        const int n = q - first;
        constexpr int pointStride = 2 * sizeof(float);
        if (SDL_RenderGeometryRaw(
                m_renderer, nullptr, xy + 8 * static_cast<std::size_t>(first), pointStride,
                reinterpret_cast<const SDL_Color*>(colors + 4 * first), sizeof(SDL_Color), nullptr,
                pointStride, n * 4, m_quadIndices.data(), n * 6, sizeof(int)) != 0) {
            ReportFailure("cannot draw points or lines");
        }
    }
}

namespace {

// Writes corner `corner` of quad `quad` into the scratch arrays.
inline void PutCorner(float* xy, float* uv, VertexColor* colors, int quad, int corner, float x,
                      float y, float u, float v, VertexColor color) {
    const std::size_t i = static_cast<std::size_t>(quad) * 4 + corner;
    xy[2 * i] = x;
    xy[2 * i + 1] = y;
    uv[2 * i] = ClampUnit(u);
    uv[2 * i + 1] = ClampUnit(v);
    colors[i] = color;
}

}  // namespace

bool SdlGraphicsDevice::SplatPoints(int count, const SpriteVertex* vertices) {
    // Only where the frame's pixels are at hand (a surface of the device's own), and only for
    // blended, textured point sprites of a texture that keeps its pixels.
    if (!m_shortcuts || m_surface == nullptr || !m_pointSprites || !m_alphaBlending ||
        m_texture == nullptr || m_surface->format->BytesPerPixel != 4) {
        return false;
    }
    const float size = m_pointSize;
    constexpr float kLargestSplat = 1024.0f;
    if (!(size <= kLargestSplat) || !m_texture->KeepsTexels()) {
        return false;
    }
    // The software renderer draws queued commands later; they go first.
    if (SDL_RenderFlush(m_renderer) != 0) {
        ReportFailure("cannot finish the draws before the point sprites");
        return true;
    }
    m_pointSpritesOnCpu += static_cast<std::uint64_t>(count);
    const SplatTarget target{static_cast<std::uint32_t*>(m_surface->pixels), m_surface->w,
                             m_surface->h, m_surface->pitch / 4};
    const float width = static_cast<float>(target.width);
    const float height = static_cast<float>(target.height);
    const float half = size / 2;
    const ScaledSprite* sprite = nullptr;
    for (int i = 0; i < count; ++i) {
        const SpriteVertex& p = vertices[i];
        // The corners as the generic path makes them; SDL truncates the corner and the
        // extent each to whole pixels. A sprite off the frame (or at NaN) is skipped before
        // anything is converted to int.
        const float left = p.x - half;
        const float top = p.y - half;
        const float right = left + size;
        const float bottom = top + size;
        if (!(right > 0.0f && left < width && bottom > 0.0f && top < height)) continue;
        const int w = static_cast<int>(right - left);
        const int h = static_cast<int>(bottom - top);
        if (w <= 0 || h <= 0) continue;
        if (sprite == nullptr || sprite->width != w || sprite->height != h) {
            sprite = m_texture->Scaled(w, h);
        }
        SplatSprite(target, *sprite, static_cast<int>(left), static_cast<int>(top), p.color,
                    m_additive);
    }
    return true;
}

void SdlGraphicsDevice::DrawPoints(int count, const SpriteVertex* vertices) {
    const float size = m_pointSize;
    if (!(size > 0.0f) || !std::isfinite(size)) {
        return;
    }
    if (SplatPoints(count, vertices)) {
        return;
    }
    const std::size_t corners = static_cast<std::size_t>(count) * 4;
    EnsureSize(m_xy, 2 * corners);
    EnsureSize(m_uv, 2 * corners);
    EnsureSize(m_colors, corners);
    const float half = size / 2;
    std::uint32_t alphas = 0xFF000000;
    float* xy = m_xy.data();
    float* uv = m_uv.data();
    VertexColor* colors = m_colors.data();
    for (int i = 0; i < count; ++i) {
        const SpriteVertex& p = vertices[i];
        const float left = p.x - half;
        const float top = p.y - half;
        const float right = left + size;
        const float bottom = top + size;
        const VertexColor c = ToVertexColor(p.color);
        alphas &= p.color;
        // A point sprite spans the whole texture; a plain point shows its vertex's texel.
        const float u0 = m_pointSprites ? 0.0f : p.tu;
        const float v0 = m_pointSprites ? 0.0f : p.tv;
        const float u1 = m_pointSprites ? 1.0f : p.tu;
        const float v1 = m_pointSprites ? 1.0f : p.tv;
        PutCorner(xy, uv, colors, i, kLeftBottom, left, bottom, u0, v1, c);
        PutCorner(xy, uv, colors, i, kLeftTop, left, top, u0, v0, c);
        PutCorner(xy, uv, colors, i, kRightBottom, right, bottom, u1, v1, c);
        PutCorner(xy, uv, colors, i, kRightTop, right, top, u1, v0, c);
    }
    DrawScratchQuads(count, alphas == 0xFF000000);
}

void SdlGraphicsDevice::DrawLines(int count, const SpriteVertex* vertices) {
    const std::size_t corners = static_cast<std::size_t>(count) * 4;
    EnsureSize(m_xy, 2 * corners);
    EnsureSize(m_uv, 2 * corners);
    EnsureSize(m_colors, corners);
    float* xy = m_xy.data();
    float* uv = m_uv.data();
    VertexColor* colors = m_colors.data();
    std::uint32_t alphas = 0xFF000000;
    for (int i = 0; i < count; ++i) {
        const SpriteVertex* a = &vertices[2 * i];
        const SpriteVertex* b = &vertices[2 * i + 1];
        const VertexColor ca = ToVertexColor(a->color);
        const VertexColor cb = ToVertexColor(b->color);
        alphas &= a->color & b->color;
        // A band one pixel thick across the line's major axis, from the start pixel up to
        // (not including) the end pixel. An axis-aligned line is its pixel row or column, a
        // rectangle; a slanted one is centred on the line, because SDL rasterises triangles
        // at whole-pixel positions and so lights the pixels the line passes through.
        if (std::fabs(b->x - a->x) >= std::fabs(b->y - a->y)) {
            const bool swap = b->x < a->x;
            const SpriteVertex& l = swap ? *b : *a;
            const SpriteVertex& r = swap ? *a : *b;
            const VertexColor cl = swap ? cb : ca;
            const VertexColor cr = swap ? ca : cb;
            const float top = l.y == r.y ? 0.0f : -0.5f;
            PutCorner(xy, uv, colors, i, kLeftBottom, l.x, l.y + top + 1, l.tu, l.tv, cl);
            PutCorner(xy, uv, colors, i, kLeftTop, l.x, l.y + top, l.tu, l.tv, cl);
            PutCorner(xy, uv, colors, i, kRightBottom, r.x, r.y + top + 1, r.tu, r.tv, cr);
            PutCorner(xy, uv, colors, i, kRightTop, r.x, r.y + top, r.tu, r.tv, cr);
        } else {
            const bool swap = b->y < a->y;
            const SpriteVertex& t = swap ? *b : *a;
            const SpriteVertex& d = swap ? *a : *b;
            const VertexColor ct = swap ? cb : ca;
            const VertexColor cd = swap ? ca : cb;
            const float left = t.x == d.x ? 0.0f : -0.5f;
            PutCorner(xy, uv, colors, i, kLeftBottom, d.x + left, d.y, d.tu, d.tv, cd);
            PutCorner(xy, uv, colors, i, kLeftTop, t.x + left, t.y, t.tu, t.tv, ct);
            PutCorner(xy, uv, colors, i, kRightBottom, d.x + left + 1, d.y, d.tu, d.tv, cd);
            PutCorner(xy, uv, colors, i, kRightTop, t.x + left + 1, t.y, t.tu, t.tv, ct);
        }
    }
    DrawScratchQuads(count, alphas == 0xFF000000);
}

std::shared_ptr<Texture> SdlGraphicsDevice::CreateTexture(std::string_view fileBytes,
                                                          std::uint32_t colorKey) {
    std::string key;
    if (m_textureCacheBudget > 0) {
        // Only the key's colour plays a part in the texture, not its alpha.
        const std::uint32_t rgb = colorKey & 0x00FFFFFF;
        key.reserve(sizeof rgb + fileBytes.size());
        key.append(reinterpret_cast<const char*>(&rgb), sizeof rgb).append(fileBytes);
        if (auto found = m_textureIndex.find(key); found != m_textureIndex.end()) {
            m_textureCache.splice(m_textureCache.begin(), m_textureCache, found->second);
            return found->second->texture;
        }
    }
    std::shared_ptr<Texture> texture = MakeStaticTexture(fileBytes, colorKey);
    if (texture == nullptr || m_textureCacheBudget == 0) return texture;
    const std::size_t size =
        key.size() + static_cast<std::size_t>(texture->Width()) * texture->Height() * 8;
    if (size > m_textureCacheBudget) return texture;
    MakeTextureCacheRoom(size);
    m_textureCache.push_front({std::move(key), texture, size});
    m_textureIndex.emplace(m_textureCache.front().key, m_textureCache.begin());
    m_textureCacheHeld += size;
    return texture;
}

void SdlGraphicsDevice::SetTextureCache(std::size_t budgetBytes) {
    m_textureCacheBudget = budgetBytes;
    MakeTextureCacheRoom(0);
}

void SdlGraphicsDevice::MakeTextureCacheRoom(std::size_t size) {
    while (!m_textureCache.empty() && m_textureCacheHeld + size > m_textureCacheBudget) {
        m_textureCacheHeld -= m_textureCache.back().size;
        m_textureIndex.erase(m_textureCache.back().key);
        m_textureCache.pop_back();
    }
}

std::shared_ptr<Texture> SdlGraphicsDevice::MakeStaticTexture(std::string_view fileBytes,
                                                              std::uint32_t colorKey) {
    // The pixel hit tests' decoder, so both see the same pixels and the same size limit:
    // a hostile header never makes SDL_image allocate gigabytes.
    const std::optional<Bitmap> picture = DecodeGamePicture(fileBytes);
    if (!picture) {
        ReportDiagnostic("graphics: picture data of " + std::to_string(fileBytes.size()) +
                         " bytes does not decode as JPEG, BMP, GIF or PNG of at most " +
                         std::to_string(kMaxGamePicturePixels) + " pixels");
        return nullptr;
    }
    std::vector<std::uint32_t> argb(picture->Pixels().size());
    const bool opaque = ToArgb(picture->Pixels(), colorKey & 0x00FFFFFF, argb.data());
    const int width = picture->Width();
    const int height = picture->Height();
    SDL_Texture* texture = MakeTexture(m_renderer, width, height, argb.data(),
                                       width * static_cast<int>(sizeof(std::uint32_t)));
    if (texture == nullptr) {
        return nullptr;
    }
    if (argb.size() > kMaxSpriteTexels) argb = {};
    return std::make_shared<SdlStaticTexture>(texture, m_alive, width, height, opaque,
                                              std::move(argb));
}

std::shared_ptr<WritableTexture> SdlGraphicsDevice::CreateWritableTexture(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        ReportDiagnostic("graphics: a writable texture of " + std::to_string(width) + " x " +
                         std::to_string(height) + " pixels cannot be made");
        return nullptr;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFF000000);
    SDL_Texture* texture = MakeTexture(m_renderer, width, height, pixels.data(),
                                       width * static_cast<int>(sizeof(std::uint32_t)));
    if (texture == nullptr) {
        return nullptr;
    }
    return std::make_shared<SdlWritableTexture>(texture, m_alive, width, height, std::move(pixels));
}

void SdlGraphicsDevice::ResetFullScreen() {
    // A window made full screen (or over the display) needs nothing, and asking whether a
    // window manager runs costs a connection to the X server.
    constexpr Uint32 kFullScreen = SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (m_window == nullptr || m_coversDisplay ||
        (SDL_GetWindowFlags(m_window) & kFullScreen) == kFullScreen) {
        return;
    }
    // Without a window manager SDL would take the display's size for the window's while the
    // window kept its own: the window is laid over the display instead.
    SDL_Rect display;
    if (!WindowManagerRuns() &&
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &display) == 0) {
        SDL_SetWindowBordered(m_window, SDL_FALSE);
        SDL_SetWindowPosition(m_window, display.x, display.y);
        SDL_SetWindowSize(m_window, display.w, display.h);
        m_coversDisplay = true;
        return;
    }
    if (SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        ReportFailure("cannot switch to full screen");
    }
}

std::uint32_t SdlGraphicsDevice::ReadPixel(int x, int y) {
    FinishFrame();
    SettleClear();
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) {
        return 0;
    }
    const SDL_Rect rect{x, y, 1, 1};
    std::uint32_t pixel = 0;
    if (SDL_RenderReadPixels(m_renderer, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof(pixel)) !=
        0) {
        ReportFailure("cannot read a pixel");
        return 0;
    }
    return pixel;
}

bool SdlGraphicsDevice::Screenshot(const std::string& path) {
    FinishFrame();
    SettleClear();
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                                   SDL_PIXELFORMAT_ARGB8888));
    if (shot == nullptr) {
        ReportDiagnostic(SdlError("graphics: cannot make a screenshot surface"));
        return false;
    }
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                             shot->pitch) != 0) {
        ReportDiagnostic(SdlError("graphics: cannot read the frame for a screenshot"));
        return false;
    }
    // The screen shows no alpha; a picture of it should not either.
    auto* rows = static_cast<std::uint8_t*>(shot->pixels);
    for (int y = 0; y < shot->h; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(rows + static_cast<std::size_t>(y) * shot->pitch);
        for (int x = 0; x < shot->w; ++x) {
            row[x] |= 0xFF000000;
        }
    }
    if (IMG_SavePNG(shot.get(), path.c_str()) != 0) {
        ReportDiagnostic("graphics: cannot write the screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

std::unique_ptr<GraphicsDevice> CreateGraphicsDevice(const DeviceOptions& options) {
    if (!options.headless) {
        return SdlGraphicsDevice::CreateWindowed(options);
    }
    std::unique_ptr<GraphicsDevice> device = SdlGraphicsDevice::CreateHeadless();
    if (device == nullptr) {
        ShowMessage(kNoDeviceMessage, kMessageTitle);
    }
    return device;
}

}  // namespace kiv
