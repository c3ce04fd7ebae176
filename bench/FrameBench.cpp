// One busy room frame on the headless device, next to the cost of merely copying a frame's
// worth of pixels. The frame stays cheap only while SDL's software renderer copies every
// quad as a rectangle; a change that knocks quads off that path shows here first.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GraphicsDevice.h"

namespace {

using kiv::BlendFactor;
using kiv::GraphicsDevice;
using kiv::PrimitiveType;
using kiv::Texture;

constexpr std::uint32_t kPictureKey = 0xFFC8C8C8;
constexpr std::uint32_t kParticleKey = 0xFF000000;

std::uint32_t Argb(int r, int g, int b) {
    return 0xFF000000u | static_cast<std::uint32_t>(r & 255) << 16 |
           static_cast<std::uint32_t>(g & 255) << 8 | static_cast<std::uint32_t>(b & 255);
}

// A picture encoded as BMP file bytes, the way the game's pictures arrive.
std::shared_ptr<Texture> MakeTexture(GraphicsDevice& device, int w, int h, std::uint32_t key,
                                     const std::function<std::uint32_t(int, int)>& colourAt) {
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pixels.push_back(colourAt(x, y));
        }
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    std::string bytes(4096 + pixels.size() * 4, '\0');
    SDL_RWops* stream = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    if (surface == nullptr || stream == nullptr || SDL_SaveBMP_RW(surface, stream, 0) != 0) {
        return nullptr;
    }
    bytes.resize(static_cast<std::size_t>(SDL_RWtell(stream)));
    SDL_RWclose(stream);
    SDL_FreeSurface(surface);
    return device.CreateTexture(bytes, key);
}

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

struct Scene {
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
        background = MakeTexture(d, 800, 600, kPictureKey,
                                 [](int x, int y) { return Argb(x / 4, y / 3, (x + y) / 6); });
        // A figure on a keyed backdrop: an ellipse inside its 100 × 150 frame.
        sprite = MakeTexture(d, 100, 150, kPictureKey, [](int x, int y) {
            const float dx = (x - 50) / 50.0f;
            const float dy = (y - 75) / 75.0f;
            return dx * dx + dy * dy <= 1.0f ? Argb(x * 2, 120, y) : kPictureKey;
        });
        strip = MakeTexture(d, 800, 100, kPictureKey, [](int x, int y) {
            return y < 10 && x % 50 < 5 ? kPictureKey : Argb(40, x / 4, 90 + y);
        });
        cursor = MakeTexture(d, 64, 64, kPictureKey, [](int x, int y) {
            return x + y < 64 ? Argb(250, 250, 0) : kPictureKey;
        });
        particle = MakeTexture(d, 16, 16, kParticleKey, [](int x, int y) {
            const int r = static_cast<int>(std::hypot(x - 7.5, y - 7.5) * 32);
            return r >= 255 ? 0xFF000000 : Argb(255 - r, 255 - r, 255 - r);
        });
        if (!background || !sprite || !strip || !cursor || !particle) {
            return false;
        }
        for (int e = 0; e < 5; ++e) {
            std::vector<SpriteVertex> points;
            for (int i = 0; i < 100; ++i) {
                const float angle = i * 0.7f;
                const float radius = 10.0f + i * 0.8f;
                const auto alpha = static_cast<std::uint32_t>(255 - i * 2);
                points.push_back({150.0f + e * 120 + radius * std::cos(angle),
                                  300.0f + radius * std::sin(angle), 0, 1,
                                  alpha << 24 | Argb(i * 37, i * 91, i * 53), 0, 0});
            }
            effects.push_back(std::move(points));
        }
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
        d.SetBlendFactors(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
        d.SetAlphaBlending(true);
        d.SetTexture(nullptr);
        d.DrawPrimitiveUP(PrimitiveType::LineList, static_cast<int>(grid.size() / 2), grid.data());
        DrawSprite(d, *cursor, 412, 280, 64, 64);
        d.EndScene();
        d.Present();
    }
};

void BM_RoomFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Build()) {
        state.SkipWithError("cannot build the scene");
        return;
    }
    for (auto _ : state) {
        scene.DrawFrame();
    }
    benchmark::DoNotOptimize(scene.device->ReadPixel(400, 300));
}
BENCHMARK(BM_RoomFrame)->Unit(benchmark::kMicrosecond);

// The floor under any frame: copying 800 × 600 ARGB pixels once.
void BM_CopyFramePixels(benchmark::State& state) {
    std::vector<std::uint32_t> from(kiv::kScreenWidth * kiv::kScreenHeight, 0xFF102030);
    std::vector<std::uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyFramePixels)->Unit(benchmark::kMicrosecond);

}  // namespace
