#pragma once
// One frame of an object's picture as a bitmap of its own: a copy of the frame's texture
// rectangle that callers can read pixels from without touching the shared picture.

#include <cstdint>

#include "platform/Bitmap.h"

class BitmapObject {
public:
    // Replaces the bitmap with a width × height copy of `picture`'s area at (textureX,
    // textureY). Where that area lies outside the picture, or there is no picture (an
    // object drawn from a shared global picture has none), the copy stays black.
    void GenerateBitmap(const kiv::Bitmap* picture, std::int16_t width, std::int16_t height,
                        std::int16_t textureX, std::int16_t textureY);

    const kiv::Bitmap& GetHandle() const { return m_bitmap; }

    // red + 256 × green + 65536 × blue; kiv::kInvalidColor outside the bitmap.
    std::uint32_t GetPixelRGB(int x, int y) const { return m_bitmap.GetPixel(x, y); }
    // Always 0, whatever the pixel: GetPixelRGB is the way to read a colour.
    int GetRed(int, int) const { return 0; }
    int GetGreen(int, int) const { return 0; }
    int GetBlue(int, int) const { return 0; }

    // The size given to GenerateBitmap, as given (a negative size makes an empty bitmap).
    std::int16_t Width() const { return m_nWidth; }
    std::int16_t Height() const { return m_nHeight; }

private:
    std::int16_t m_nWidth = 0;
    std::int16_t m_nHeight = 0;
    kiv::Bitmap m_bitmap;
};
