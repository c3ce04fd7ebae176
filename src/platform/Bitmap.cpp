#include "platform/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>

#include "platform/PlainFiles.h"

namespace kiv {

namespace {

constexpr std::uint32_t kRgbMask = 0xFFFFFF;

// 128 bits hold the products of any two differences of int coordinates.
using Wide = __int128;

// The ceiling of a / b for b > 0.
Wide CeilDiv(Wide a, Wide b) { return a >= 0 ? (a + b - 1) / b : -(-a / b); }

}  // namespace

Bitmap::Bitmap(int width, int height, std::uint32_t color)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height),
               color & kRgbMask) {}

std::uint32_t Bitmap::GetPixel(int x, int y) const {
    if (!Contains(x, y)) return kInvalidColor;
    return m_pixels[static_cast<std::size_t>(y) * m_width + x];
}

void Bitmap::SetPixel(int x, int y, std::uint32_t color) {
    if (Contains(x, y)) m_pixels[static_cast<std::size_t>(y) * m_width + x] = color & kRgbMask;
}

void Bitmap::Fill(std::uint32_t color) {
    std::fill(m_pixels.begin(), m_pixels.end(), color & kRgbMask);
}

template <typename Combine>
void Bitmap::Blit(int x, int y, int width, int height, const Bitmap& source, int sourceX,
                  int sourceY, Combine combine) {
    // Offsets (i, j) into the area that land inside both bitmaps; 64-bit so that extreme
    // positions cannot overflow.
    std::int64_t i0 = std::max<std::int64_t>({0, -std::int64_t{x}, -std::int64_t{sourceX}});
    std::int64_t j0 = std::max<std::int64_t>({0, -std::int64_t{y}, -std::int64_t{sourceY}});
    std::int64_t i1 = std::min<std::int64_t>(
        {width, std::int64_t{m_width} - x, std::int64_t{source.m_width} - sourceX});
    std::int64_t j1 = std::min<std::int64_t>(
        {height, std::int64_t{m_height} - y, std::int64_t{source.m_height} - sourceY});
    if (i0 >= i1 || j0 >= j1) return;

    // A copy of the source when it is this bitmap, so overlapping areas read the old pixels.
    std::optional<Bitmap> snapshot;
    const Bitmap* from = &source;
    if (&source == this) from = &snapshot.emplace(source);

    for (std::int64_t j = j0; j < j1; ++j) {
        const std::uint32_t* in =
            &from->m_pixels[static_cast<std::size_t>(sourceY + j) * from->m_width + sourceX];
        std::uint32_t* out = &m_pixels[static_cast<std::size_t>(y + j) * m_width + x];
        for (std::int64_t i = i0; i < i1; ++i) out[i] = combine(out[i], in[i]);
    }
}

void Bitmap::Copy(int x, int y, int width, int height, const Bitmap& source, int sourceX,
                  int sourceY) {
    Blit(x, y, width, height, source, sourceX, sourceY,
         [](std::uint32_t, std::uint32_t s) { return s; });
}

void Bitmap::And(int x, int y, int width, int height, const Bitmap& source, int sourceX,
                 int sourceY) {
    Blit(x, y, width, height, source, sourceX, sourceY,
         [](std::uint32_t d, std::uint32_t s) { return d & s; });
}

void Bitmap::Or(int x, int y, int width, int height, const Bitmap& source, int sourceX,
                int sourceY) {
    Blit(x, y, width, height, source, sourceX, sourceY,
         [](std::uint32_t d, std::uint32_t s) { return d | s; });
}

void Bitmap::TransparentCopy(int x, int y, int width, int height, const Bitmap& source, int sourceX,
                             int sourceY, std::uint32_t key) {
    Blit(x, y, width, height, source, sourceX, sourceY,
         [key](std::uint32_t d, std::uint32_t s) { return s == key ? d : s; });
}

