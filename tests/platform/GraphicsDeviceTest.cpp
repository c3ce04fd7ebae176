// Pixel checks of the SDL device. Pictures are made in memory and encoded to BMP or PNG
// bytes, so these tests need no files. Compared with a small per-channel tolerance, since
// blending rounds differently between SDL builds.
#include "platform/GraphicsDevice.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PixelAssert.h"
#include "platform/Diagnostics.h"
#include "platform/MessageBox.h"
#include "platform/SdlGraphicsDevice.h"
#include "platform/SdlWindows.h"

namespace kiv {
namespace {

// Key colour for ordinary pictures. Its colour channels equal Argb(200, 200, 200), the pixel that
// the first test expects to turn transparent.
constexpr std::uint32_t kPictureKey = 0xFFC8C8C8;
// Key colour for particles: opaque black. The additive test expects its black texel to leave the
// target untouched.
constexpr std::uint32_t kParticleKey = 0xFF000000;
// SetUp clears to this colour, and ExpectArea checks that the ring around each drawn area still
// shows it.
constexpr std::uint32_t kBackground = 0xFF1030A0;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// Always opaque. The channels are not masked, so each must already be within 0…255 or it spills
// into the next one.
std::uint32_t Argb(int r, int g, int b) {
    return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

// src over dst with source alpha `alpha` (0 … 255), per channel.
std::uint32_t Blend(std::uint32_t src, std::uint32_t dst, int alpha) {
    // The result is always opaque. The loop handles shifts 0, 8 and 16 (blue, green, red), and
    // integer division truncates. For example, Blend(kWhite, kBackground, 128) gives red (255·128
    // + 16·127) / 255 = 34672 / 255 = 135.
    std::uint32_t out = 0xFF000000;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int value = (Channel(src, shift) * alpha + Channel(dst, shift) * (255 - alpha)) / 255;
        out |= static_cast<std::uint32_t>(value) << shift;
    }
    return out;
}

// A picture's pixels, row by row, as ARGB.
struct Picture {
    // Row-major: pixel (x, y) is at index y · width + x, which matches the pitch of width · 4
    // bytes in Encode.
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

Picture MakePicture(int width, int height,
                    const std::function<std::uint32_t(int x, int y)>& colorAt) {
    // Filled row by row in the same order as the index rule of Picture.
    Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.pixels.push_back(colorAt(x, y));
        }
    }
    return picture;
}

enum class FileType { Bmp, Png };

// The picture encoded as file bytes by SDL, the way a picture file would arrive.
std::string Encode(const Picture& picture, FileType type) {
    // The surface wraps the picture's own pixel array in ARGB8888, with a pitch of width · 4, so
    // the picture must outlive the surface.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(picture.pixels.data()), picture.width, picture.height, 32,
        picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_NE(surface, nullptr) << SDL_GetError();
    // An empty string is returned on failure. CreateTexture rejects it, so the test fails through
    // the EXPECT above rather than crashing.
    if (surface == nullptr) {
        return {};
    }
    // A memory stream cannot grow, so the buffer must exceed any encoding: 4096 bytes for headers
    // plus 8 per pixel, twice a 32-bit pixel. For a 4 × 4 picture that is 4224 bytes, cut back to
    // the bytes written by the resize below.
    std::string buffer(4096 + picture.pixels.size() * 8, '\0');
    SDL_RWops* stream = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 passed as the last argument leaves the stream open, so it can still be asked how much
    // was written before it is closed.
    const int result = type == FileType::Bmp ? SDL_SaveBMP_RW(surface, stream, 0)
                                             : IMG_SavePNG_RW(surface, stream, 0);
    EXPECT_EQ(result, 0) << SDL_GetError();
    buffer.resize(static_cast<std::size_t>(SDL_RWtell(stream)));
    SDL_RWclose(stream);
    SDL_FreeSurface(surface);
    return buffer;
}

// Each test gets a fresh default device, cleared to kBackground, with a scene begun and normal
// source-over blending on, so the tests start from the same state.
class GraphicsDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_device = CreateGraphicsDevice(DeviceOptions{});
        ASSERT_NE(m_device, nullptr);
        m_device->Clear(kBackground);
        m_device->BeginScene();
        m_device->SetBlendFactors(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
        m_device->SetAlphaBlending(true);
    }

    // Uses EXPECT, not ASSERT, so the helper can return a value. Callers therefore ASSERT the
    // result themselves before using it.
    std::shared_ptr<Texture> Load(const Picture& picture, std::uint32_t key = kPictureKey,
                                  FileType type = FileType::Bmp) {
        std::shared_ptr<Texture> texture = m_device->CreateTexture(Encode(picture, type), key);
        EXPECT_NE(texture, nullptr);
        return texture;
    }

    // A sprite quad in the game's corner order, optionally showing a part of the texture.
    void DrawQuad(const Texture* texture, float x, float y, float w, float h,
                  std::uint32_t color = kWhite, float u0 = 0, float v0 = 0, float u1 = 1,
                  float v1 = 1) {
        // Corners are stored at the kLeftBottom… positions, so the strip's vertex order is
        // whatever those constants give. Each vertex is written as x, y, 0, 1, colour, u, v; the
        // top edge samples v0 and the bottom edge v1.
        SpriteVertex quad[4] = {};
        quad[kLeftBottom] = {x, y + h, 0, 1, color, u0, v1};
        quad[kLeftTop] = {x, y, 0, 1, color, u0, v0};
        quad[kRightBottom] = {x + w, y + h, 0, 1, color, u1, v1};
        quad[kRightTop] = {x + w, y, 0, 1, color, u1, v0};
        m_device->SetTexture(texture);
        m_device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad);
    }

    // Alpha is compared too unless `rgbOnly`: the target should stay opaque.
    ::testing::AssertionResult PixelIs(int x, int y, std::uint32_t expected, int tolerance = 2,
                                       bool rgbOnly = false) {
        ::testing::AssertionResult near =
            ColorNear(m_device->ReadPixel(x, y), expected, tolerance, rgbOnly);
        // Coordinates are added only to a failing result, so a passing check produces no text.
        if (!near) near << " at pixel (" << x << ", " << y << ")";
        return near;
    }

    // Every pixel of the w × h area at (left, top) matches colorAt(x - left, y - top), and
    // the one-pixel ring around it still shows the background.
    void ExpectArea(int left, int top, int w, int h,
                    const std::function<std::uint32_t(int, int)>& colorAt) {
        // The loops run one pixel past every edge, so a draw that spills even one pixel onto the
        // ring fails the check.
        for (int y = top - 1; y <= top + h; ++y) {
            for (int x = left - 1; x <= left + w; ++x) {
                const bool inside = x >= left && x < left + w && y >= top && y < top + h;
                EXPECT_TRUE(PixelIs(x, y, inside ? colorAt(x - left, y - top) : kBackground));
            }
        }
    }

    std::unique_ptr<GraphicsDevice> m_device;
};

TEST_F(GraphicsDeviceTest, OnlyTheExactKeyColourIsTransparent) {
    // The first pixel is exactly the key; each of the others differs from it by one in a single
    // channel, and each must draw with its exact colour (tolerance 0).
    const std::vector<std::uint32_t> row = {Argb(200, 200, 200), Argb(200, 200, 201),
                                            Argb(201, 200, 200), Argb(200, 199, 200)};
    const Picture picture = MakePicture(4, 1, [&](int x, int) { return row[x]; });
    // The key's own alpha plays no part.
    for (const std::uint32_t key : {kPictureKey, kPictureKey & 0x00FFFFFF}) {
        SCOPED_TRACE("key " + Hex(key));
        // Cleared each time because both iterations draw at the same spot, and a leftover from the
        // first would hide a transparent pixel in the second.
        m_device->Clear(kBackground);
        auto texture = Load(picture, key);
        ASSERT_NE(texture, nullptr);
        // The texture reports the picture's size, not a padded one.
        EXPECT_EQ(texture->Width(), 4);
        EXPECT_EQ(texture->Height(), 1);
        DrawQuad(texture.get(), 10, 20, 4, 1);
        EXPECT_TRUE(PixelIs(10, 20, kBackground));
        for (int x = 1; x < 4; ++x) {
            EXPECT_TRUE(PixelIs(10 + x, 20, row[x], 0));
        }
    }
}

TEST_F(GraphicsDeviceTest, APicturesOwnAlphaIsIgnored) {
    // Semi-transparent, fully transparent and opaque pixels all draw opaque.
    const std::vector<std::uint32_t> row = {0x40C81E0A, 0x00336699, 0xFF445566};
    // Encoded as PNG so that the pixels' alpha values reach the device. Each one must still draw
    // as its colour with full alpha, with tolerance 0.
    auto texture =
        Load(MakePicture(3, 1, [&](int x, int) { return row[x]; }), kPictureKey, FileType::Png);
    ASSERT_NE(texture, nullptr);
    DrawQuad(texture.get(), 30, 40, 3, 1);
    for (int x = 0; x < 3; ++x) {
        EXPECT_TRUE(PixelIs(30 + x, 40, row[x] | 0xFF000000, 0));
    }
}

