#pragma once
// Blended point sprites written straight into a 32-bit ARGB frame on the CPU. SDL's software
// renderer draws each point sprite as a scaled, colour-modulated blit with a per-call set-up
// that costs more than the pixels of a small sprite; a screen of flames has a thousand of
// them. Here the texture is scaled to the point size once and each sprite is a clipped loop
// over its rows, with the software renderer's arithmetic (nearest sampling from pixel
// centres, colour and alpha modulation, integer division by 255), so the pixels match what
// SDL would have drawn.

#include <cstdint>
#include <vector>

#include "gfx/SpriteVertex.h"

namespace kiv {

// A texture (alpha 0 or 255 per texel) scaled to one sprite size, with each row's span of
// visible texels so the loops skip the transparent margins.
struct ScaledSprite {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> texels;  // width × height ARGB, row by row
    std::vector<std::int16_t> first;    // per row: first texel with alpha > 0, or width
    std::vector<std::int16_t> last;     // per row: one past the last such texel
};

// `texels` (width × height ARGB) scaled nearest-pixel to `toWidth` × `toHeight` as SDL's
// blitter samples: source position (i + ½) × from / to in 16.16 fixed point.
ScaledSprite ScaleSprite(const std::uint32_t* texels, int width, int height, int toWidth,
                         int toHeight);

// The frame being drawn into: `pitch` in pixels.
struct SplatTarget {
    std::uint32_t* pixels;
    int width;
    int height;
    int pitch;
};

// Draws one sprite with its top-left texel at (x, y), clipped to the target. `modulate` is
// the vertex colour (ARGB) that tints and fades the texture. Additive: the target's colour
// gains the faded texel; otherwise the texel is blended over by its faded alpha.
void SplatSprite(const SplatTarget& target, const ScaledSprite& sprite, int x, int y,
                 std::uint32_t modulate, bool additive);

}  // namespace kiv
