#pragma once
// The vertex of every quad and point sprite: pre-transformed screen pixels, a diffuse
// colour and one texture coordinate pair. The device draws arrays of these as they lie in
// memory, so the layout is fixed. A leaf header: the device interface in src/platform
// uses it too.

#include <cstddef>
#include <cstdint>

struct SpriteVertex {
    float x;              // screen x in pixels
    float y;              // screen y in pixels
    float z;              // 0
    float rhw;            // 1
    std::uint32_t color;  // ARGB; opaque white shows the texture unchanged
    float tu;             // texture x, 0 … 1
    float tv;             // texture y, 0 … 1
};

static_assert(sizeof(SpriteVertex) == 28, "SpriteVertex must be 28 bytes");
static_assert(offsetof(SpriteVertex, x) == 0 && offsetof(SpriteVertex, y) == 4 &&
                  offsetof(SpriteVertex, z) == 8 && offsetof(SpriteVertex, rhw) == 12 &&
                  offsetof(SpriteVertex, color) == 16 && offsetof(SpriteVertex, tu) == 20 &&
                  offsetof(SpriteVertex, tv) == 24,
              "SpriteVertex fields must lie in the order x, y, z, rhw, color, tu, tv");

// The vertex format code of this layout (position pre-transformed, diffuse, one texture).
inline constexpr std::uint32_t kSpriteVertexFormat = 0x144;

// A quad's corners in strip order: left-bottom, left-top, right-bottom, right-top. The
// triangles 0-1-2 and 1-2-3 share the top-left to bottom-right diagonal.
enum QuadCorner { kLeftBottom = 0, kLeftTop = 1, kRightBottom = 2, kRightTop = 3 };