void Bitmap::FillPolygon(std::span<const PixelPoint> points, std::uint32_t color) {
    if (points.size() < 3 || m_pixels.empty()) return;
    auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                           [](auto& a, auto& b) { return a.y < b.y; });
    int firstRow = std::max(low->y, 0);
    int endRow = std::min(high->y, m_height);

    struct Crossing {
        std::int64_t firstPixel;  // the first column whose centre is on or right of the edge
        int winding;
    };
    std::vector<Crossing> crossings;
    color &= kRgbMask;
    for (int row = firstRow; row < endRow; ++row) {
        // The scan line runs through pixel centres, y = row + 1/2, so it never meets a
        // vertex and every edge either crosses it once or not at all.
        crossings.clear();
        for (std::size_t k = 0; k < points.size(); ++k) {
            const PixelPoint& a = points[k];
            const PixelPoint& b = points[(k + 1) % points.size()];
            bool down = a.y <= row && row < b.y;
            bool up = b.y <= row && row < a.y;
            if (!down && !up) continue;
            // Exact arithmetic: the crossing is at x = a.x + (row + 1/2 - a.y) * dx / dy, and
            // the first column at or right of it is ceil(x - 1/2).
            Wide dx = Wide{b.x} - a.x;
            Wide dy = Wide{b.y} - a.y;
            Wide num = 2 * dy * a.x + (2 * (Wide{row} - a.y) + 1) * dx - dy;
            Wide den = 2 * dy;
            if (den < 0) num = -num, den = -den;
            crossings.push_back({static_cast<std::int64_t>(CeilDiv(num, den)), down ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.firstPixel < b.firstPixel; });
        int winding = 0;
        std::uint32_t* line = &m_pixels[static_cast<std::size_t>(row) * m_width];
        for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
            winding += crossings[k].winding;
            if (winding == 0) continue;
            std::int64_t from = std::max<std::int64_t>(crossings[k].firstPixel, 0);
            std::int64_t to = std::min<std::int64_t>(crossings[k + 1].firstPixel, m_width);
            if (from < to) std::fill(line + from, line + to, color);
        }
    }
}

Bitmap Bitmap::Stretched(int width, int height) const {
    Bitmap result(width, height);
    if (m_pixels.empty()) return result;
    for (int j = 0; j < result.m_height; ++j) {
        // The source row under the centre of row j: (j + 1/2) × height ratio, rounded down.
        auto sourceY = static_cast<std::size_t>((2 * std::int64_t{j} + 1) * m_height /
                                                (2 * std::int64_t{result.m_height}));
        for (int i = 0; i < result.m_width; ++i) {
            auto sourceX = static_cast<std::size_t>((2 * std::int64_t{i} + 1) * m_width /
                                                    (2 * std::int64_t{result.m_width}));
            result.m_pixels[static_cast<std::size_t>(j) * result.m_width + i] =
                m_pixels[sourceY * m_width + sourceX];
        }
    }
    return result;
}

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The SDL_image type name of the bytes when they are one of the formats the game uses;
// other decoders are never reached, which keeps hostile files away from them.
const char* PictureType(SDL_RWops* rw) {
    if (IMG_isJPG(rw)) return "JPG";
    if (IMG_isPNG(rw)) return "PNG";
    if (IMG_isBMP(rw)) return "BMP";
    if (IMG_isGIF(rw)) return "GIF";
    return nullptr;
}

unsigned Byte(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }
std::uint32_t BigEndian16(std::string_view b, std::size_t at) {
    return Byte(b, at) << 8 | Byte(b, at + 1);
}
std::uint32_t LittleEndian16(std::string_view b, std::size_t at) {
    return Byte(b, at) | Byte(b, at + 1) << 8;
}
std::uint32_t BigEndian32(std::string_view b, std::size_t at) {
    return BigEndian16(b, at) << 16 | BigEndian16(b, at + 2);
}
std::uint32_t LittleEndian32(std::string_view b, std::size_t at) {
    return LittleEndian16(b, at) | LittleEndian16(b, at + 2) << 16;
}

