// One busy room frame on the headless device, next to the identical picture drawn with plain
// SDL calls on a software renderer of its own and the cost of merely copying a frame's worth
// of pixels, all in one run. The frame stays cheap only while SDL's software renderer copies
// every quad as a rectangle; a change that knocks quads off that path shows here first.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GraphicsDevice.h"
#include "platform/SdlGraphicsDevice.h"

namespace {

using kiv::BlendFactor;
using kiv::GraphicsDevice;
using kiv::PrimitiveType;
using kiv::Texture;

// The colour key of the pictures: pixels whose RGB equals it come out transparent, the way
// PlainSdl::Texture reproduces it.
constexpr std::uint32_t kPictureKey = 0xFFC8C8C8;
constexpr std::uint32_t kParticleKey = 0xFF000000;

// Each channel is masked to 8 bits, so values out of range wrap rather than spill into the next
// channel: Argb(300, 0, 0) gives red 44. Alpha is always FF.
std::uint32_t Argb(int r, int g, int b) {
    return 0xFF000000u | static_cast<std::uint32_t>(r & 255) << 16 |
           static_cast<std::uint32_t>(g & 255) << 8 | static_cast<std::uint32_t>(b & 255);
}

// Row-major pixels, w × h of them: pixel (x, y) is at index y·w + x.
struct Picture {
    int w;
    int h;
    std::vector<std::uint32_t> pixels;
};

// Calls colourAt once per pixel, row by row, which gives the layout Picture expects.
Picture MakePicture(int w, int h, const std::function<std::uint32_t(int, int)>& colourAt) {
    Picture picture{w, h, {}};
    picture.pixels.reserve(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            picture.pixels.push_back(colourAt(x, y));
        }
    }
    return picture;
}

// A picture encoded as BMP file bytes, the way the game's pictures arrive.
std::shared_ptr<Texture> MakeTexture(GraphicsDevice& device, const Picture& picture,
                                     std::uint32_t key) {
    const int w = picture.w;
    const int h = picture.h;
    // A copy, because the surface below wraps a non-const pixel buffer and uses it rather than
    // copying it; a row pitch of w·4 fits ARGB8888.
    std::vector<std::uint32_t> pixels = picture.pixels;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    // SDL_RWFromMem writes into a fixed-size buffer, so 4096 bytes of room for the BMP headers are
    // added to the 4 bytes per pixel. The buffer is then cut to the length actually written, which
    // SDL_RWtell gives.
    std::string bytes(4096 + pixels.size() * 4, '\0');
    SDL_RWops* stream = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    if (surface == nullptr || stream == nullptr || SDL_SaveBMP_RW(surface, stream, 0) != 0) {
        return nullptr;
    }
    bytes.resize(static_cast<std::size_t>(SDL_RWtell(stream)));
    SDL_RWclose(stream);
    SDL_FreeSurface(surface);
    // The device receives the picture as BMP file bytes together with the colour key.
    return device.CreateTexture(bytes, key);
}

// Builds a two-triangle strip in the corner order given by the k… index constants. The texture
// coordinates run from 0 to 1, so the whole picture is stretched over the w × h rectangle, in
// opaque white.
void DrawSprite(GraphicsDevice& device, const Texture& texture, float x, float y, float w,
                float h) {
    SpriteVertex quad[4] = {};
    quad[kLeftBottom] = {x, y + h, 0, 1, 0xFFFFFFFF, 0, 1};
    quad[kLeftTop] = {x, y, 0, 1, 0xFFFFFFFF, 0, 0};
    quad[kRightBottom] = {x + w, y + h, 0, 1, 0xFFFFFFFF, 1, 1};
    quad[kRightTop] = {x + w, y, 0, 1, 0xFFFFFFFF, 1, 0};
    device.SetTexture(&texture);
    device.DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad);
}

// Keeps the source pictures alongside the textures, so PlainSdl can build its textures from the
// very same pixels.
struct Scene {
    Picture backgroundPicture, spritePicture, stripPicture, cursorPicture, particlePicture;
    std::unique_ptr<GraphicsDevice> device;
    std::shared_ptr<Texture> background, sprite, strip, cursor, particle;
    std::vector<std::vector<SpriteVertex>> effects;
    std::vector<SpriteVertex> grid;