TEST_F(GraphicsDeviceTest, VertexColourTintsAndFades) {
    const std::uint32_t texel = Argb(200, 100, 50);
    auto white = Load(MakePicture(8, 8, [](int, int) { return kWhite; }));
    auto coloured = Load(MakePicture(8, 8, [&](int, int) { return texel; }));
    ASSERT_NE(white, nullptr);
    ASSERT_NE(coloured, nullptr);
    struct Case {
        const Texture* texture;
        std::uint32_t vertexColor;
        std::uint32_t expected;
    };
    // The vertex colour multiplies each texel channel, and its alpha fades the result over the
    // background. For example, texel (200, 100, 50) with vertex colour (0, 255, 0) gives (0, 100,
    // 0), and an alpha of 0 leaves the background.
    const Case cases[] = {
        {white.get(), 0xFFFF0000, 0xFFFF0000},
        {white.get(), 0xFF808080, Argb(128, 128, 128)},
        {coloured.get(), 0xFF00FF00, Argb(0, 100, 0)},
        {white.get(), 0x80FFFFFF, Blend(kWhite, kBackground, 128)},
        {coloured.get(), 0x80FFFFFF, Blend(texel, kBackground, 128)},
        {white.get(), 0x00FFFFFF, kBackground},
    };
    // Quads are 8 wide and placed 10 apart, so none overlaps the next. Each is sampled at its
    // centre (x + 4, 4).
    int x = 0;
    for (const Case& c : cases) {
        DrawQuad(c.texture, static_cast<float>(x), 0, 8, 8, c.vertexColor);
        EXPECT_TRUE(PixelIs(x + 4, 4, c.expected)) << "vertex colour " << Hex(c.vertexColor);
        x += 10;
    }

    // A tint leaves nothing behind on the texture: the same texture drawn next as a plain
    // triangle (not a rectangle) shows unchanged.
    DrawQuad(white.get(), 100, 100, 8, 8, 0xFFFF0000);
    // The triangle (100,200), (100,100), (200,200) covers the lower-left half of that square:
    // (120, 180) lies inside and must be white, and (180, 120) lies across the diagonal. Neither
    // point falls in the red quad at 100…108.
    const SpriteVertex triangle[3] = {{100, 200, 0, 1, kWhite, 0, 1},
                                      {100, 100, 0, 1, kWhite, 0, 0},
                                      {200, 200, 0, 1, kWhite, 1, 1}};
    m_device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 1, triangle);
    EXPECT_TRUE(PixelIs(120, 180, kWhite));
    EXPECT_TRUE(PixelIs(180, 120, kBackground));
}

TEST_F(GraphicsDeviceTest, AdditiveBlendAddsAllButKeyedBlack) {
    const std::uint32_t background = Argb(40, 50, 60);
    const std::vector<std::uint32_t> row = {Argb(0, 0, 0), Argb(100, 100, 100), Argb(30, 0, 0)};
    // Keyed with black, so the first texel must leave the target as it was even when adding.
    auto particle = Load(MakePicture(3, 1, [&](int x, int) { return row[x]; }), kParticleKey);
    ASSERT_NE(particle, nullptr);
    struct Case {
        std::uint32_t vertexColor;
        int draws;
        std::uint32_t grey;  // expected over the grey texel
        std::uint32_t dark;  // expected over the dark red texel
    };
    // Adding source · alpha to the target: grey 100 over (40, 50, 60) gives (140, 150, 160). At
    // alpha 0x80, 100 · 128 / 255 is 50, giving 90; the dark texel adds 15 to red, giving 55. A
    // green-only vertex colour removes the dark texel's red, leaving the background. Two draws add
    // 200, and blue 60 + 200 is capped at 255.
    const Case cases[] = {
        {kWhite, 1, Argb(140, 150, 160), Argb(70, 50, 60)},
        {0x80FFFFFF, 1, Argb(90, 100, 110), Argb(55, 50, 60)},
        {0xFF00FF00, 1, Argb(40, 150, 60), background},
        {kWhite, 2, Argb(240, 250, 255), Argb(100, 50, 60)},  // saturates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("vertex colour " + Hex(c.vertexColor) + ", drawn " + std::to_string(c.draws) +
                     " times");
        // Cleared for every case so draws from one case cannot add to the next one's pixels.
        m_device->Clear(background);
        m_device->SetBlendFactors(BlendFactor::SourceAlpha, BlendFactor::One);
        for (int i = 0; i < c.draws; ++i) {
            DrawQuad(particle.get(), 50, 60, 3, 1, c.vertexColor);
        }
        EXPECT_TRUE(PixelIs(50, 60, background));
        EXPECT_TRUE(PixelIs(51, 60, c.grey));
        EXPECT_TRUE(PixelIs(52, 60, c.dark));
    }
    // Switching back to the normal blend replaces instead of adding.
    m_device->SetBlendFactors(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
    DrawQuad(particle.get(), 50, 60, 3, 1);
    // Normal blending of an opaque texel replaces whatever additive drawing left there.
    EXPECT_TRUE(PixelIs(51, 60, row[1]));
}

TEST_F(GraphicsDeviceTest, AlphaBlendingOffCopiesEvenKeyedPixels) {
    auto texture = Load(
        MakePicture(2, 1, [](int x, int) { return x == 0 ? Argb(200, 200, 200) : Argb(1, 2, 3); }));
    ASSERT_NE(texture, nullptr);
    // With blending off, the key colour pixel is copied like any other, and the vertex colour's
    // alpha of 0x80 fades nothing. Alpha is left out of the comparison.
    m_device->SetAlphaBlending(false);
    DrawQuad(texture.get(), 5, 5, 2, 1, 0x80FFFFFF);
    EXPECT_TRUE(PixelIs(5, 5, Argb(200, 200, 200), 0, true));
    EXPECT_TRUE(PixelIs(6, 5, Argb(1, 2, 3), 0, true));
}

// Untextured quads and lines take the blend that is set, like textured ones: SDL's software
// renderer would otherwise fill such a rectangle with the normal blend whatever was asked.
TEST_F(GraphicsDeviceTest, UntexturedQuadsAndLinesBlendAsSet) {
    const std::uint32_t background = Argb(40, 50, 60);
    const std::uint32_t colour = 0x80C86432;  // RGB(200, 100, 50) at half alpha
    struct Case {
        const char* name;
        bool blending;
        bool additive;
        std::uint32_t expected;
    };
    // Additive adds half of each channel: 200 · 128 / 255 → 100, 100 → 50, 50 → 25, on top of (40,
    // 50, 60). With blending off, the colour itself is expected, compared on RGB only.
    const Case cases[] = {
        {"normal", true, false, Blend(colour, background, 128)},
        {"additive", true, true, Argb(40 + 100, 50 + 50, 60 + 25)},
        {"blending off", false, false, colour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_device->Clear(background);
        m_device->SetAlphaBlending(c.blending);
        m_device->SetBlendFactors(BlendFactor::SourceAlpha,
                                  c.additive ? BlendFactor::One : BlendFactor::InverseSourceAlpha);
        DrawQuad(nullptr, 10, 10, 8, 8, colour);
        // One horizontal line from (30, 12) to (50, 12) and one vertical line from (60, 10) to
        // (60, 30), drawn after the untextured 8 × 8 quad at (10, 10).
        const SpriteVertex lines[] = {{30, 12, 0, 1, colour, 0, 0},
                                      {50, 12, 0, 1, colour, 0, 0},
                                      {60, 10, 0, 1, colour, 0, 0},
                                      {60, 30, 0, 1, colour, 0, 0}};
        m_device->DrawPrimitiveUP(PrimitiveType::LineList, 2, lines);
        // One sample inside the quad, one on each line. The check at (40, 13) below it shows that
        // the horizontal line is a single pixel high.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{14, 14}, {40, 12}, {60, 20}}) {
            EXPECT_TRUE(PixelIs(x, y, c.expected, 2, true)) << "at (" << x << ", " << y << ")";
        }
        EXPECT_TRUE(PixelIs(40, 13, background));
    }
}