// Width × height as the picture's header declares it, read before decoding: the decoders
// allocate and clear the whole picture first, so a few hostile bytes could otherwise cost
// gigabytes. Nothing when the header is cut short or names no size.
std::optional<std::uint64_t> DeclaredPixels(std::string_view b, std::string_view type) {
    auto has = [&](std::size_t size) { return b.size() >= size; };
    if (type == "PNG") {
        // IHDR is always the first chunk.
        if (!has(24)) return {};
        return std::uint64_t{BigEndian32(b, 16)} * BigEndian32(b, 20);
    }
    if (type == "BMP") {
        if (!has(26)) return {};
        if (LittleEndian32(b, 14) == 12)  // OS/2 core header: 16-bit sizes
            return std::uint64_t{LittleEndian16(b, 18)} * LittleEndian16(b, 20);
        // A negative height stores the rows top-down.
        std::int64_t width = static_cast<std::int32_t>(LittleEndian32(b, 18));
        std::int64_t height = static_cast<std::int32_t>(LittleEndian32(b, 22));
        return static_cast<std::uint64_t>(width < 0 ? -width : width) *
               static_cast<std::uint64_t>(height < 0 ? -height : height);
    }
    if (type == "GIF") {
        // The logical screen and the first image may differ; the larger counts.
        if (!has(13)) return {};
        std::uint64_t screen = std::uint64_t{LittleEndian16(b, 6)} * LittleEndian16(b, 8);
        std::size_t at = 13;
        if (Byte(b, 10) & 0x80) at += std::size_t{3} << ((Byte(b, 10) & 7) + 1);
        while (has(at + 2)) {
            if (Byte(b, at) == 0x2C) {
                if (!has(at + 9)) return {};
                std::uint64_t image =
                    std::uint64_t{LittleEndian16(b, at + 5)} * LittleEndian16(b, at + 7);
                return std::max(screen, image);
            }
            if (Byte(b, at) != 0x21) return {};
            at += 2;  // extension introducer and label, then sub-blocks up to an empty one
            while (has(at + 1) && Byte(b, at) != 0) at += 1 + Byte(b, at);
            ++at;
        }
        return {};
    }
    if (type == "JPG") {
        // Segments up to the frame header; bytes between segments are skipped, as the
        // decoder does.
        std::size_t at = 2;
        while (has(at + 4)) {
            unsigned marker = Byte(b, at + 1);
            if (Byte(b, at) != 0xFF || marker == 0xFF) {
                ++at;
            } else if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                at += 2;  // markers without a length
            } else if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC) {
                if (!has(at + 9)) return {};
                return std::uint64_t{BigEndian16(b, at + 5)} * BigEndian16(b, at + 7);
            } else if (marker == 0xDA || marker == 0xD9) {
                return {};  // a scan or the end before any frame header
            } else {
                at += 2 + BigEndian16(b, at + 2);
            }
        }
        return {};
    }
    return {};
}

// True when a JPEG's data reaches its end-of-image marker. Segments with a length are
// skipped whole (an embedded thumbnail has markers of its own); the entropy-coded data of a
// scan holds no marker but restarts, so the first end marker met outside a segment is the
// picture's own.
bool JpegIsWhole(std::string_view b) {
    std::size_t at = 2;
    while (at + 1 < b.size()) {
        unsigned marker = Byte(b, at + 1);
        if (Byte(b, at) != 0xFF || marker == 0xFF) {
            ++at;
        } else if (marker == 0xD9) {
            return true;
        } else if (marker == 0x00 || marker == 0x01 || marker == 0xD8 ||
                   (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;  // a stuffed byte or a marker without a length
        } else {
            if (at + 4 > b.size()) return false;
            at += 2 + BigEndian16(b, at + 2);
        }
    }
    return false;
}

// True when a GIF's first image (the one decoded) has all its data sub-blocks up to their
// terminator.
bool GifIsWhole(std::string_view b) {
    auto has = [&](std::size_t size) { return b.size() >= size; };
    // Sub-blocks from `at` up to the empty one; the position after it, or nothing when the
    // bytes end first.
    auto skipBlocks = [&](std::size_t at) -> std::optional<std::size_t> {
        while (has(at + 1) && Byte(b, at) != 0) at += 1 + Byte(b, at);
        if (!has(at + 1)) return std::nullopt;
        return at + 1;
    };
    if (!has(13)) return false;
    std::size_t at = 13;
    if (Byte(b, 10) & 0x80) at += std::size_t{3} << ((Byte(b, 10) & 7) + 1);
    while (has(at + 1)) {
        if (Byte(b, at) == 0x21) {
            if (!has(at + 2)) return false;
            std::optional<std::size_t> next = skipBlocks(at + 2);
            if (!next) return false;
            at = *next;
        } else if (Byte(b, at) == 0x2C) {
            if (!has(at + 10)) return false;
            at += 10;
            if (Byte(b, at - 1) & 0x80) at += std::size_t{3} << ((Byte(b, at - 1) & 7) + 1);
            // The LZW code size, then the image data.
            return skipBlocks(at + 1).has_value();
        } else {
            return false;  // the trailer before any image, or not a block at all
        }
    }
    return false;
}

}  // namespace

