#pragma once
// RGB bitmaps in memory: pixel access, rectangle copies and raster combinations, polygon
// fill, picture decoding and BMP saving. Pixel hit tests, frame bitmaps and the photo
// wizard's cut-out and composite are built from these.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// Colour values are red + 256 × green + 65536 × blue, the top byte 0.
constexpr std::uint32_t RgbColor(int red, int green, int blue) {
    return static_cast<std::uint32_t>(red & 0xFF) | static_cast<std::uint32_t>(green & 0xFF) << 8 |
           static_cast<std::uint32_t>(blue & 0xFF) << 16;
}

// What a read outside a bitmap gives: no real colour has a top byte, so it never matches
// the transparent key colour and such a pixel counts as opaque.
inline constexpr std::uint32_t kInvalidColor = 0xFFFFFFFF;
// The key colour: transparent in every picture of the game and of the start-up windows.
inline constexpr std::uint32_t kKeyColor = RgbColor(200, 200, 200);

struct PixelPoint {
    int x = 0;
    int y = 0;
};

class Bitmap {
public:
    Bitmap() = default;
    // Negative sizes count as 0.
    Bitmap(int width, int height, std::uint32_t color = 0);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // kInvalidColor outside the bitmap.
    std::uint32_t GetPixel(int x, int y) const;
    // Ignored outside the bitmap; the top byte of `color` is dropped.
    void SetPixel(int x, int y, std::uint32_t color);
    void Fill(std::uint32_t color);

    // Rectangle operations: the width × height area of `source` at (sourceX, sourceY) goes
    // onto this bitmap's area at (x, y). Both areas are clipped to their bitmaps, and a
    // pixel without a counterpart on the other side is left alone. `source` may be this
    // bitmap, the areas overlapping.
    void Copy(int x, int y, int width, int height, const Bitmap& source, int sourceX, int sourceY);
    // Bitwise AND / OR of each channel of the source into this bitmap.
    void And(int x, int y, int width, int height, const Bitmap& source, int sourceX, int sourceY);
    void Or(int x, int y, int width, int height, const Bitmap& source, int sourceX, int sourceY);
    // Copy that leaves the destination alone where the source pixel equals `key` exactly.
    void TransparentCopy(int x, int y, int width, int height, const Bitmap& source, int sourceX,
                         int sourceY, std::uint32_t key);

    // Fills the closed polygon through `points` with the non-zero winding rule: a pixel is
    // painted when its centre is inside. A centre exactly on an edge belongs to the area on
    // the edge's right, so polygons sharing an edge paint each pixel once.
    void FillPolygon(std::span<const PixelPoint> points, std::uint32_t color);

    // The whole bitmap stretched or shrunk to width × height, each pixel taking the source
    // pixel under its centre (a preview, not a resampling). Black when this bitmap is empty.
    Bitmap Stretched(int width, int height) const;

    // Row by row, Width() × Height() values.
    std::span<const std::uint32_t> Pixels() const { return m_pixels; }

    bool operator==(const Bitmap&) const = default;

private:
    template <typename Combine>
    void Blit(int x, int y, int width, int height, const Bitmap& source, int sourceX, int sourceY,
              Combine combine);

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

// The largest picture decoded, in pixels (8192 × 8192: any camera photo of 64 megapixels).
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 26;
// The largest picture a game's data may hold (ten screens of 800 × 600 and more): a few
// bytes of header could otherwise make every object that shows it decode a photo's worth
// of pixels, twice.
inline constexpr std::uint64_t kMaxGamePicturePixels = std::uint64_t{1} << 23;

// What to do with a JPEG or GIF cut short in its image data: the decoder fills in the
// missing part, which suits game data, but a photo the user picks should be refused whole.
enum class CutShortPicture { Decode, Refuse };

// Decodes a JPEG, BMP, GIF or PNG picture (the first frame of an animated GIF); the
// picture's own alpha and transparency are ignored. Nothing when the bytes are not one of
// those formats, do not decode, or declare more than `maxPixels` pixels. A BMP or PNG cut
// short never decodes; a JPEG or GIF does unless `cutShort` refuses it.
std::optional<Bitmap> DecodePicture(std::string_view fileBytes,
                                    std::uint64_t maxPixels = kMaxPicturePixels,
                                    CutShortPicture cutShort = CutShortPicture::Decode);
// DecodePicture with the game's limit, for a picture of the game's data. With the cache on,
// a picture already decoded from the very same bytes is copied from there instead.
std::optional<Bitmap> DecodeGamePicture(std::string_view fileBytes);

// The cache of DecodeGamePicture, off unless turned on: for a process that builds the same
// objects over and over (the fuzz targets decode every sample picture twice per input). It
// is keyed by the whole file bytes, so a changed file is always decoded afresh, and holds
// at most `budgetBytes` of bytes and pixels, dropping the least recently used. 0 turns it
// off and empties it.
void SetGamePictureCache(std::size_t budgetBytes);
struct GamePictureCacheStats {
    std::size_t entries = 0;
    std::size_t bytes = 0;  // file bytes and pixels held
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
};
GamePictureCacheStats GetGamePictureCacheStats();

// The same for a file named by an ordinary file-system path (a photo the user picked).
std::optional<Bitmap> LoadPictureFile(const std::filesystem::path& path,
                                      CutShortPicture cutShort = CutShortPicture::Decode);

// The bytes of a standard 24-bit uncompressed BMP file; nothing when the bitmap is empty or
// too large for the format's 32-bit sizes.
std::optional<std::string> EncodeBmp(const Bitmap& bitmap);
// Writes that file, replacing the file only once it is complete.
// False when the bitmap is empty or the file cannot be written.
bool SaveBmpFile(const Bitmap& bitmap, const std::filesystem::path& path);

}  // namespace kiv