TEST_F(GraphicsDeviceTest, LinesAreOnePixelWideFromStartToBeforeEnd) {
    const std::uint32_t green = 0xFF00FF00;
    const std::uint32_t red = 0xFFFF0000;
    m_device->SetTexture(nullptr);
    // Five lines given as start–end pairs. Along x, the checks below expect the half-open span
    // between the two ends lit: the line from 120 to 100 lights 100…119, and the line from 0 to
    // 800 lights 0…799.
    const SpriteVertex lines[] = {
        {0, 300, 0, 1, green, 0, 0},   {800, 300, 0, 1, green, 0, 0},  // full width
        {400, 0, 0, 1, red, 0, 0},     {400, 600, 0, 1, red, 0, 0},    // full height
        {120, 50, 0, 1, red, 0, 0},    {100, 50, 0, 1, red, 0, 0},     // right to left
        {600, 120, 0, 1, green, 0, 0}, {600, 100, 0, 1, green, 0, 0},  // bottom to top
        {10, 500, 0, 1, red, 0, 0},    {30, 520, 0, 1, red, 0, 0},     // diagonal
    };
    m_device->DrawPrimitiveUP(PrimitiveType::LineList, 5, lines);

    // x = 400 is skipped because the red vertical line crosses the green one there.
    for (const int x : {0, 1, 200, 399, 401, 798, 799}) {
        EXPECT_TRUE(PixelIs(x, 300, green));
        EXPECT_TRUE(PixelIs(x, 299, kBackground));
        EXPECT_TRUE(PixelIs(x, 301, kBackground));
    }
    // y = 300 is included and must be red. The side checks are skipped there because green runs
    // along that row.
    for (const int y : {0, 1, 150, 299, 300, 301, 450, 599}) {
        EXPECT_TRUE(PixelIs(400, y, red));  // drawn after the green line, so on top of it
        if (y != 300) {
            EXPECT_TRUE(PixelIs(399, y, kBackground));
            EXPECT_TRUE(PixelIs(401, y, kBackground));
        }
    }
    // The right-to-left line lights 100…119 on row 50 and nothing on the rows next to it. The
    // bottom-to-top line at x = 600 does the same on 100…119.
    EXPECT_TRUE(PixelIs(99, 50, kBackground));
    EXPECT_TRUE(PixelIs(100, 50, red));
    EXPECT_TRUE(PixelIs(119, 50, red));
    EXPECT_TRUE(PixelIs(120, 50, kBackground));
    EXPECT_TRUE(PixelIs(100, 49, kBackground));
    EXPECT_TRUE(PixelIs(100, 51, kBackground));
    EXPECT_TRUE(PixelIs(600, 99, kBackground));
    EXPECT_TRUE(PixelIs(600, 100, green));
    EXPECT_TRUE(PixelIs(600, 119, green));
    EXPECT_TRUE(PixelIs(600, 120, kBackground));
    EXPECT_TRUE(PixelIs(599, 110, kBackground));
    EXPECT_TRUE(PixelIs(601, 110, kBackground));
    // The diagonal passes through its middle and nowhere near the corners it avoids.
    EXPECT_TRUE(PixelIs(20, 510, red));
    EXPECT_TRUE(PixelIs(20, 515, kBackground));
    EXPECT_TRUE(PixelIs(25, 510, kBackground));
}

TEST_F(GraphicsDeviceTest, PointSpritesAreSquaresCentredOnTheirVertices) {
    // Quadrants tell the texture's orientation apart.
    const std::uint32_t quadrant[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    auto texture =
        Load(MakePicture(2, 2, [&](int x, int y) { return quadrant[y * 2 + x]; }), kParticleKey);
    ASSERT_NE(texture, nullptr);
    // Scaling is off so the size is the sprite's width in pixels. The texture is set before the
    // points, and both points in the one call use it.
    m_device->SetTexture(texture.get());
    m_device->SetPointSprites(true);
    m_device->SetPointScaling(false);
    m_device->SetPointSize(10);
    const SpriteVertex points[] = {{100, 100, 0, 1, kWhite, 0, 0},
                                   {300, 200, 0, 1, 0xFF808080, 0, 0}};
    m_device->DrawPrimitiveUP(PrimitiveType::PointList, 2, points);

    // The square spans [centre − 5, centre + 5) and covers the pixels whose (integer)
    // positions lie inside it: 95 … 104, ten pixels, the centre in the lower-right half.
    for (int x = 90; x <= 110; ++x) {
        for (int y = 90; y <= 110; ++y) {
            // Index 0…3 chooses the quadrant: (y ≥ 100 ? 2 : 0) + (x ≥ 100 ? 1 : 0). Pixel 100
            // lies in the lower-right quadrant because the span is half-open.
            const bool inside = x >= 95 && x <= 104 && y >= 95 && y <= 104;
            const std::uint32_t expected =
                inside ? quadrant[(y >= 100 ? 2 : 0) + (x >= 100 ? 1 : 0)] : kBackground;
            EXPECT_TRUE(PixelIs(x, y, expected));
        }
    }
    // The second point in the same call, darkened by its vertex colour.
    EXPECT_TRUE(PixelIs(295, 195, Argb(128, 0, 0)));
    EXPECT_TRUE(PixelIs(304, 204, Argb(128, 128, 0)));
    EXPECT_TRUE(PixelIs(294, 200, kBackground));
    EXPECT_TRUE(PixelIs(305, 200, kBackground));
}

TEST_F(GraphicsDeviceTest, OddSizedTexturesDrawnOneToOneLandOnTheirPixels) {
    // The % 256 keeps each channel within 0…255 for sizes up to 33, as Argb requires.
    const auto colourAt = [](int x, int y) { return Argb(x * 7 % 256, y * 13 % 256, 64); };
    // Odd sizes, 1 × 1, and wide and tall shapes are placed at an odd position (101, 57), so any
    // half-texel or rounding slip shifts a whole row or column.
    const std::pair<int, int> sizes[] = {{3, 5}, {1, 1}, {33, 17}, {17, 33}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        m_device->Clear(kBackground);
        auto texture = Load(MakePicture(w, h, colourAt));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), w);
        EXPECT_EQ(texture->Height(), h);
        DrawQuad(texture.get(), 101, 57, static_cast<float>(w), static_cast<float>(h));
        ExpectArea(101, 57, w, h, colourAt);
    }
}

TEST_F(GraphicsDeviceTest, EachFrameOfAStripLandsOnItsPixels) {
    // Three frames of 11 × 17 side by side, shown one at a time by texture coordinates.
    const auto colourAt = [](int x, int y) { return Argb(x * 7, y * 13, 64); };
    auto strip = Load(MakePicture(33, 17, colourAt));
    ASSERT_NE(strip, nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        m_device->Clear(kBackground);
        // The u range picks columns frame · 11 up to (frame + 1) · 11. For frame 1, that is 11/33
        // to 22/33, so columns 11…21 are shown.
        DrawQuad(strip.get(), 200, 100, 11, 17, kWhite, frame * 11 / 33.0f, 0,
                 (frame + 1) * 11 / 33.0f, 1);
        ExpectArea(200, 100, 11, 17, [&](int x, int y) { return colourAt(frame * 11 + x, y); });
    }
    // Coordinates a float error outside the texture still show all of it.
    m_device->Clear(kBackground);
    DrawQuad(strip.get(), 200, 100, 33, 17, kWhite, -1e-6f, -1e-6f, 1.000001f, 1.000001f);
    ExpectArea(200, 100, 33, 17, colourAt);
}

TEST_F(GraphicsDeviceTest, UndecodableBytesGiveNoTexture) {
    // Every report is collected, so each input below must both give no texture and say why.
    std::vector<std::string> reports;
    SetDiagnosticSink([&](std::string_view text) { reports.emplace_back(text); });
    const std::string png =
        Encode(MakePicture(4, 4, [](int, int) { return kWhite; }), FileType::Png);
    std::string hugeBmp = Encode(MakePicture(4, 4, [](int, int) { return kWhite; }), FileType::Bmp);
    // The inline comment names what the overwritten bytes are. The result stays a well-formed
    // header but declares a picture far too large to load.
    hugeBmp.replace(18, 8, std::string("\xff\xff\xff\x7f\xff\xff\xff\x7f", 8));  // width, height
    const std::string inputs[] = {
        "",
        "not a picture at all",
        png.substr(0, 40),
        hugeBmp,
        std::string("GIF89a\x10\x00\x10\x00\x80\x00\x00", 13),
        std::string("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11),
        // 61 bytes declaring 894 x 65085 pixels: a photo may be that big, a game picture not.
        std::string("GIF89a\x03\x00\x02\x00\xf2\x00\x00\xff\x00\x00\x00\xff\x00\x00\x08\xff\xff"
                    "\xff\xff\x00\x00\x00\xc8\xc8\xc8\x00\x00\x00\x00\x00\x00\x2c\x00\x00\x00\x00"
                    "\x7e\x03\x3d\xfe\x00\x02\x00\x00\x03\x01\xf8\xe7\xd7\x39\x48\x58\x09\x00\x3b",
                    61),
    };
    for (const std::string& bytes : inputs) {
        reports.clear();
        // The input's size goes in the failure message, as the bytes themselves are not printable.
        EXPECT_EQ(m_device->CreateTexture(bytes, kPictureKey), nullptr) << bytes.size() << " bytes";
        EXPECT_FALSE(reports.empty());
    }
    // Reset so later tests do not write into `reports` after it is gone.
    SetDiagnosticSink(nullptr);
}

TEST_F(GraphicsDeviceTest, WritableTextureShowsItsPixelsAfterEachChange) {
    auto canvas = m_device->CreateWritableTexture(5, 4);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Width(), 5);
    EXPECT_EQ(canvas->Height(), 4);
    // A new writable texture starts opaque black.
    EXPECT_EQ(canvas->GetPixel(4, 3), 0xFF000000u);
    canvas->SetPixel(1, 2, 0xFF123456);
    // SetPixel ignores writes outside the texture, and GetPixel answers 0 there, as these checks
    // expect.
    for (const auto& [x, y] : {std::pair{-1, 0}, {5, 0}, {0, -1}, {0, 4}, {-100, 1000}}) {
        canvas->SetPixel(x, y, kWhite);
        EXPECT_EQ(canvas->GetPixel(x, y), 0u);
    }
    EXPECT_EQ(canvas->GetPixel(1, 2), 0xFF123456u);

    DrawQuad(canvas.get(), 50, 60, 5, 4);
    ExpectArea(50, 60, 5, 4,
               [](int x, int y) { return x == 1 && y == 2 ? 0xFF123456 : 0xFF000000; });

    // A change after a draw shows at the next draw, a written alpha included.
    canvas->SetPixel(4, 0, 0xFFABCDEF);
    // Writing alpha 0 makes that pixel transparent at the next draw, so the background shows
    // through it.
    canvas->SetPixel(0, 3, 0x00FFFFFF);
    m_device->Clear(kBackground);
    DrawQuad(canvas.get(), 50, 60, 5, 4);
    EXPECT_TRUE(PixelIs(54, 60, 0xFFABCDEF));
    EXPECT_TRUE(PixelIs(50, 63, kBackground));
    EXPECT_TRUE(PixelIs(51, 62, 0xFF123456));
    // Drawn without clearing, so the pixel at (0, 3) shows the new green only if the change was
    // uploaded.
    canvas->SetPixel(0, 3, 0xFF00FF00);
    DrawQuad(canvas.get(), 50, 60, 5, 4);
    EXPECT_TRUE(PixelIs(50, 63, 0xFF00FF00));
}