    bool Build() {
        device = kiv::CreateGraphicsDevice(kiv::DeviceOptions{});
        if (device == nullptr) {
            return false;
        }
        GraphicsDevice& d = *device;
        // A gradient with no keyed pixels; for example, (400, 300) gives Argb(100, 100, 116).
        backgroundPicture =
            MakePicture(800, 600, [](int x, int y) { return Argb(x / 4, y / 3, (x + y) / 6); });
        // A figure on a keyed backdrop: an ellipse inside its 100 × 150 frame.
        spritePicture = MakePicture(100, 150, [](int x, int y) {
            // dx and dy are scaled so the ellipse touches the edges of the frame: pixels with dx²
            // + dy² ≤ 1 are coloured, and the corners outside it carry the key.
            const float dx = (x - 50) / 50.0f;
            const float dy = (y - 75) / 75.0f;
            return dx * dx + dy * dy <= 1.0f ? Argb(x * 2, 120, y) : kPictureKey;
        });
        stripPicture = MakePicture(800, 100, [](int x, int y) {
            // The top 10 rows get a 5-pixel keyed notch every 50 pixels, so the strip has some
            // transparent pixels.
            return y < 10 && x % 50 < 5 ? kPictureKey : Argb(40, x / 4, 90 + y);
        });
        cursorPicture = MakePicture(
            64, 64, [](int x, int y) { return x + y < 64 ? Argb(250, 250, 0) : kPictureKey; });
        // A glow of the game's particle size, black (keyed) outside its circle.
        particlePicture = MakePicture(32, 32, [](int x, int y) {
            // The distance from the centre (15.5, 15.5 lies between the middle pixels) is scaled
            // by 16, so brightness falls to zero at about 16 pixels. Pixels with r ≥ 255 get the
            // particle key, black.
            const int r = static_cast<int>(std::hypot(x - 15.5, y - 15.5) * 16);
            return r >= 255 ? 0xFF000000 : Argb(255 - r, 255 - r, 255 - r);
        });
        background = MakeTexture(d, backgroundPicture, kPictureKey);
        sprite = MakeTexture(d, spritePicture, kPictureKey);
        strip = MakeTexture(d, stripPicture, kPictureKey);
        cursor = MakeTexture(d, cursorPicture, kPictureKey);
        particle = MakeTexture(d, particlePicture, kParticleKey);
        if (!background || !sprite || !strip || !cursor || !particle) {
            return false;
        }
        // Fading, tinted points as the effects give them: alpha falls along each cloud.
        for (int e = 0; e < 5; ++e) {
            std::vector<SpriteVertex> points;
            for (int i = 0; i < 100; ++i) {
                const float angle = i * 0.7f;
                const float radius = 10.0f + i * 0.8f;
                const auto alpha = static_cast<std::uint32_t>(255 - i * 2);
                points.push_back({150.0f + e * 120 + radius * std::cos(angle),
                                  300.0f + radius * std::sin(angle), 0, 1,
                                  alpha << 24 | (Argb(i * 37, i * 91, i * 53) & 0x00FFFFFF), 0, 0});
            }
            effects.push_back(std::move(points));
        }
        // Eleven vertical lines (x 100 to 700) and eleven horizontal ones (y 50 to 550), two
        // vertices each: 44 vertices, 22 lines.
        for (int i = 0; i < 11; ++i) {
            const float x = 100.0f + i * 60;
            const float y = 50.0f + i * 50;
            grid.push_back({x, 0, 0, 1, 0xFF808080, 0, 0});
            grid.push_back({x, 600, 0, 1, 0xFF808080, 0, 0});
            grid.push_back({0, y, 0, 1, 0xFF808080, 0, 0});
            grid.push_back({800, y, 0, 1, 0xFF808080, 0, 0});
        }
        return true;
    }

