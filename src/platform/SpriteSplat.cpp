/*
 * Scales a sprite once by nearest sampling, then blends it into a 32-bit frame with a colour and
 * alpha modulation, either over the frame or added to it. ScaleSprite records, for each row, the
 * span from the first to past the last texel with nonzero alpha. SplatSprite clips the sprite
 * against the frame, and SplatRows touches only that span of each visible row. SplatRows has an
 * SSE2 form that works on two pixels per step and a plain per-channel form; both modulate,
 * premultiply and blend in the same order.
 */
#include "platform/SpriteSplat.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kiv {

ScaledSprite ScaleSprite(const std::uint32_t* texels, int width, int height, int toWidth,
                         int toHeight) {
    ScaledSprite sprite;
    if (texels == nullptr || width <= 0 || height <= 0 || toWidth <= 0 || toHeight <= 0) {
        return sprite;
    }
    sprite.width = toWidth;
    sprite.height = toHeight;
    sprite.texels.resize(static_cast<std::size_t>(toWidth) * toHeight);
    // A row with no visible texel keeps first = toWidth and last = 0, an empty span that SplatRows
    // skips.
    sprite.first.assign(static_cast<std::size_t>(toHeight), static_cast<std::int16_t>(toWidth));
    sprite.last.assign(static_cast<std::size_t>(toHeight), 0);
    // SDL's nearest sampling: 16.16 steps, starting half a step in.
    const std::int64_t stepX = (static_cast<std::int64_t>(width) << 16) / toWidth;
    const std::int64_t stepY = (static_cast<std::int64_t>(height) << 16) / toHeight;
    // E.g. 64 rows scaled to 32: stepY = (64 << 16) / 32 = 2 << 16 and posY starts at 1 << 16, so
    // target rows read source rows 1, 3, 5 and so on.
    std::int64_t posY = stepY / 2;
    for (int y = 0; y < toHeight; ++y, posY += stepY) {
        // The min keeps the index inside the source however the steps round.
        const int fromY = std::min(static_cast<int>(posY >> 16), height - 1);
        std::int64_t posX = stepX / 2;
        std::uint32_t* row = &sprite.texels[static_cast<std::size_t>(y) * toWidth];
        for (int x = 0; x < toWidth; ++x, posX += stepX) {
            const int fromX = std::min(static_cast<int>(posX >> 16), width - 1);
            row[x] = texels[static_cast<std::size_t>(fromY) * width + fromX];
            // Only texels with nonzero alpha widen the span; zero-alpha texels between them are
            // still visited but leave the target unchanged.
            if ((row[x] >> 24) != 0) {
                sprite.first[y] =
                    std::min<std::int16_t>(sprite.first[y], static_cast<std::int16_t>(x));
                sprite.last[y] = static_cast<std::int16_t>(x + 1);
            }
        }
    }
    return sprite;
}

namespace {

#if defined(__SSE2__)

// x / 255 rounded down, exact for every 16-bit x.
inline __m128i Div255(__m128i x) {
    // E.g. 65025 (255 × 255) gives 255, and 254 gives 0.
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Two (or, with the upper half ignored, one) pixels of a row, in 16-bit lanes B G R A.
// SDL's steps: modulate colour and alpha, premultiply the colour by the alpha, then add, or
// blend over by one minus the alpha.
template <bool kAdditive>
inline __m128i Mix(__m128i texels, __m128i target, __m128i modulate) {
    const __m128i zero = _mm_setzero_si128();
    // Unpacking against zero widens the low two pixels to 16-bit lanes, so products up to 255 ×
    // 255 fit.
    const __m128i t = _mm_unpacklo_epi8(texels, zero);
    const __m128i s = Div255(_mm_mullo_epi16(t, modulate));
    // Shuffle mask 0xFF copies lane 3 of each half, the pixel's alpha, into all four of that
    // pixel's lanes.
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    // The alpha lane multiplies by 255, which keeps it.
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i premultiplied =
        Div255(_mm_mullo_epi16(s, _mm_or_si128(_mm_and_si128(alpha, colourLanes), alphaLane)));
    if constexpr (kAdditive) {
        // The target's alpha is left as it is; colours saturate at 255.
        const __m128i add = _mm_packus_epi16(_mm_and_si128(premultiplied, colourLanes), zero);
        return _mm_adds_epu8(target, add);
    } else {
        const __m128i d = _mm_unpacklo_epi8(target, zero);
        // Over: each target lane, alpha included, keeps (255 − alpha) / 255 of itself, so the
        // result's alpha is a + (255 − a) × da / 255.
        const __m128i kept = Div255(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
        return _mm_packus_epi16(_mm_add_epi16(premultiplied, kept), zero);
    }
}

template <bool kAdditive>
void SplatRows(const SplatTarget& target, const ScaledSprite& sprite, int x, int y, int rowBegin,
               int rowEnd, int colBegin, int colEnd, std::uint32_t modulate) {
    const __m128i m =
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(modulate)), _mm_setzero_si128());
    // The modulation is widened to 16-bit lanes and repeated in both halves, so one register
    // serves both pixels of a pair.
    const __m128i mod = _mm_unpacklo_epi64(m, m);
    for (int row = rowBegin; row < rowEnd; ++row) {
        const int from = std::max<int>(colBegin, sprite.first[row]);
        const int to = std::min<int>(colEnd, sprite.last[row]);
        // Skips empty rows and rows whose opaque span lies wholly outside the clipped columns.
        if (from >= to) continue;
        // Both point at texel `from` of the row, which lies inside the target.
        const std::uint32_t* src =
            &sprite.texels[static_cast<std::size_t>(row) * sprite.width] + from;
        std::uint32_t* dst =
            target.pixels + static_cast<std::ptrdiff_t>(y + row) * target.pitch + (x + from);
        const int n = to - from;
        int i = 0;
        // Unaligned 64-bit loads and stores handle two pixels at a time.
        for (; i + 2 <= n; i += 2) {
            const __m128i t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i));
            const __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), Mix<kAdditive>(t, d, mod));
        }
        // An odd count leaves one pixel, which is mixed alone in the low 32 bits.
        if (i < n) {
            const __m128i t = _mm_cvtsi32_si128(static_cast<int>(src[i]));
            const __m128i d = _mm_cvtsi32_si128(static_cast<int>(dst[i]));
            dst[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(Mix<kAdditive>(t, d, mod)));
        }
    }
}