TEST_F(GraphicsDeviceTest, FillingAWritableTextureReplacesEveryPixelAtTheNextDraw) {
    auto canvas = m_device->CreateWritableTexture(5, 4);
    ASSERT_NE(canvas, nullptr);
    canvas->SetPixel(2, 1, 0xFF123456);
    // The upload before Fill means the next draw must send the filled contents, not only the
    // pixels changed since then.
    DrawQuad(canvas.get(), 50, 60, 5, 4);  // uploaded once before the fill

    // GetPixel shows the fill at once, before any draw.
    canvas->Fill(kWhite);
    EXPECT_EQ(canvas->GetPixel(2, 1), kWhite);
    canvas->SetPixel(4, 3, 0xFF0000FF);
    DrawQuad(canvas.get(), 50, 60, 5, 4);
    ExpectArea(50, 60, 5, 4, [](int x, int y) { return x == 4 && y == 3 ? 0xFF0000FF : kWhite; });

    // A transparent fill lets the background through; painting makes the pixel opaque again.
    canvas->Fill(0x00FFFFFF);
    canvas->SetPixel(0, 0, kWhite);
    m_device->Clear(kBackground);
    DrawQuad(canvas.get(), 50, 60, 5, 4);
    ExpectArea(50, 60, 5, 4, [](int x, int y) { return x == 0 && y == 0 ? kWhite : kBackground; });
}

TEST_F(GraphicsDeviceTest, ScreenshotWritesTheFrameAsPng) {
    m_device->SetTexture(nullptr);
    DrawQuad(nullptr, 10, 10, 20, 20, 0xFFFF8000);
    // The frame is ended and presented before the screenshot.
    m_device->EndScene();
    m_device->Present();
    // The process id in the name keeps parallel test runs from writing to the same file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("kivtest-shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(m_device->Screenshot(path.string()));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    std::filesystem::remove(path);
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Converted to ARGB8888 so the lambda below can read a pixel as index y · pitch / 4 + x.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, kScreenWidth);
    EXPECT_EQ(shot->h, kScreenHeight);
    const auto at = [&](int x, int y) {
        return static_cast<const std::uint32_t*>(shot->pixels)[y * shot->pitch / 4 + x];
    };
    EXPECT_EQ(Hex(at(15, 15)), Hex(0xFFFF8000));
    EXPECT_EQ(Hex(at(5, 5)), Hex(kBackground));
    SDL_FreeSurface(shot);

    // A folder that does not exist makes Screenshot return false.
    EXPECT_FALSE(m_device->Screenshot("/nonexistent-kiv-folder/shot.png"));
    // Reads outside the target, including x = 800 just past its last column, give 0.
    EXPECT_EQ(m_device->ReadPixel(-1, 0), 0u);
    EXPECT_EQ(m_device->ReadPixel(800, 0), 0u);
}

TEST_F(GraphicsDeviceTest, TexturesMayOutliveTheirDevice) {
    auto texture = Load(MakePicture(2, 2, [](int, int) { return kWhite; }));
    auto canvas = m_device->CreateWritableTexture(2, 2);
    // The device is destroyed first. Both textures must still answer and accept writes afterwards.
    m_device.reset();
    EXPECT_EQ(texture->Width(), 2);
    canvas->SetPixel(0, 0, kWhite);
    EXPECT_EQ(canvas->GetPixel(0, 0), kWhite);
    texture.reset();  // must not free what the device already freed
    canvas.reset();
}

TEST(TextureCacheTest, AnswersOnlyForTheSameBytesAndKeyColour) {
    auto device = SdlGraphicsDevice::CreateHeadless();
    ASSERT_NE(device, nullptr);
    // Pixel 0 is the key colour, so the cached texture's draw can show that pixel 0 stays
    // transparent.
    const Picture picture =
        MakePicture(3, 1, [](int x, int) { return x == 0 ? kPictureKey : Argb(10, 20, 30); });
    Picture changed = picture;
    changed.pixels[2] = Argb(40, 50, 60);  // the same size of file, one pixel apart
    const std::string bytes = Encode(picture, FileType::Bmp);
    const std::string changedBytes = Encode(changed, FileType::Bmp);
    // Both files are the same size, so a cache that compared only sizes would give the same
    // texture for both.
    ASSERT_EQ(bytes.size(), changedBytes.size());

    // Off: every call makes its own texture.
    EXPECT_NE(device->CreateTexture(bytes, kPictureKey), device->CreateTexture(bytes, kPictureKey));

    device->SetTextureCache(1 << 20);
    const std::shared_ptr<Texture> first = device->CreateTexture(bytes, kPictureKey);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(device->CreateTexture(bytes, kPictureKey), first);
    // The same RGB with alpha 0 counts as the same key, but a different RGB (kParticleKey) does
    // not.
    EXPECT_EQ(device->CreateTexture(bytes, kPictureKey & 0x00FFFFFF), first)
        << "the key's alpha plays no part";
    EXPECT_NE(device->CreateTexture(bytes, kParticleKey), first) << "another key colour";
    const std::shared_ptr<Texture> other = device->CreateTexture(changedBytes, kPictureKey);
    EXPECT_NE(other, first) << "a changed file";
    std::vector<std::string> reports;
    SetDiagnosticSink([&](std::string_view text) { reports.emplace_back(text); });
    // Failures are not cached: each attempt decodes again and reports again.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(device->CreateTexture(bytes.substr(0, 30), kPictureKey), nullptr);
    SetDiagnosticSink(nullptr);
    EXPECT_EQ(reports.size(), 2u) << "what does not decode is reported each time";

    // A texture from the cache draws as a fresh one does, key colour transparent.
    device->Clear(kBackground);
    device->BeginScene();
    device->SetBlendFactors(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
    device->SetAlphaBlending(true);
    // Each texture is drawn as a 3 × 1 quad, at row 10 and at row 20.
    for (const auto& [texture, y] : {std::pair{first, 10.0f}, std::pair{other, 20.0f}}) {
        SpriteVertex quad[4] = {};
        quad[kLeftBottom] = {0, y + 1, 0, 1, kWhite, 0, 1};
        quad[kLeftTop] = {0, y, 0, 1, kWhite, 0, 0};
        quad[kRightBottom] = {3, y + 1, 0, 1, kWhite, 1, 1};
        quad[kRightTop] = {3, y, 0, 1, kWhite, 1, 0};
        device->SetTexture(texture.get());
        device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad);
    }
    device->EndScene();
    // Pixel 0 holds the key colour, so the background shows there; pixel 2 holds each file's own
    // last colour.
    EXPECT_EQ(Hex(device->ReadPixel(0, 10)), Hex(kBackground));
    EXPECT_EQ(Hex(device->ReadPixel(2, 10)), Hex(Argb(10, 20, 30)));
    EXPECT_EQ(Hex(device->ReadPixel(2, 20)), Hex(Argb(40, 50, 60)));

    // Turned off, it lets go of what it held.
    const std::weak_ptr<Texture> held = first;
    device->SetTextureCache(0);
    EXPECT_FALSE(held.expired()) << "still ours";
    // Off again: the same bytes make a new texture instead of returning `first`.
    EXPECT_NE(device->CreateTexture(bytes, kPictureKey), first);
}