    // The draw order sets what ends up on top: background, 30 overlapping figures (three rows of
    // ten, 70 apart but 100 wide), the strip, the additive clouds, the grid, and the cursor last.
    void DrawFrame() {
        GraphicsDevice& d = *device;
        d.Clear(0xFF000000);
        d.BeginScene();
        d.SetBlendFactors(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
        d.SetAlphaBlending(true);
        DrawSprite(d, *background, 0, 0, 800, 600);
        for (int i = 0; i < 30; ++i) {
            DrawSprite(d, *sprite, static_cast<float>(i % 10 * 70),
                       static_cast<float>(i / 10 * 150), 100, 150);
        }
        DrawSprite(d, *strip, 0, 500, 800, 100);
        for (const auto& points : effects) {
            // Point-sprite state is set for every cloud and undone after it. Size 10 matches
            // PlainSdl's 10 × 10 quads, and SourceAlpha with One adds each glow onto the picture.
            d.SetPointSprites(true);
            d.SetPointScaling(false);
            d.SetPointSize(10);
            d.SetBlendFactors(BlendFactor::SourceAlpha, BlendFactor::One);
            d.SetAlphaBlending(true);
            d.SetTexture(particle.get());
            d.DrawPrimitiveUP(PrimitiveType::PointList, static_cast<int>(points.size()),
                              points.data());
            d.SetAlphaBlending(false);
            d.SetPointSprites(false);
        }
        // Restores normal alpha blending for the grid and the cursor; with no texture the lines
        // take their vertex colour.
        d.SetBlendFactors(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
        d.SetAlphaBlending(true);
        d.SetTexture(nullptr);
        d.DrawPrimitiveUP(PrimitiveType::LineList, static_cast<int>(grid.size() / 2), grid.data());
        DrawSprite(d, *cursor, 412, 280, 64, 64);
        d.EndScene();
        d.Present();
    }
};

// The same picture with plain SDL calls, as an SDL program would draw it: a copy per picture
// (the opaque background unblended), one geometry call of quads per particle cloud, one fill
// of the grid's rectangles.
struct PlainSdl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture *background = nullptr, *sprite = nullptr, *strip = nullptr, *cursor = nullptr,
                *particle = nullptr;
    std::vector<std::vector<SDL_Vertex>> effects;
    std::vector<int> indices;
    std::vector<SDL_FRect> grid;

    // Keyed pixels get alpha 0, the rest 255, as the device makes them.
    SDL_Texture* Texture(const Picture& picture, std::uint32_t key, SDL_BlendMode mode) {
        std::vector<std::uint32_t> pixels;
        for (const std::uint32_t p : picture.pixels) {
            // A pixel whose RGB equals the key keeps its colour but gets alpha 0; any other pixel
            // keeps its alpha, FF for pictures made with Argb.
            pixels.push_back((p & 0x00FFFFFF) == (key & 0x00FFFFFF) ? p & 0x00FFFFFF : p);
        }
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, picture.w, picture.h);
        if (texture == nullptr ||
            SDL_UpdateTexture(texture, nullptr, pixels.data(), picture.w * 4) != 0) {
            return nullptr;
        }
        // Nearest scaling, and a blend mode per picture: none for the opaque background, additive
        // for the particle, and normal blending for the rest.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(texture, mode);
        return texture;
    }

    bool Build(const Scene& scene) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kiv::kScreenWidth, kiv::kScreenHeight, 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
        renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer == nullptr) return false;
        background = Texture(scene.backgroundPicture, kPictureKey, SDL_BLENDMODE_NONE);
        sprite = Texture(scene.spritePicture, kPictureKey, SDL_BLENDMODE_BLEND);
        strip = Texture(scene.stripPicture, kPictureKey, SDL_BLENDMODE_BLEND);
        cursor = Texture(scene.cursorPicture, kPictureKey, SDL_BLENDMODE_BLEND);
        particle = Texture(scene.particlePicture, kParticleKey, SDL_BLENDMODE_ADD);
        if (!background || !sprite || !strip || !cursor || !particle) return false;
        for (const auto& points : scene.effects) {
            std::vector<SDL_Vertex> quads;
            for (const SpriteVertex& p : points) {
                // Splits the packed ARGB colour into SDL's channels; each Uint8 cast keeps only
                // the low 8 bits of the shift.
                const SDL_Color c{static_cast<Uint8>(p.color >> 16),
                                  static_cast<Uint8>(p.color >> 8), static_cast<Uint8>(p.color),
                                  static_cast<Uint8>(p.color >> 24)};
                // A 10 × 10 quad centred on the point, with its corners in the same order
                // DrawSprite uses.
                const float l = p.x - 5;
                const float t = p.y - 5;
                quads.push_back({{l, t + 10}, c, {0, 1}});
                quads.push_back({{l, t}, c, {0, 0}});
                quads.push_back({{l + 10, t + 10}, c, {1, 1}});
                quads.push_back({{l + 10, t}, c, {1, 0}});
            }
            effects.push_back(std::move(quads));
        }
        // Corners 0, 1, 2 and 1, 2, 3 make two triangles per quad. The 600 indices cover 100 quads
        // and serve every cloud, since each cloud has 100 points (400 vertices / 4 · 6 = 600).
        for (int q = 0; q < 100; ++q) {
            for (const int corner : {0, 1, 2, 1, 2, 3}) indices.push_back(4 * q + corner);
        }
        // Each pair of grid vertices becomes a rectangle one pixel thick: vertical when the x
        // values match (height 600), horizontal otherwise (width 800).
        for (std::size_t i = 0; i + 1 < scene.grid.size(); i += 2) {
            const SpriteVertex& a = scene.grid[i];
            const SpriteVertex& b = scene.grid[i + 1];
            grid.push_back(a.x == b.x ? SDL_FRect{a.x, a.y, 1, b.y - a.y}
                                      : SDL_FRect{a.x, a.y, b.x - a.x, 1});
        }
        return true;
    }

    // Copies the whole texture into the destination rectangle, scaling it when the sizes differ.
    void Copy(SDL_Texture* texture, int x, int y, int w, int h) {
        const SDL_Rect to{x, y, w, h};
        SDL_RenderCopy(renderer, texture, nullptr, &to);
    }

    void DrawFrame() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        Copy(background, 0, 0, 800, 600);
        for (int i = 0; i < 30; ++i) Copy(sprite, i % 10 * 70, i / 10 * 150, 100, 150);
        Copy(strip, 0, 500, 800, 100);
        for (const auto& quads : effects) {
            SDL_RenderGeometry(renderer, particle, quads.data(), static_cast<int>(quads.size()),
                               indices.data(), static_cast<int>(quads.size() / 4 * 6));
        }
        // The grid is filled opaque in 0x80 grey, the same colour as the device's 0xFF808080 line
        // vertices.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0x80, 0x80, 0x80, 255);
        SDL_RenderFillRectsF(renderer, grid.data(), static_cast<int>(grid.size()));
        Copy(cursor, 412, 280, 64, 64);
        // Pushes any batched drawing onto the surface, so that both the measured frame and Pixel
        // see finished pixels.
        SDL_RenderFlush(renderer);
    }

    std::uint32_t Pixel(int x, int y) const {
        // pitch is in bytes, so dividing it by 4 gives the row stride in 32-bit pixels.
        return static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
    }

    ~PlainSdl() {
        // The renderer draws into the surface, so the renderer is destroyed before the surface is
        // freed.
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (surface != nullptr) SDL_FreeSurface(surface);
    }
};