std::optional<Bitmap> DecodePicture(std::string_view fileBytes, std::uint64_t maxPixels,
                                    CutShortPicture cutShort) {
    if (fileBytes.empty() || fileBytes.size() > static_cast<std::size_t>(INT_MAX)) return {};
    SDL_RWops* rw = SDL_RWFromConstMem(fileBytes.data(), static_cast<int>(fileBytes.size()));
    if (rw == nullptr) return {};
    const char* type = PictureType(rw);
    std::optional<std::uint64_t> declared;
    if (type != nullptr) declared = DeclaredPixels(fileBytes, type);
    bool refused = !declared || *declared == 0 || *declared > maxPixels;
    if (!refused && cutShort == CutShortPicture::Refuse) {
        std::string_view kind = type;
        refused =
            (kind == "JPG" && !JpegIsWhole(fileBytes)) || (kind == "GIF" && !GifIsWhole(fileBytes));
    }
    if (refused) {
        SDL_RWclose(rw);
        return {};
    }
    SurfacePtr decoded(IMG_LoadTyped_RW(rw, 1, type));
    if (!decoded) return {};
    // A packed format whose low three bytes are red, green and blue: our colour layout.
    SurfacePtr rgb(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_XBGR8888, 0));
    if (!rgb || rgb->w <= 0 || rgb->h <= 0 || rgb->pitch < std::int64_t{rgb->w} * 4 ||
        static_cast<std::uint64_t>(rgb->w) * static_cast<std::uint64_t>(rgb->h) > maxPixels)
        return {};
    if (SDL_LockSurface(rgb.get()) != 0) return {};
    Bitmap bitmap(rgb->w, rgb->h);
    const auto* base = static_cast<const unsigned char*>(rgb->pixels);
    for (int y = 0; y < rgb->h; ++y) {
        const unsigned char* row = base + static_cast<std::size_t>(y) * rgb->pitch;
        for (int x = 0; x < rgb->w; ++x) {
            std::uint32_t value;
            std::memcpy(&value, row + static_cast<std::size_t>(x) * 4, sizeof value);
            bitmap.SetPixel(x, y, value);
        }
    }
    SDL_UnlockSurface(rgb.get());
    return bitmap;
}

namespace {

struct CachedPicture {
    std::string bytes;
    Bitmap bitmap;
    std::size_t Size() const { return bytes.size() + bitmap.Pixels().size_bytes(); }
};

struct PictureCache {
    std::mutex mutex;
    std::size_t budget = 0;
    std::size_t held = 0;
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
    // Most recently used first; the index finds an entry by its bytes.
    std::list<CachedPicture> entries;
    std::unordered_map<std::string_view, std::list<CachedPicture>::iterator> index;

    void Clear() {
        index.clear();
        entries.clear();
        held = 0;
    }
    void MakeRoom(std::size_t size) {
        while (!entries.empty() && held + size > budget) {
            held -= entries.back().Size();
            index.erase(entries.back().bytes);
            entries.pop_back();
        }
    }
};

PictureCache& Cache() {
    static PictureCache cache;
    return cache;
}

}  // namespace