TEST(TextureCacheTest, DropsTheLeastRecentlyUsedBeyondItsBudget) {
    auto device = SdlGraphicsDevice::CreateHeadless();
    ASSERT_NE(device, nullptr);
    std::string files[3];
    const std::uint32_t colours[3] = {Argb(255, 0, 0), Argb(0, 255, 0), Argb(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        files[i] = Encode(MakePicture(8, 8, [&](int, int) { return colours[i]; }), FileType::Bmp);
    }
    const std::string& a = files[0];
    const std::string& c = files[2];
    // The budget holds exactly two of these 8 × 8 files, since all three encode to the same size.
    const std::size_t one = 4 + a.size() + 8 * 8 * 8;  // key, file, texture and texels
    device->SetTextureCache(2 * one);
    std::weak_ptr<Texture> made[3];
    // Each shared_ptr returned here is dropped at the end of the statement, so only the cache
    // keeps a texture alive. An expired weak pointer therefore means that texture was evicted.
    for (const int i : {0, 1, 0, 2}) made[i] = device->CreateTexture(files[i], kPictureKey);
    // a was used after b, so b made room for c.
    EXPECT_FALSE(made[0].expired());
    EXPECT_TRUE(made[1].expired());
    EXPECT_FALSE(made[2].expired());
    EXPECT_EQ(device->CreateTexture(a, kPictureKey), made[0].lock());
    EXPECT_EQ(device->CreateTexture(c, kPictureKey), made[2].lock());

    // A smaller budget drops what no longer fits; a texture larger than the whole budget
    // is made but not kept.
    device->SetTextureCache(one);
    // Shrinking the budget to one entry evicts the least recently used entry, a, and keeps c.
    EXPECT_TRUE(made[0].expired());
    EXPECT_FALSE(made[2].expired());
    // 9 × 9 gives a larger file and 9 · 9 · 8 texel bytes, more than the one-entry budget, so it
    // is made, handed out and not kept.
    const std::string big =
        Encode(MakePicture(9, 9, [](int, int) { return kWhite; }), FileType::Bmp);
    const std::weak_ptr<Texture> bigMade = device->CreateTexture(big, kPictureKey);
    EXPECT_TRUE(bigMade.expired());
    EXPECT_FALSE(made[2].expired());

    // Textures the cache still holds may outlive the device, as any texture may.
    const std::shared_ptr<Texture> kept = made[2].lock();
    device.reset();
    EXPECT_EQ(kept->Width(), 8);
}

// Frame skipping on the headless device: a frame like the last one drawn is neither drawn
// nor presented, and each kind of difference is drawn once. A second device that draws
// every frame shows what the target must hold.
class FrameSkippingTest : public ::testing::Test {
protected:
    // Defaults are the unchanged frame. Each case changes one field or one texture.
    struct Scene {
        std::uint32_t clear = kBackground;
        float x = 10;
        std::uint32_t tint = kWhite;
        bool additive = false;
        float pointSize = 4;
    };
    // Each target owns its device and the textures made on it, because textures are made per
    // device.
    struct Target {
        std::unique_ptr<SdlGraphicsDevice> device;
        std::shared_ptr<Texture> picture;
        std::shared_ptr<WritableTexture> canvas;
    };

    void SetUp() override {
        // Both devices get the same textures, but only m_skipping skips frames. m_everyFrame shows
        // what a fully drawn frame looks like.
        for (Target* target : {&m_skipping, &m_everyFrame}) {
            target->device = SdlGraphicsDevice::CreateHeadless();
            ASSERT_NE(target->device, nullptr);
            target->picture = MakeTexture(*target->device, Argb(200, 100, 50));
            target->canvas = target->device->CreateWritableTexture(8, 8);
            ASSERT_NE(target->canvas, nullptr);
        }
        m_skipping.device->SetFrameSkipping(true);
    }

    static std::shared_ptr<Texture> MakeTexture(GraphicsDevice& device, std::uint32_t colour) {
        auto texture = device.CreateTexture(
            Encode(MakePicture(8, 8, [&](int, int) { return colour; }), FileType::Bmp),
            kPictureKey);
        EXPECT_NE(texture, nullptr);
        return texture;
    }
    static void Quad(GraphicsDevice& device, float x, float y, std::uint32_t colour) {
        SpriteVertex quad[4] = {};
        quad[kLeftBottom] = {x, y + 8, 0, 1, colour, 0, 1};
        quad[kLeftTop] = {x, y, 0, 1, colour, 0, 0};
        quad[kRightBottom] = {x + 8, y + 8, 0, 1, colour, 1, 1};
        quad[kRightTop] = {x + 8, y, 0, 1, colour, 1, 0};
        device.DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad);
    }
    // One full frame: clear, the picture quad at (x, 20), the canvas quad at (100, 20), and one
    // green point sprite at (200, 30). It always ends with Present, so a skipped frame shows up
    // only in the counters.
    static void Draw(Target& target, const Scene& scene) {
        GraphicsDevice& device = *target.device;
        device.Clear(scene.clear);
        device.BeginScene();
        device.SetBlendFactors(BlendFactor::SourceAlpha,
                               scene.additive ? BlendFactor::One : BlendFactor::InverseSourceAlpha);
        device.SetAlphaBlending(true);
        device.SetTexture(target.picture.get());
        Quad(device, scene.x, 20, scene.tint);
        device.SetTexture(target.canvas.get());
        Quad(device, 100, 20, kWhite);
        device.SetTexture(nullptr);
        device.SetPointSprites(true);
        device.SetPointSize(scene.pointSize);
        const SpriteVertex point{200, 30, 0, 1, 0xFF00FF00, 0, 0};
        device.DrawPrimitiveUP(PrimitiveType::PointList, 1, &point);
        device.SetPointSprites(false);
        device.EndScene();
        device.Present();
    }
    // Draws `scene` `times` times on both devices; the frames the skipping one drew and
    // presented.
    std::pair<std::uint64_t, std::uint64_t> Draws(const Scene& scene, int times = 1) {
        // The counters only grow, so the differences taken below count just the frames drawn by
        // this call.
        const std::uint64_t drawn = m_skipping.device->FramesDrawn();
        const std::uint64_t presented = m_skipping.device->FramesPresented();
        for (int i = 0; i < times; ++i) {
            Draw(m_skipping, scene);
            Draw(m_everyFrame, scene);
        }
        return {m_skipping.device->FramesDrawn() - drawn,
                m_skipping.device->FramesPresented() - presented};
    }
    // Both targets agree on the pixels the scene touches and some it does not.
    void ExpectSamePixels() {
        // The samples are chosen so each case changes at least one of them. (0, 0) shows the clear
        // colour. (18, 22) is inside the picture quad only after it moves to x = 11. (101, 21) is
        // canvas pixel (1, 1). (202, 32) is covered only by the larger point: a size-4 sprite at
        // 200 spans 198…201, a size-6 one spans 197…202.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{
                 {0, 0}, {14, 24}, {18, 22}, {104, 24}, {101, 21}, {200, 30}, {202, 32}}) {
            EXPECT_EQ(Hex(m_skipping.device->ReadPixel(x, y)),
                      Hex(m_everyFrame.device->ReadPixel(x, y)))
                << "at (" << x << ", " << y << ")";
        }
    }

    Target m_skipping;
    Target m_everyFrame;
};

TEST_F(FrameSkippingTest, OnlyAFrameThatDiffersIsDrawnAndPresented) {
    using Pair = std::pair<std::uint64_t, std::uint64_t>;
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"the clear colour", [](Scene& s) { s.clear = Argb(1, 2, 3); }},
        {"a quad moves by a pixel", [](Scene& s) { s.x = 11; }},
        {"a quad's vertex colour", [](Scene& s) { s.tint = 0xFFFF0000; }},
        {"the blend", [](Scene& s) { s.additive = true; }},
        {"the point size", [](Scene& s) { s.pointSize = 6; }},
        {"a canvas pixel is written",
         [this](Scene&) {
             m_skipping.canvas->SetPixel(1, 1, Argb(9, 200, 9));
             m_everyFrame.canvas->SetPixel(1, 1, Argb(9, 200, 9));
         }},
        {"a texture is replaced by a new one",
         [this](Scene&) {
             for (Target* target : {&m_skipping, &m_everyFrame}) {
                 // The old texture is released before the new one is made, and the frame must
                 // still count as changed.
                 target->picture.reset();
                 target->picture = MakeTexture(*target->device, Argb(20, 40, 60));
             }
         }},
        {"something was drawn outside a frame",
         [this](Scene&) {
             // Drawn on the skipping device only, between frames, so the next frame must be drawn
             // to cover it even though the scene is unchanged.
             m_skipping.device->SetTexture(nullptr);
             Quad(*m_skipping.device, 400, 400, 0xFFFFFFFF);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        // The first frame of each case is not counted: what the previous case left behind, such as
        // a written canvas pixel, may make it differ.
        Draws(scene);
        EXPECT_EQ(Draws(scene, 3), Pair(0, 0)) << "the same frame again";
        ExpectSamePixels();
        c.change(scene);
        EXPECT_EQ(Draws(scene), Pair(1, 1));
        EXPECT_EQ(Draws(scene, 2), Pair(0, 0));
        ExpectSamePixels();
        // The quad drawn outside a frame covered (404, 404). A frame drawn after it must have
        // cleared it, and the other cases never touch that pixel.
        EXPECT_EQ(Hex(m_skipping.device->ReadPixel(404, 404)), Hex(scene.clear));
    }
}