#else

inline std::uint32_t Part(std::uint32_t argb, int shift) { return argb >> shift & 0xFF; }

template <bool kAdditive>
void SplatRows(const SplatTarget& target, const ScaledSprite& sprite, int x, int y, int rowBegin,
               int rowEnd, int colBegin, int colEnd, std::uint32_t modulate) {
    for (int row = rowBegin; row < rowEnd; ++row) {
        const int from = std::max<int>(colBegin, sprite.first[row]);
        const int to = std::min<int>(colEnd, sprite.last[row]);
        if (from >= to) continue;
        const std::uint32_t* src =
            &sprite.texels[static_cast<std::size_t>(row) * sprite.width] + from;
        std::uint32_t* dst =
            target.pixels + static_cast<std::ptrdiff_t>(y + row) * target.pitch + (x + from);
        for (int i = 0; i < to - from; ++i) {
            // Same order as the SSE2 form: alpha is modulated first, then each colour is modulated
            // and premultiplied by it, and each division rounds down.
            const std::uint32_t a = Part(src[i], 24) * Part(modulate, 24) / 255;
            std::uint32_t out =
                kAdditive ? dst[i] & 0xFF000000u : (a + (255 - a) * Part(dst[i], 24) / 255) << 24;
            for (int shift = 0; shift <= 16; shift += 8) {
                const std::uint32_t s = Part(src[i], shift) * Part(modulate, shift) / 255 * a / 255;
                const std::uint32_t d = Part(dst[i], shift);
                const std::uint32_t c =
                    kAdditive ? std::min<std::uint32_t>(s + d, 255) : s + (255 - a) * d / 255;
                out |= c << shift;
            }
            dst[i] = out;
        }
    }
}

#endif

}  // namespace

void SplatSprite(const SplatTarget& target, const ScaledSprite& sprite, int x, int y,
                 std::uint32_t modulate, bool additive) {
    // Clip in 64 bits: a sprite far off the frame must not overflow the arithmetic.
    const long long left = x;
    const long long top = y;
    // E.g. a 40-wide sprite at x = 80 on a 100-wide frame: colBegin = 0 and colEnd = clamp(20, 0,
    // 40) = 20, so only its left 20 columns are drawn.
    const int colBegin = static_cast<int>(std::clamp<long long>(-left, 0, sprite.width));
    const int colEnd =
        static_cast<int>(std::clamp<long long>(target.width - left, 0, sprite.width));
    const int rowBegin = static_cast<int>(std::clamp<long long>(-top, 0, sprite.height));
    const int rowEnd =
        static_cast<int>(std::clamp<long long>(target.height - top, 0, sprite.height));
    if (colBegin >= colEnd || rowBegin >= rowEnd || (modulate >> 24) == 0) {
        return;  // off the frame, or faded out: no pixel changes
    }
    // The mode is chosen once per call, so the pixel loops carry no branch on it.
    if (additive) {
        SplatRows<true>(target, sprite, x, y, rowBegin, rowEnd, colBegin, colEnd, modulate);
    } else {
        SplatRows<false>(target, sprite, x, y, rowBegin, rowEnd, colBegin, colEnd, modulate);
    }
}

}  // namespace kiv