// The device's frame and the plain SDL frame side by side; `differing` counts the pixels
// whose colour (alpha aside) differs between the two pictures.
struct SideBySide {
    Scene scene;
    // Built from scene, which is declared first and so is constructed before plain and destroyed
    // after it.
    PlainSdl plain;
    // Stays -1 when Build fails before the comparison.
    int differing = -1;

    // Each side draws one frame before any timing; the comparison then masks off alpha and counts
    // the pixels, out of 800 × 600, whose RGB differs.
    bool Build() {
        if (!scene.Build() || !plain.Build(scene)) return false;
        scene.DrawFrame();
        plain.DrawFrame();
        differing = 0;
        for (int y = 0; y < kiv::kScreenHeight; ++y) {
            for (int x = 0; x < kiv::kScreenWidth; ++x) {
                const std::uint32_t a = scene.device->ReadPixel(x, y) & 0x00FFFFFF;
                differing += a != (plain.Pixel(x, y) & 0x00FFFFFF) ? 1 : 0;
            }
        }
        return true;
    }
};

// Argument 0: the device's generic path alone, as it drew before its shortcuts.
void BM_RoomFrame(benchmark::State& state) {
    // The comparison runs once, in Build, before the measured loop, and is reported as the
    // "differing" counter.
    SideBySide both;
    if (!both.Build()) {
        state.SkipWithError("cannot build the scene");
        return;
    }
    // An argument of 1 turns the device's drawing shortcuts on and 0 turns them off, before any
    // measured frame is drawn.
    static_cast<kiv::SdlGraphicsDevice&>(*both.scene.device)
        .SetDrawingShortcuts(state.range(0) != 0);
    for (auto _ : state) {
        both.scene.DrawFrame();
    }
    state.counters["differing"] = both.differing;
    benchmark::DoNotOptimize(both.scene.device->ReadPixel(400, 300));
}
BENCHMARK(BM_RoomFrame)->ArgName("shortcuts")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_PlainSdlRoomFrame(benchmark::State& state) {
    // Builds the device scene as well, so the plain frame draws the same pictures and reports the
    // same differing count.
    SideBySide both;
    if (!both.Build()) {
        state.SkipWithError("cannot build the scene");
        return;
    }
    for (auto _ : state) {
        both.plain.DrawFrame();
    }
    state.counters["differing"] = both.differing;
    benchmark::DoNotOptimize(both.plain.Pixel(400, 300));
}
BENCHMARK(BM_PlainSdlRoomFrame)->Unit(benchmark::kMicrosecond);

// The floor under any frame: copying 800 × 600 ARGB pixels once.
void BM_CopyFramePixels(benchmark::State& state) {
    // 800 × 600 = 480,000 pixels, 1,920,000 bytes per copy.
    std::vector<std::uint32_t> from(kiv::kScreenWidth * kiv::kScreenHeight, 0xFF102030);
    std::vector<std::uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        // DoNotOptimize and ClobberMemory keep the compiler from dropping a copy whose result is
        // never read.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyFramePixels)->Unit(benchmark::kMicrosecond);

}  // namespace