TEST_F(FrameSkippingTest, ReadingTheTargetEndsAnOpenFrame) {
    Draws(Scene{});
    GraphicsDevice& device = *m_skipping.device;
    // Clear without BeginScene starts a frame implicitly, and ReadPixel below must end it so the
    // reads see the red quad.
    device.Clear(Argb(10, 20, 30));
    device.SetTexture(nullptr);
    Quad(device, 50, 50, 0xFFFF0000);
    EXPECT_EQ(Hex(device.ReadPixel(54, 54)), Hex(0xFFFF0000));
    EXPECT_EQ(Hex(device.ReadPixel(0, 0)), Hex(Argb(10, 20, 30)));
    // Drawn after the frame ended, straight to the target.
    Quad(device, 60, 50, 0xFF00FF00);
    EXPECT_EQ(Hex(device.ReadPixel(64, 54)), Hex(0xFF00FF00));
}

// Two headless devices draw the same frames: one with the drawing shortcuts (point sprites
// drawn on the CPU, rectangle fills, clears left out), the other through SDL's generic
// geometry. Their pixels must agree.
class DrawingShortcutsTest : public ::testing::Test {
protected:
    struct Target {
        std::unique_ptr<SdlGraphicsDevice> device;
        std::shared_ptr<Texture> background;
        std::vector<std::shared_ptr<Texture>> particles;
    };

    // Channels stay within 0…255: x / 4 reaches at most 199 and y · 255 / 600 at most 254.
    static std::uint32_t BackgroundAt(int x, int y) { return Argb(x / 4, y * 255 / 600, 90); }

    void SetUp() override {
        for (Target* target : {&m_splat, &m_generic}) {
            target->device = SdlGraphicsDevice::CreateHeadless();
            // LoadTextures is a void helper with ASSERTs, so the wrapper is what stops SetUp when
            // a texture could not be made.
            ASSERT_NO_FATAL_FAILURE(LoadTextures(*target));
        }
        // Only the generic device has its shortcuts turned off. m_splat keeps the default.
        m_generic.device->SetDrawingShortcuts(false);
    }

    // The background and two particles, made on the target's device.
    static void LoadTextures(Target& target) {
        ASSERT_NE(target.device, nullptr);
        {
            GraphicsDevice& device = *target.device;
            target.background = device.CreateTexture(
                Encode(MakePicture(800, 600, BackgroundAt), FileType::Bmp), kPictureKey);
            // A glow: bright centre fading out, keyed black outside a circle.
            const Picture glow = MakePicture(32, 32, [](int x, int y) {
                // The squared distance from the centre. At 225 or more (radius 15) the pixel is
                // keyed black. Inside, red stays at least 31 and green is at least 0.
                const int r = (x - 16) * (x - 16) + (y - 16) * (y - 16);
                return r >= 225 ? 0xFF000000 : Argb(255 - r, 200 - r * 200 / 225, 60 + x);
            });
            // Odd-sized and ragged, so scaling samples unevenly in both directions.
            const Picture ragged = MakePicture(13, 9, [](int x, int y) {
                // Pixels with x · y divisible by 5, which include the whole first row and column,
                // are keyed black. Channels stay in range: 12 · 19 = 228 and 255 − 8 · 28 = 31.
                return (x * y) % 5 == 0 ? 0xFF000000 : Argb(x * 19, 255 - y * 28, 128);
            });
            for (const Picture* picture : {&glow, &ragged}) {
                target.particles.push_back(
                    device.CreateTexture(Encode(*picture, FileType::Bmp), kParticleKey));
            }
            ASSERT_TRUE(target.background && target.particles[0] && target.particles[1]);
        }
    }

    struct Case {
        bool additive;
        float size;
        int particle;  // 0: glow, 1: ragged
    };

    // Points on a grid that reaches past every edge of the frame, at whole, half and other
    // fractional positions, with varied tints and fades (0 included), and a stack of points on
    // one spot so additive colours saturate.
    static std::vector<SpriteVertex> Points() {
        const float places[] = {-40,    -12.5f, -3.3f,  0,      0.5f,   5.7f,   130.25f,
                                399.5f, 588.9f, 599.5f, 787.6f, 799.9f, 812.4f, 1.0e9f};
        const std::uint32_t colours[] = {0xFFFFFFFF, 0x80FF8033, 0x10FFFFFF, 0x00FFFFFF,
                                         0xC040A0FF, 0xFF802010, 0x01FFFFFF};
        // There are 14 × 14 = 196 grid points. With 14 per row, i % 7 restarts at the same colour
        // on each row, so each column keeps one colour. The 12 stacked points make 208 in all.
        std::vector<SpriteVertex> points;
        int i = 0;
        for (float y : places) {
            for (float x : places) {
                points.push_back({x, y, 0, 1, colours[i++ % 7], 0, 0});
            }
        }
        for (int k = 0; k < 12; ++k) points.push_back({300.3f, 250.6f, 0, 1, 0xC0FF8033, 0, 0});
        return points;
    }

    static void Quad(GraphicsDevice& device, const Texture* texture, float x, float y, float w,
                     float h, std::uint32_t colour = kWhite) {
        SpriteVertex quad[4] = {};
        quad[kLeftBottom] = {x, y + h, 0, 1, colour, 0, 1};
        quad[kLeftTop] = {x, y, 0, 1, colour, 0, 0};
        quad[kRightBottom] = {x + w, y + h, 0, 1, colour, 1, 1};
        quad[kRightTop] = {x + w, y, 0, 1, colour, 1, 0};
        device.SetTexture(texture);
        device.DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad);
    }

    static void Draw(Target& target, const Case& c, const std::vector<SpriteVertex>& points) {
        GraphicsDevice& device = *target.device;
        device.Clear(0xFF000000);
        device.BeginScene();
        device.SetBlendFactors(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
        device.SetAlphaBlending(true);
        // An opaque full-frame background under normal blending first, so the points blend over
        // known colours.
        Quad(device, target.background.get(), 0, 0, 800, 600);
        device.SetPointSprites(true);
        device.SetPointSize(c.size);
        device.SetBlendFactors(BlendFactor::SourceAlpha,
                               c.additive ? BlendFactor::One : BlendFactor::InverseSourceAlpha);
        device.SetTexture(target.particles[c.particle].get());
        device.DrawPrimitiveUP(PrimitiveType::PointList, static_cast<int>(points.size()),
                               points.data());
        device.SetPointSprites(false);
        device.EndScene();
        device.Present();
    }

    // The pixels where the two frames differ by more than `tolerance` in a channel, the
    // first few reported.
    int Differing(int tolerance) {
        // Counts every differing pixel but reports only the first five, so one broken case does
        // not flood the output.
        int differing = 0;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const std::uint32_t got = m_splat.device->ReadPixel(x, y);
                const std::uint32_t expected = m_generic.device->ReadPixel(x, y);
                if (!ColorNear(got, expected, tolerance) && ++differing <= 5) {
                    ADD_FAILURE() << "at (" << x << ", " << y << "): " << Hex(got) << ", generic "
                                  << Hex(expected);
                }
            }
        }
        return differing;
    }

    Target m_splat;
    Target m_generic;
};

TEST_F(DrawingShortcutsTest, BlendedPointSpritesMatchTheGenericPath) {
    const std::vector<SpriteVertex> points = Points();
    const Case cases[] = {
        {true, 25, 0},   {true, 10, 0},  {false, 25, 0}, {false, 10, 0},   {true, 32, 0},
        {true, 7.5f, 1}, {false, 40, 1}, {true, 1, 0},   {true, 24.6f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.additive ? "additive" : "alpha") << ", size "
                                          << c.size << ", particle " << c.particle);
        Draw(m_splat, c, points);
        Draw(m_generic, c, points);
        // Tolerance 2 per channel allows for rounding differences between the CPU path and SDL's
        // geometry.
        EXPECT_EQ(Differing(2), 0);
        int drawn = 0;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                drawn += m_splat.device->ReadPixel(x, y) != BackgroundAt(x, y) ? 1 : 0;
            }
        }
        // The points did draw: every edge of the frame, the middle and the stack.
        EXPECT_GT(drawn, 40 * static_cast<int>(c.size));
    }
}

