/*
 * Channel arithmetic and bilinear scaling for the face cut-out: Resize mixes source pixels with
 * channel values rounded to bytes and passes each result through BlendColor.
 */
#include "personalize/PhotoRaster.h"

#include <algorithm>

#include "util/Numbers.h"

namespace {

// A channel value rounded half to even and kept to its low 8 bits.
std::uint32_t Byte(double value) {
    return static_cast<std::uint32_t>(kiv::RoundHalfEven(value)) & 0xFF;
}

}  // namespace

// Examples: 2.7 → 2.2 → 2, 3.0 → 2.5 → 2, 4.0 → 3.5 → 4.
std::int64_t PhotoRaster::floor(double v) { return kiv::RoundHalfEven(v - 0.5); }

std::uint32_t PhotoRaster::BlendColor(std::uint32_t oColorFrom, std::uint32_t oColorTo, int alpha) {
    // Alpha 300 acts as 255 and gives the from colour back.
    alpha = std::clamp(alpha, 0, 255);
    auto channel = [alpha](int from, int to) {
        return Byte(alpha * from / 255.0 + (255 - alpha) * to / 255.0);
    };
    return kiv::RgbColor(channel(ExtractR(oColorFrom), ExtractR(oColorTo)),
                         channel(ExtractG(oColorFrom), ExtractG(oColorTo)),
                         channel(ExtractB(oColorFrom), ExtractB(oColorTo)));
}

kiv::Bitmap PhotoRaster::Resize(const kiv::Bitmap& bTemp, int nOrigWidth, int nOrigHeight,
                                int nWidth, int nHeight) {
    kiv::Bitmap result(nWidth, nHeight);
    auto read = [&bTemp](std::int64_t x, std::int64_t y) -> std::uint32_t {
        if (x < 0 || y < 0 || x >= bTemp.Width() || y >= bTemp.Height()) return 0;
        return bTemp.GetPixel(static_cast<int>(x), static_cast<int>(y));
    };
    for (int i = 0; i < result.Width(); ++i) {
        for (int j = 0; j < result.Height(); ++j) {
            const double sx = static_cast<double>(nOrigWidth) / nWidth * i;
            const double sy = static_cast<double>(nOrigHeight) / nHeight * j;
            const std::int64_t x0 = floor(sx);
            const std::int64_t y0 = floor(sy);
            // The right and lower neighbours stay on the last column or row instead of stepping
            // past nOrigWidth or nOrigHeight.
            const std::int64_t x1 = x0 + 1 < nOrigWidth ? x0 + 1 : x0;
            const std::int64_t y1 = y0 + 1 < nOrigHeight ? y0 + 1 : y0;
            // Because floor gives 2 for sx = 3, fx is then 1 and, when column 3 exists, the pixel
            // comes wholly from it.
            const double fx = sx - static_cast<double>(x0);
            const double fy = sy - static_cast<double>(y0);
            const std::uint32_t c00 = read(x0, y0), c10 = read(x1, y0);
            const std::uint32_t c01 = read(x0, y1), c11 = read(x1, y1);
            auto channel = [&](int (*extract)(std::uint32_t)) {
                // Each row mix is rounded to a byte before the vertical mix, so results can differ
                // from one unrounded bilinear step.
                double top = Byte((1 - fx) * extract(c00) + fx * extract(c10));
                double bottom = Byte((1 - fx) * extract(c01) + fx * extract(c11));
                return static_cast<int>(Byte((1 - fy) * top + fy * bottom));
            };
            const std::uint32_t color =
                kiv::RgbColor(channel(ExtractR), channel(ExtractG), channel(ExtractB));
            // With alpha 255 each channel comes back unchanged, so the white has no effect.
            result.SetPixel(i, j, BlendColor(color, kiv::RgbColor(255, 255, 255), 255));
        }
    }
    return result;
}