std::optional<Bitmap> DecodeGamePicture(std::string_view fileBytes) {
    PictureCache& cache = Cache();
    {
        std::lock_guard lock(cache.mutex);
        if (cache.budget == 0) return DecodePicture(fileBytes, kMaxGamePicturePixels);
        if (auto found = cache.index.find(fileBytes); found != cache.index.end()) {
            ++cache.hits;
            cache.entries.splice(cache.entries.begin(), cache.entries, found->second);
            return found->second->bitmap;
        }
        ++cache.misses;
    }
    std::optional<Bitmap> bitmap = DecodePicture(fileBytes, kMaxGamePicturePixels);
    if (!bitmap) return bitmap;
    CachedPicture entry{std::string(fileBytes), *bitmap};
    std::lock_guard lock(cache.mutex);
    const std::size_t size = entry.Size();
    if (size > cache.budget || cache.index.contains(fileBytes)) return bitmap;
    cache.MakeRoom(size);
    cache.entries.push_front(std::move(entry));
    cache.index.emplace(cache.entries.front().bytes, cache.entries.begin());
    cache.held += size;
    return bitmap;
}

void SetGamePictureCache(std::size_t budgetBytes) {
    PictureCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.budget = budgetBytes;
    if (budgetBytes == 0) {
        cache.Clear();
        cache.hits = 0;
        cache.misses = 0;
    }
    cache.MakeRoom(0);
}

GamePictureCacheStats GetGamePictureCacheStats() {
    PictureCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    return {cache.entries.size(), cache.held, cache.hits, cache.misses};
}

std::optional<Bitmap> LoadPictureFile(const std::filesystem::path& path, CutShortPicture cutShort) {
    std::optional<std::string> bytes = ReadPlainFile(path);
    if (!bytes) return {};
    return DecodePicture(*bytes, kMaxPicturePixels, cutShort);
}

namespace {

void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) out.push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
}

}  // namespace

// BITMAPFILEHEADER + BITMAPINFOHEADER, then bottom-up rows of blue, green, red bytes, each
// row padded to a multiple of 4 bytes.
std::optional<std::string> EncodeBmp(const Bitmap& bitmap) {
    // Row sizes must fit the header's 32-bit fields.
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0 ||
        static_cast<std::uint64_t>(bitmap.Width()) * bitmap.Height() * 3 > 0x7FFFFFFFu)
        return std::nullopt;
    constexpr std::uint32_t kHeaderSize = 14 + 40;
    constexpr std::uint32_t kPixelsPerMetre = 3780;  // 96 dpi
    const auto rowSize = (static_cast<std::uint32_t>(bitmap.Width()) * 3 + 3) & ~3u;
    const auto imageSize = rowSize * static_cast<std::uint32_t>(bitmap.Height());
    std::string out;
    out.reserve(kHeaderSize + imageSize);
    out += "BM";
    PutLe(out, kHeaderSize + imageSize, 4);
    PutLe(out, 0, 4);  // reserved
    PutLe(out, kHeaderSize, 4);
    PutLe(out, 40, 4);
    PutLe(out, static_cast<std::uint32_t>(bitmap.Width()), 4);
    PutLe(out, static_cast<std::uint32_t>(bitmap.Height()), 4);  // positive: bottom-up
    PutLe(out, 1, 2);                                            // planes
    PutLe(out, 24, 2);                                           // bits per pixel
    PutLe(out, 0, 4);                                            // BI_RGB
    PutLe(out, imageSize, 4);
    PutLe(out, kPixelsPerMetre, 4);
    PutLe(out, kPixelsPerMetre, 4);
    PutLe(out, 0, 4);  // colours used
    PutLe(out, 0, 4);  // important colours
    for (int y = bitmap.Height() - 1; y >= 0; --y) {
        std::size_t rowStart = out.size();
        for (int x = 0; x < bitmap.Width(); ++x) {
            std::uint32_t c = bitmap.GetPixel(x, y);
            out.push_back(static_cast<char>((c >> 16) & 0xFF));
            out.push_back(static_cast<char>((c >> 8) & 0xFF));
            out.push_back(static_cast<char>(c & 0xFF));
        }
        out.resize(rowStart + rowSize, '\0');
    }
    return out;
}

bool SaveBmpFile(const Bitmap& bitmap, const std::filesystem::path& path) {
    std::optional<std::string> encoded = EncodeBmp(bitmap);
    if (!encoded) return false;
    const std::string& bytes = *encoded;
    std::filesystem::path temporary = path;
    temporary += ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temporary, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace kiv