// Opaque lines and rectangles filled without blending, and clears left out under an opaque
// full-screen picture, change no pixel; a clear the first picture does not wholly cover is
// still made.
TEST_F(DrawingShortcutsTest, FillsAndLeftOutClearsGiveTheSamePicture) {
    constexpr std::uint32_t kRed = 0xFFFF0000;
    using Scene =
        std::function<void(GraphicsDevice&, const Texture& background, const Texture& keyed)>;
    // A full-frame quad with the background texture at an offset, tint and blend. The offsets
    // decide whether it covers every pixel, so whether the clear may be left out.
    const auto backdrop = [](float x, float y, std::uint32_t colour, bool additive) {
        return [=](GraphicsDevice& d, const Texture& background, const Texture&) {
            d.SetBlendFactors(BlendFactor::SourceAlpha,
                              additive ? BlendFactor::One : BlendFactor::InverseSourceAlpha);
            Quad(d, &background, x, y, 800, 600, colour);
        };
    };
    // The lines include fractional and out-of-frame ends, one half-transparent line, and one line
    // whose ends have different colours, so the tests cover both lines that can be filled directly
    // and lines that need blending.
    const std::vector<SpriteVertex> lines = {
        {0, 300, 0, 1, 0xFF00FF00, 0, 0},     {800, 300, 0, 1, 0xFF00FF00, 0, 0},
        {400.5f, -3, 0, 1, 0xFF808080, 0, 0}, {400.5f, 610, 0, 1, 0xFF808080, 0, 0},
        {120.7f, 50.2f, 0, 1, kRed, 0, 0},    {100.3f, 50.2f, 0, 1, kRed, 0, 0},
        {799, 120, 0, 1, 0xFF0000FF, 0, 0},   {799, 100, 0, 1, 0xFF0000FF, 0, 0},
        {10, 500, 0, 1, kRed, 0, 0},          {30, 520, 0, 1, kRed, 0, 0},
        {-5, 599, 0, 1, 0xFF102030, 0, 0},    {900, 599, 0, 1, 0xFF102030, 0, 0},
        {200, 200, 0, 1, 0x80FFFF00, 0, 0},   {300, 200, 0, 1, 0x80FFFF00, 0, 0},
        {200, 400, 0, 1, 0xFFFFFFFF, 0, 0},   {300, 400, 0, 1, 0xFF000000, 0, 0},
    };
    const auto grid = [&](GraphicsDevice& d, const Texture&, const Texture&) {
        d.SetBlendFactors(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
        d.SetTexture(nullptr);
        d.DrawPrimitiveUP(PrimitiveType::LineList, static_cast<int>(lines.size() / 2),
                          lines.data());
        // One opaque quad with fractional edges and one half-transparent quad.
        Quad(d, nullptr, 600.5f, 400.25f, 30.5f, 20, 0xFF336699);
        Quad(d, nullptr, 650, 400, 30, 20, 0x80336699);
    };
    // Each scene lists the steps drawn after a red clear. Where the backdrop leaves any row,
    // column or fraction uncovered, or is faded, added or keyed, the red must still show exactly
    // as on the generic device.
    const std::pair<const char*, std::vector<Scene>> scenes[] = {
        {"covered", {backdrop(0, 0, kWhite, false), grid}},
        {"covered from half a pixel off", {backdrop(-0.5f, -0.5f, kWhite, false)}},
        {"a fraction of a row left", {backdrop(0, 0.9f, kWhite, false)}},
        {"covered, tinted", {backdrop(0, 0, 0xFF80C0FF, false)}},
        {"a column left", {backdrop(1, 0, kWhite, false)}},
        {"a row left", {backdrop(0, -1, kWhite, false)}},
        {"faded", {backdrop(0, 0, 0x80FFFFFF, false)}},
        {"added", {backdrop(0, 0, kWhite, true)}},
        {"keyed pixels", {[](GraphicsDevice& d, const Texture&, const Texture& keyed) {
             Quad(d, &keyed, 0, 0, 800, 600);
         }}},
        {"lines first", {grid, backdrop(0, 0, kWhite, false)}},
        {"nothing drawn", {}},
    };
    for (const auto& [name, steps] : scenes) {
        SCOPED_TRACE(name);
        for (Target* target : {&m_splat, &m_generic}) {
            GraphicsDevice& device = *target->device;
            device.Clear(kRed);
            device.BeginScene();
            device.SetAlphaBlending(true);
            for (const Scene& step : steps) {
                step(device, *target->background, *target->particles[1]);
            }
            device.EndScene();
            device.Present();
        }
        // Tolerance 0: these shortcuts must not change a single channel.
        EXPECT_EQ(Differing(0), 0);
    }
}

// A window whose renderer is SDL's software renderer draws as the headless device does, with
// the same shortcuts, and shows that frame. Under SDL's dummy video driver, which has no
// accelerated renderer.
class SoftwareWindowTest : public DrawingShortcutsTest {
protected:
    void SetUp() override {
        const char* driver = SDL_getenv("SDL_VIDEODRIVER");
        // Skipped unless the dummy video driver was chosen for this process.
        if (driver == nullptr || std::string(driver) != "dummy") {
            GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
        }
        // This SetUp replaces the base one, so both devices keep their drawing shortcuts.
        OpenWindow();
    }
    void OpenWindow() {
        // Message boxes are recorded instead of shown, so window creation cannot block on a
        // dialog.
        m_messages = std::make_unique<RecordingMessageBoxes>(false);
        InstallMessageBoxes(m_messages.get());
        m_splat.device = SdlGraphicsDevice::CreateHeadless();
        ASSERT_NO_FATAL_FAILURE(LoadTextures(m_splat));
        DeviceOptions options;
        options.headless = false;
        m_generic.device = SdlGraphicsDevice::CreateWindowed(options);
        ASSERT_NO_FATAL_FAILURE(LoadTextures(m_generic));
    }
    void TearDown() override {
        // The window device and its textures go before the message box hook is removed.
        m_generic = {};
        InstallMessageBoxes(nullptr);
    }

    // The frame's pixels through a screenshot, as ARGB rows of 800.
    static std::vector<std::uint32_t> Shot(SdlGraphicsDevice& device) {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() /
            ("kivtest-window-" + std::to_string(::getpid()) + ".png");
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(device.Screenshot(path.string()));
        SDL_Surface* loaded = IMG_Load(path.string().c_str());
        std::filesystem::remove(path);
        SDL_Surface* shot =
            loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(loaded);
        EXPECT_NE(shot, nullptr) << IMG_GetError();
        if (shot == nullptr) return pixels;
        for (int y = 0; y < shot->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(shot->pixels) + y * shot->pitch);
            pixels.insert(pixels.end(), row, row + shot->w);
        }
        SDL_FreeSurface(shot);
        return pixels;
    }

    // Point sprites go through the CPU path in the window, and the window shows exactly the
    // headless device's frame.
    void ExpectTheHeadlessFrameInTheWindow() {
        Target& headless = m_splat;
        Target& window = m_generic;
        const std::vector<SpriteVertex> points = Points();
        for (const Case& c : {Case{true, 25, 0}, Case{false, 10, 1}}) {
            SCOPED_TRACE(::testing::Message() << "size " << c.size);
            const std::uint64_t onCpu = window.device->PointSpritesOnCpu();
            Draw(headless, c, points);
            Draw(window, c, points);
            // Every point in the call, all 208, must have been drawn on the CPU in the window.
            EXPECT_EQ(window.device->PointSpritesOnCpu() - onCpu, points.size());

            const std::vector<std::uint32_t> expected = Shot(*headless.device);
            const std::vector<std::uint32_t> got = Shot(*window.device);
            ASSERT_EQ(got.size(), expected.size());
            ASSERT_EQ(got.size(), static_cast<std::size_t>(kScreenWidth * kScreenHeight));
            // What the window shows: its size is the frame's, so the copy to it is not scaled.
            SDL_Surface* shown = SDL_GetWindowSurface(window.device->Window());
            ASSERT_NE(shown, nullptr) << SDL_GetError();
            ASSERT_EQ(shown->w, kScreenWidth);
            ASSERT_EQ(shown->h, kScreenHeight);
            ASSERT_EQ(shown->format->BytesPerPixel, 4);
            int differing = 0;
            for (int y = 0; y < kScreenHeight; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(shown->pixels) + y * shown->pitch);
                for (int x = 0; x < kScreenWidth; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * kScreenWidth + x;
                    Uint8 r = 0, g = 0, b = 0;
                    SDL_GetRGB(row[x], shown->format, &r, &g, &b);
                    const std::uint32_t inWindow = Argb(r, g, b);
                    // A pixel is counted once if either the window's screenshot or the window
                    // surface differs from the headless frame.
                    if ((got[i] != expected[i] || inWindow != expected[i]) && ++differing <= 5) {
                        ADD_FAILURE()
                            << "at (" << x << ", " << y << "): screenshot " << Hex(got[i])
                            << ", window " << Hex(inWindow) << ", headless " << Hex(expected[i]);
                    }
                }
            }
            EXPECT_EQ(differing, 0);
        }
    }

    std::unique_ptr<RecordingMessageBoxes> m_messages;
};

