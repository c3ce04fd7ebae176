/*
 * Copies one frame's rectangle out of the object's picture into a bitmap of the frame's own size,
 * used for pixel reads.
 */
#include "engine/BitmapObject.h"

void BitmapObject::GenerateBitmap(const kiv::Bitmap* picture, std::int16_t width,
                                  std::int16_t height, std::int16_t textureX,
                                  std::int16_t textureY) {
    m_nWidth = width;
    m_nHeight = height;
    m_bitmap = kiv::Bitmap(width, height);
    if (picture != nullptr) m_bitmap.Copy(0, 0, width, height, *picture, textureX, textureY);
}
