#pragma once
// The colour arithmetic and the bilinear scaling of the face cut-out, with their exact
// rounding: the saved face must come out the same pixel for pixel wherever it is made.

#include <cstdint>

#include "platform/Bitmap.h"

class PhotoRaster {
public:
    // The nearest integer to v - 0.5, halves to the even neighbour: v rounded down, except
    // that an odd whole number gives the integer below it.
    static std::int64_t floor(double v);

    // The red, green and blue bytes of red + 256 × green + 65536 × blue.
    static int ExtractR(std::uint32_t CurrentColor) { return CurrentColor % 256; }
    static int ExtractG(std::uint32_t CurrentColor) { return CurrentColor / 256 % 256; }
    static int ExtractB(std::uint32_t CurrentColor) { return CurrentColor / 65536 % 256; }

    // Per channel alpha × from / 255 + (255 - alpha) × to / 255, rounded half to even;
    // alpha is taken within 0 … 255.
    static std::uint32_t BlendColor(std::uint32_t oColorFrom, std::uint32_t oColorTo, int alpha);

    // Bilinear resampling of the nOrigWidth × nOrigHeight area at the top-left of `bTemp` to
    // a new nWidth × nHeight bitmap; reads outside `bTemp` count as black. Empty when a
    // target size is not positive.
    static kiv::Bitmap Resize(const kiv::Bitmap& bTemp, int nOrigWidth, int nOrigHeight, int nWidth,
                              int nHeight);
};