TEST_F(SoftwareWindowTest, PointSpritesAreDrawnOnTheCpuAndTheWindowShowsTheHeadlessFrame) {
    ExpectTheHeadlessFrameInTheWindow();
}

// The same in a window on an X server without a GPU (Xvfb), with SDL's video set up as the
// program sets it up. Skipped without Xvfb, or where OpenGL draws on a GPU.
class SoftwareWindowOnXTest : public SoftwareWindowTest {
protected:
    void SetUp() override {
        // Skipped when no program named Xvfb is on the PATH, as reported by the shell's command
        // -v.
        if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        // The environment set below takes effect only when video starts, so it would have no
        // effect on video that is already running.
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "video already started elsewhere in this process";
        }
        m_folder =
            std::filesystem::temp_directory_path() / ("kivtest-xvfb-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        const std::filesystem::path displayFile = m_folder / "display";
        m_xvfb = ::fork();
        ASSERT_GE(m_xvfb, 0);
        // The child's shell writes the X display number to the file on descriptor 3, and exec
        // replaces the shell with Xvfb. If the shell cannot be started, the child exits with 127.
        if (m_xvfb == 0) {
            const std::string command =
                "exec Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten "
                "tcp 3>" +
                displayFile.string() + " 2>/dev/null";
            ::execlp("sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::string display;
        // Polls every 50 ms for up to 200 tries (10 seconds) until the file holds a number, then
        // builds the display name ":N" from it.
        for (int tries = 0; tries < 200 && display.empty(); ++tries) {
            ::usleep(50000);
            std::FILE* file = std::fopen(displayFile.c_str(), "r");
            int number = -1;
            if (file != nullptr) {
                if (std::fscanf(file, "%d\n", &number) == 1) display = ":" + std::to_string(number);
                std::fclose(file);
            }
        }
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        // Each variable's old value, or its absence, is saved so TearDown can restore it exactly.
        for (const char* name : {"DISPLAY", "SDL_VIDEODRIVER", "DBUS_SESSION_BUS_ADDRESS"}) {
            const char* old = std::getenv(name);
            m_oldEnvironment.emplace_back(
                name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        }
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        // No session bus here; libdbus would keep the memory of its failed attempt to start one.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        // Starts video the way the program does, under the variables just set.
        m_desktop = SdlWindows::Create();
        ASSERT_NE(m_desktop, nullptr);
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        SDL_RendererInfo info;
        SDL_Renderer* renderer = SDL_GetRenderer(m_generic.device->Window());
        // Skipped unless the window's renderer reports SDL_RENDERER_SOFTWARE.
        if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 ||
            (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
            GTEST_SKIP() << "the window draws on a GPU here";
        }
    }
    void TearDown() override {
        // The window device closes first, then the video set up by m_desktop, then the X server it
        // was drawing to.
        SoftwareWindowTest::TearDown();
        m_desktop.reset();
        // m_xvfb stays 0 when SetUp skipped before forking, so no process is signalled then.
        if (m_xvfb > 0) {
            ::kill(m_xvfb, SIGTERM);
            ::waitpid(m_xvfb, nullptr, 0);
        }
        for (const auto& [name, value] : m_oldEnvironment) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        std::error_code ignored;
        // Errors are ignored so cleanup cannot fail the test. m_folder stays empty if SetUp
        // skipped before creating it.
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
    }

    std::filesystem::path m_folder;
    pid_t m_xvfb = 0;
    std::unique_ptr<SdlWindows> m_desktop;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_oldEnvironment;
};

TEST_F(SoftwareWindowOnXTest, PointSpritesAreDrawnOnTheCpuAndTheWindowShowsTheHeadlessFrame) {
    ExpectTheHeadlessFrameInTheWindow();
}

// The window back end under SDL's dummy video driver, which has no accelerated renderer.
class WindowGraphicsDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* driver = SDL_getenv("SDL_VIDEODRIVER");
        if (driver == nullptr || std::string(driver) != "dummy") {
            GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
        }
        // Records message boxes so the fallback message can be checked and no dialog blocks the
        // test.
        m_messages = std::make_unique<RecordingMessageBoxes>(false);
        InstallMessageBoxes(m_messages.get());
    }
    void TearDown() override { InstallMessageBoxes(nullptr); }

    std::unique_ptr<RecordingMessageBoxes> m_messages;
};

TEST_F(WindowGraphicsDeviceTest, FallsBackToSoftwareWithAMessageAndDraws) {
    DeviceOptions options;
    options.headless = false;
    auto device = CreateGraphicsDevice(options);
    ASSERT_NE(device, nullptr);
    // Exactly one message, with the fallback text and title shown.
    ASSERT_EQ(m_messages->Messages().size(), 1u);
    EXPECT_EQ(m_messages->Messages()[0].text,
              "No hardware support found. Switching to reference rasterizer.");
    EXPECT_EQ(m_messages->Messages()[0].title, "Kiv Doctor");

    // Frames go to the 800 × 600 target whatever the window's size, and stay readable
    // across a present.
    for (int frame = 0; frame < 2; ++frame) {
        device->Clear(kBackground);
        device->SetAlphaBlending(true);
        device->SetBlendFactors(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
        const std::uint32_t colour = frame == 0 ? 0xFFFF0000 : 0xFF00FF00;
        // A 100 × 100 quad in the target's bottom-right corner, covering 700…799 × 500…599.
        const SpriteVertex quad[4] = {{700, 600, 0, 1, colour, 0, 1},
                                      {700, 500, 0, 1, colour, 0, 0},
                                      {800, 600, 0, 1, colour, 1, 1},
                                      {800, 500, 0, 1, colour, 1, 0}};
        device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad);
        device->Present();
        // Read after Present, so the pixels must survive presenting. Pixel 699 lies just left of
        // the quad.
        EXPECT_EQ(Hex(device->ReadPixel(799, 599)), Hex(colour));
        EXPECT_EQ(Hex(device->ReadPixel(699, 599)), Hex(kBackground));
        // Called between frames; the second frame must still draw and read back as before.
        device->ResetFullScreen();
    }
}

TEST_F(WindowGraphicsDeviceTest, NothingIsDrawnWhileHiddenAndAnUncoveredWindowIsShownAgain) {
    DeviceOptions options;
    options.headless = false;
    auto created = CreateGraphicsDevice(options);
    auto* device = dynamic_cast<SdlGraphicsDevice*>(created.get());
    ASSERT_NE(device, nullptr);
    device->SetFrameSkipping(true);
    // Draws one empty frame of the given clear colour and returns how many frames were drawn and
    // presented.
    const auto frame = [&](std::uint32_t colour) {
        const std::uint64_t drawn = device->FramesDrawn();
        const std::uint64_t presented = device->FramesPresented();
        device->Clear(colour);
        device->BeginScene();
        device->EndScene();
        device->Present();
        return std::pair(device->FramesDrawn() - drawn, device->FramesPresented() - presented);
    };
    using Pair = std::pair<std::uint64_t, std::uint64_t>;
    EXPECT_EQ(frame(kBackground), Pair(1, 1));
    // The same colour again is skipped.
    EXPECT_EQ(frame(kBackground), Pair(0, 0));

    SDL_HideWindow(device->Window());
    EXPECT_EQ(frame(kWhite), Pair(0, 0)) << "hidden: a new frame is neither drawn nor shown";
    EXPECT_EQ(frame(kWhite), Pair(0, 0));
    SDL_ShowWindow(device->Window());
    // After the window is shown again, the white frame it missed is drawn even though the last two
    // calls asked for the same frame.
    EXPECT_EQ(frame(kWhite), Pair(1, 1)) << "shown again: the frame missed is drawn";
    EXPECT_EQ(Hex(device->ReadPixel(0, 0)), Hex(kWhite));
    EXPECT_EQ(frame(kWhite), Pair(0, 0));

    // Uncovered by another window: shown again as it is, without drawing it.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(device->Window());
    // The exposed event is picked up by the next frame call, which presents again without drawing.
    SDL_PushEvent(&exposed);
    EXPECT_EQ(frame(kWhite), Pair(0, 1));
    EXPECT_EQ(frame(kWhite), Pair(0, 0));
    // Flushed so a leftover event cannot reach a later test.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(WindowGraphicsDeviceTest, NoVideoAtAllGivesTheExitMessageAndNoDevice) {
    // Skipped if video is already running, because the driver is chosen only when video starts.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        GTEST_SKIP() << "video already started elsewhere in this process";
    }
    ASSERT_EQ(::setenv("SDL_VIDEODRIVER", "no-such-driver", 1), 0);
    DeviceOptions options;
    options.headless = false;
    auto device = CreateGraphicsDevice(options);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(device, nullptr);
    ASSERT_EQ(m_messages->Messages().size(), 1u);
    EXPECT_EQ(m_messages->Messages()[0].text,
              "No suitable device was found to initialize D3D. Application will now exit.");
    // A failed start leaves video stopped.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

}  // namespace
}  // namespace kiv
