/*
 * Tests kiv::Bitmap pixel access, polygon fill, block copies, bitwise combines, transparent copy
 * and stretching, then BMP saving, picture decoding and the game picture cache. Small pictures are
 * written as strings whose character codes are the colours: FromRows builds a bitmap from them and
 * ToRows turns one back, so a failed EXPECT_EQ prints both pictures. Decoding tests read images
 * under KIV_FIXTURES_DIR, and BmpBytes makes BMP bytes through SaveBmpFile in a throwaway folder.
 * The cache is process-wide state, so its fixture switches it off after each test so that no
 * budget or entries reach the next test.
 */
#include "platform/Bitmap.h"

#include <stdlib.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using kiv::Bitmap;
using kiv::PixelPoint;
using kiv::RgbColor;

// The key colour: TransparentCopy skips it and the cut-out mask uses it around the face; the
// static_assert below pins its value.
constexpr std::uint32_t kKey = RgbColor(200, 200, 200);
constexpr std::uint32_t kWhite = RgbColor(255, 255, 255);
constexpr std::uint32_t kRed = RgbColor(255, 0, 0);
constexpr std::uint32_t kGreen = RgbColor(0, 255, 0);
constexpr std::uint32_t kBlue = RgbColor(0, 0, 255);

// Colours are compared as hex text so that a failure shows each channel's byte rather than one
// decimal number.
std::string Hex(std::uint32_t color) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", color);
    return text;
}

// Small bitmaps written as rows of characters, each character's code being the colour, so
// that expected and actual pictures print side by side.
Bitmap FromRows(const std::vector<std::string>& rows) {
    // The width comes from the first row, so every row must be as long; rows.at(0) throws when no
    // rows are given.
    Bitmap bitmap(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size()));
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            bitmap.SetPixel(x, y, static_cast<unsigned char>(rows[y][x]));
    return bitmap;
}

std::vector<std::string> ToRows(const Bitmap& bitmap) {
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x) {
            std::uint32_t c = bitmap.GetPixel(x, y);
            // Real RGB colours are far above 0x7F and print as '?', so only pictures built from
            // characters round-trip exactly.
            row += c < 0x80 ? static_cast<char>(c) : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// A polygon fill drawn as '#' on '.'.
std::vector<std::string> Filled(int width, int height, const std::vector<PixelPoint>& points) {
    // '.' and '#' are the colours themselves, by character code, so ToRows gives them back as
    // characters.
    Bitmap bitmap(width, height, '.');
    bitmap.FillPolygon(points, '#');
    return ToRows(bitmap);
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::filesystem::path Fixture(const char* name) {
    return std::filesystem::path(KIV_FIXTURES_DIR) / "images" / name;
}

TEST(BitmapTest, PixelsReadBackAndOutsideReadsAreInvalid) {
    // Channel layout: RgbColor(10, 20, 30) must read back as 0x1E140A, because 30 is 0x1E, 20 is
    // 0x14 and 10 is 0x0A.
    static_assert(RgbColor(1, 2, 3) == 0x030201, "red is the low byte, blue the high one");
    static_assert(kKey == 0xC8C8C8);

    Bitmap bitmap(4, 3, kBlue);
    bitmap.SetPixel(3, 2, RgbColor(10, 20, 30));
    EXPECT_EQ(Hex(bitmap.GetPixel(3, 2)), Hex(0x1E140A));
    EXPECT_EQ(Hex(bitmap.GetPixel(0, 0)), Hex(kBlue));

    const Bitmap before = bitmap;
    struct Case {
        int x, y;
    } outside[] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {4, 3}, {INT_MIN, INT_MIN}, {INT_MAX, 0}};
    for (const Case& c : outside) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(Hex(bitmap.GetPixel(c.x, c.y)), Hex(kiv::kInvalidColor));
        // The invalid colour must differ from the key, so an outside read is never taken for a
        // transparent pixel.
        EXPECT_NE(bitmap.GetPixel(c.x, c.y), kKey);
        bitmap.SetPixel(c.x, c.y, kRed);
    }
    EXPECT_EQ(bitmap, before) << "writes outside the bitmap must change nothing";

    EXPECT_EQ(Hex(Bitmap().GetPixel(0, 0)), Hex(kiv::kInvalidColor)) << "empty bitmap";
    // A negative size gives an empty bitmap rather than a failure.
    EXPECT_EQ(Bitmap(-2, 5).Width(), 0);
}

TEST(BitmapTest, FillPolygonPaintsPixelCentresInside) {
    // A rectangle covers exactly its width × height pixels: the pixels whose left or top
    // side lies on its right or bottom edge stay empty.
    std::vector<std::string> rectangle = {
        "......",  //
        "..###.",  //
        "..###.",  //
        "..###.",  //
        "......",
    };
    // From (2, 1) to (5, 4), pixel centres x + 0.5 fall inside for columns 2 to 4 and rows 1 to 3:
    // 3 × 3 pixels, whichever way the corners run.
    EXPECT_EQ(Filled(6, 5, {{2, 1}, {5, 1}, {5, 4}, {2, 4}}), rectangle);
    EXPECT_EQ(Filled(6, 5, {{2, 4}, {5, 4}, {5, 1}, {2, 1}}), rectangle) << "other direction";

    // Centres exactly on a slanted edge belong to the area on the edge's right.
    EXPECT_EQ(Filled(4, 4, {{0, 0}, {4, 0}, {0, 4}}), (std::vector<std::string>{
                                                          "###.",  //
                                                          "##..",  //
                                                          "#...",  //
                                                          "....",
                                                      }));
    // Both triangles share the edge x + y = 4. The centre (3.5, 0.5) lies on it: the first
    // triangle left it empty and this one fills it, so together they cover the square once.
    EXPECT_EQ(Filled(4, 4, {{4, 0}, {4, 4}, {0, 4}}), (std::vector<std::string>{
                                                          "...#",  //
                                                          "..##",  //
                                                          ".###",  //
                                                          "####",
                                                      }));

    // Nothing forms an area: no points, one, two, or all on one line.
    std::vector<std::string> empty = {"....", "....", "...."};
    // Fewer than three points, or points on one line, enclose no area, so no pixel is painted.
    EXPECT_EQ(Filled(4, 3, {}), empty);
    EXPECT_EQ(Filled(4, 3, {{1, 1}}), empty);
    EXPECT_EQ(Filled(4, 3, {{0, 0}, {3, 3}}), empty);
    EXPECT_EQ(Filled(4, 3, {{0, 0}, {2, 2}, {4, 4}}), empty);
}

TEST(BitmapTest, FillPolygonsSharingEdgesPaintEachPixelOnce) {
    // Two triangles with a common slanted edge, and a quadrilateral split along its diagonal:
    // every pixel of the whole is painted by exactly one part.
    struct Case {
        const char* name;
        std::vector<PixelPoint> whole, first, second;
    } cases[] = {
        {"square",
         {{0, 0}, {9, 0}, {9, 9}, {0, 9}},
         {{0, 0}, {9, 0}, {0, 9}},
         {{9, 0}, {9, 9}, {0, 9}}},
        {"kite",
         {{1, 0}, {10, 3}, {7, 11}, {0, 6}},
         {{1, 0}, {10, 3}, {7, 11}},
         {{7, 11}, {0, 6}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Background 0 and fill 1, so adding the two parts' pixels counts how often each pixel was
        // painted: 2 means overlap, 0 where the whole has 1 means a gap.
        Bitmap whole(12, 12, 0), first(12, 12, 0), second(12, 12, 0);
        whole.FillPolygon(c.whole, 1);
        first.FillPolygon(c.first, 1);
        second.FillPolygon(c.second, 1);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                EXPECT_EQ(first.GetPixel(x, y) + second.GetPixel(x, y), whole.GetPixel(x, y))
                    << "pixel (" << x << ", " << y << ") painted by the parts vs the whole";
    }
}

TEST(BitmapTest, FillPolygonUsesTheNonZeroWindingRule) {
    // A pentagram drawn in one stroke: its inner pentagon is wound twice, so it is filled
    // under non-zero winding (even-odd would leave it empty).
    std::vector<PixelPoint> pentagram = {{10, 0}, {16, 18}, {0, 7}, {20, 7}, {4, 18}};
    // Reversing the points flips the winding sign of the inner pentagon from +2 to -2, which is
    // still non-zero and so still filled.
    std::vector<PixelPoint> reversed(pentagram.rbegin(), pentagram.rend());
    // A square traced twice, and a square with a second, smaller loop inside it.
    std::vector<PixelPoint> squareTwice = {{2, 2}, {18, 2}, {18, 18}, {2, 18},
                                           {2, 2}, {18, 2}, {18, 18}, {2, 18}};
    struct Case {
        const char* name;
        std::vector<PixelPoint> points;
        std::vector<PixelPoint> inside, outside;
    } cases[] = {
        {"pentagram",
         pentagram,
         {{10, 10}, {10, 3}, {2, 7}, {17, 7}, {14, 16}},
         {{0, 0}, {10, 16}, {2, 10}, {20, 20}}},
        {"pentagram reversed", reversed, {{10, 10}, {10, 3}}, {{10, 16}, {2, 10}}},
        {"square twice", squareTwice, {{10, 10}, {2, 2}, {17, 17}}, {{1, 1}, {18, 18}, {18, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap bitmap(21, 21, 0);
        bitmap.FillPolygon(c.points, kWhite);
        for (PixelPoint p : c.inside)
            EXPECT_EQ(Hex(bitmap.GetPixel(p.x, p.y)), Hex(kWhite))
                << "inside (" << p.x << ", " << p.y << ")";
        for (PixelPoint p : c.outside)
            EXPECT_EQ(Hex(bitmap.GetPixel(p.x, p.y)), Hex(0))
                << "outside (" << p.x << ", " << p.y << ")";
    }
}

// Corners at -5 and 2 leave only centres 0.5 and 1.5 inside, so a 2 × 2 corner is painted. The
// INT_MIN/INT_MAX square must fill everything without overflowing, and the triangle right of x = 4
// paints nothing.
TEST(BitmapTest, FillPolygonClipsToTheBitmap) {
    // Mostly off the bitmap on every side, and with coordinates far beyond any picture.
    EXPECT_EQ(Filled(4, 3, {{-5, -5}, {2, -5}, {2, 2}, {-5, 2}}),
              (std::vector<std::string>{"##..", "##..", "...."}));
    EXPECT_EQ(
        Filled(4, 3,
               {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}}),
        (std::vector<std::string>{"####", "####", "####"}));
    EXPECT_EQ(Filled(4, 3, {{5, 0}, {9, 0}, {9, 3}}),
              (std::vector<std::string>{"....", "....", "...."}));
}

TEST(BitmapTest, CopyClipsBothSidesAndLeavesTheRestAlone) {
    // Copy(x, y, width, height, source, sourceX, sourceY): destination area at (x, y), read from
    // the source from (sourceX, sourceY).
    const Bitmap source = FromRows({"abc", "def", "ghi"});
    struct Case {
        const char* name;
        int x, y, width, height, sourceX, sourceY;
        std::vector<std::string> expected;
    } cases[] = {
        {"inside", 1, 1, 2, 2, 0, 0, {"....", ".ab.", ".de.", "...."}},
        {"destination off the top left", -1, -1, 3, 3, 0, 0, {"ef..", "hi..", "....", "...."}},
        {"destination off the bottom right", 2, 3, 3, 3, 0, 0, {"....", "....", "....", "..ab"}},
        {"source off the top left", 0, 0, 3, 3, -1, -2, {"....", "....", ".ab.", "...."}},
        {"source off the bottom right", 0, 0, 4, 4, 1, 1, {"ef..", "hi..", "....", "...."}},
        {"every side clipped", -1, 2, 4, 4, 1, -1, {"....", "....", "....", "c..."}},
        {"empty area", 0, 0, 0, 3, 0, 0, {"....", "....", "....", "...."}},
        {"negative size", 0, 0, -2, 3, 0, 0, {"....", "....", "....", "...."}},
        {"far away", INT_MAX, INT_MIN, INT_MAX, INT_MAX, 0, 0, {"....", "....", "....", "...."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap target(4, 4, '.');
        target.Copy(c.x, c.y, c.width, c.height, source, c.sourceX, c.sourceY);
        EXPECT_EQ(ToRows(target), c.expected);
    }
}

TEST(BitmapTest, CopyWithinOneBitmapReadsTheOldPixels) {
    struct Case {
        const char* name;
        int x, y, sourceX, sourceY;
        std::vector<std::string> expected;
    } cases[] = {
        {"right", 1, 0, 0, 0, {"aabcd", "ffghi", "kklmn"}},
        {"left", 0, 0, 1, 0, {"bcdee", "ghijj", "lmnoo"}},
        {"down", 0, 1, 0, 0, {"abcde", "abcde", "fghij"}},
        {"up", 0, 0, 0, 1, {"fghij", "klmno", "klmno"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap bitmap = FromRows({"abcde", "fghij", "klmno"});
        // Source and destination overlap; copying in place left to right would smear "aaaaa", so
        // the result must come from the pixels as they were before the copy.
        bitmap.Copy(c.x, c.y, 5, 3, bitmap, c.sourceX, c.sourceY);
        EXPECT_EQ(ToRows(bitmap), c.expected);
    }
}

TEST(BitmapTest, AndOrCombineEachChannelBitwise) {
    struct Case {
        std::uint32_t destination, source, anded, ored;
    } cases[] = {
        {RgbColor(0xF0, 0x0F, 0xFF), RgbColor(0x3C, 0x3C, 0x00), RgbColor(0x30, 0x0C, 0x00),
         RgbColor(0xFC, 0x3F, 0xFF)},
        {kWhite, RgbColor(12, 34, 56), RgbColor(12, 34, 56), kWhite},
        {0, RgbColor(12, 34, 56), 0, RgbColor(12, 34, 56)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.destination) + " with " + Hex(c.source));
        Bitmap source(2, 2, kRed);
        source.SetPixel(1, 1, c.source);
        Bitmap anded(3, 3, c.destination), ored(3, 3, c.destination);
        // The source's area at (1, 1) onto the destination's at (0, 2), clipped to 1 × 1.
        anded.And(0, 2, 5, 5, source, 1, 1);
        ored.Or(0, 2, 5, 5, source, 1, 1);
        EXPECT_EQ(Hex(anded.GetPixel(0, 2)), Hex(c.anded));
        EXPECT_EQ(Hex(ored.GetPixel(0, 2)), Hex(c.ored));
        EXPECT_EQ(Hex(anded.GetPixel(1, 2)), Hex(c.destination)) << "outside the clipped area";
        EXPECT_EQ(Hex(ored.GetPixel(0, 1)), Hex(c.destination)) << "outside the clipped area";
    }
}

// The cut is white inside and black outside, so AND keeps the photo inside and leaves black
// outside; the mask is black inside and the key outside, so OR then leaves the photo inside and
// turns the outside to the key.
TEST(BitmapTest, CutOutKeepsThePhotoInsideTheOutlineOnTheKeyColour) {
    // The face cut-out: a polygon white on black (the cut) and black on the key colour (the
    // mask); cut AND photo area, then OR mask.
    Bitmap photo(6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            photo.SetPixel(x, y, RgbColor(40 * x + 3, 50 * y + 7, 255 - 30 * x));
    const int minX = 1, minY = 2, w = 4, h = 4;
    std::vector<PixelPoint> outline = {{0, 0}, {4, 0}, {0, 4}};  // already moved by (-minX, -minY)
    Bitmap cut(w, h, 0), mask(w, h, kKey);
    cut.FillPolygon(outline, kWhite);
    mask.FillPolygon(outline, 0);
    cut.And(0, 0, w, h, photo, minX, minY);
    cut.Or(0, 0, w, h, mask, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With the pixel-centre rule, the triangle (0, 0), (4, 0), (0, 4) holds the pixels
            // with x + y < 3.
            bool inside = x + y <= 2;
            std::uint32_t expected = inside ? photo.GetPixel(x + minX, y + minY) : kKey;
            EXPECT_EQ(Hex(cut.GetPixel(x, y)), Hex(expected)) << "at (" << x << ", " << y << ")";
        }
}

TEST(BitmapTest, TransparentCopySkipsExactlyTheKeyColour) {
    // A 4 × 2 face on the key colour placed on a canvas; near-key pixels are copied.
    const std::uint32_t nearKey = RgbColor(200, 200, 201);
    Bitmap face(4, 2, kKey);
    face.SetPixel(1, 0, kRed);
    face.SetPixel(2, 1, nearKey);
    face.SetPixel(3, 1, kGreen);
    struct Case {
        const char* name;
        int x, y;
        std::vector<std::pair<PixelPoint, std::uint32_t>> expected;
        // At (1, 1), red, near-key and green land on the canvas: 3 pixels change. At (3, 0), only
        // face columns 0 and 1 fit, and of these only red at (4, 0) is not the key: 1 pixel
        // changes.
        int changed;  // canvas pixels that differ from the background afterwards
    } cases[] = {
        {"inside",
         1,
         1,
         {{{2, 1}, kRed}, {{1, 1}, kBlue}, {{3, 2}, nearKey}, {{4, 2}, kGreen}, {{1, 2}, kBlue}},
         3},
        // Moved right until only its first two columns remain on the 5-pixel-wide canvas.
        {"clipped", 3, 0, {{{4, 0}, kRed}, {{3, 0}, kBlue}, {{3, 1}, kBlue}, {{4, 1}, kBlue}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap canvas(5, 3, kBlue);
        canvas.TransparentCopy(c.x, c.y, 4, 2, face, 0, 0, kKey);
        for (auto [p, color] : c.expected)
            EXPECT_EQ(Hex(canvas.GetPixel(p.x, p.y)), Hex(color))
                << "at (" << p.x << ", " << p.y << ")";
        int changed = 0;
        // Counting changed pixels over the whole canvas also proves that no key pixel and no
        // clipped pixel was written.
        for (std::uint32_t pixel : canvas.Pixels()) changed += pixel != kBlue;
        EXPECT_EQ(changed, c.changed) << "pixels changed";
    }
}

TEST(BitmapTest, StretchedTakesThePixelUnderEachCentre) {
    struct Case {
        const char* name;
        std::vector<std::string> source;
        int width, height;
        std::vector<std::string> expected;
    } cases[] = {
        {"wider and taller", {"ab", "cd"}, 4, 3, {"aabb", "ccdd", "ccdd"}},
        {"smaller", {"abcd", "efgh", "ijkl", "mnop"}, 2, 2, {"fh", "np"}},
        {"odd shrink", {"abcde"}, 2, 1, {"bd"}},
        {"same size", {"ab", "cd"}, 2, 2, {"ab", "cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToRows(FromRows(c.source).Stretched(c.width, c.height)), c.expected);
    }
    // An empty source gives the requested size in the default colour, which the message calls
    // black.
    EXPECT_EQ(Bitmap().Stretched(3, 2), Bitmap(3, 2)) << "nothing to stretch: black";
    EXPECT_EQ(FromRows({"ab"}).Stretched(0, 5).Width(), 0);
}

// Each test gets its own folder from mkdtemp, removed in TearDown with an error_code so that a
// failed cleanup does not throw.
class BitmapFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kivbitmap-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // Reads `size` bytes at `at` as a little-endian unsigned value; bytes.at throws if the file is
    // too short.
    static std::uint32_t Le(const std::string& bytes, std::size_t at, int size) {
        std::uint32_t value = 0;
        for (int k = size - 1; k >= 0; --k)
            value = value << 8 | static_cast<unsigned char>(bytes.at(at + k));
        return value;
    }

    // 3 × 2: an odd width, so every BMP row carries padding.
    static Bitmap Sample() {
        Bitmap bitmap(3, 2);
        const std::uint32_t colors[] = {kRed, kGreen, kBlue, kWhite, 0, kKey};
        for (int k = 0; k < 6; ++k) bitmap.SetPixel(k % 3, k / 3, colors[k]);
        return bitmap;
    }

    std::filesystem::path m_dir;
};

TEST_F(BitmapFileTest, SavesA24BitBmpThatLoadsBack) {
    Bitmap original = Sample();
    original.SetPixel(1, 0, RgbColor(1, 2, 3));  // channel order must survive
    const auto path = m_dir / "face.bmp";
    ASSERT_TRUE(kiv::SaveBmpFile(original, path));

    std::string bytes = ReadBytes(path);
    // 3 pixels × 3 bytes is 9 per row, padded to a multiple of 4, which gives 12; with the 54-byte
    // header, 78 bytes in all.
    ASSERT_EQ(bytes.size(), 54u + 2 * 12) << "header plus two rows of 9 bytes padded to 12";
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(Le(bytes, 2, 4), bytes.size()) << "file size field";
    EXPECT_EQ(Le(bytes, 10, 4), 54u) << "pixel data offset";
    EXPECT_EQ(Le(bytes, 14, 4), 40u) << "info header size";
    EXPECT_EQ(Le(bytes, 18, 4), 3u) << "width";
    EXPECT_EQ(Le(bytes, 22, 4), 2u) << "height";
    EXPECT_EQ(Le(bytes, 28, 2), 24u) << "bits per pixel";
    EXPECT_EQ(Le(bytes, 30, 4), 0u) << "compression";

    auto loaded = kiv::LoadPictureFile(path);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->Width(), 3);
    ASSERT_EQ(loaded->Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(Hex(loaded->GetPixel(x, y)), Hex(original.GetPixel(x, y)))
                << "at (" << x << ", " << y << ")";

    // EncodeBmp gives the same bytes the saver writes, and nothing for an empty bitmap, just as
    // SaveBmpFile refuses one.
    EXPECT_EQ(kiv::EncodeBmp(original), bytes) << "the bytes the saver writes";
    EXPECT_FALSE(kiv::EncodeBmp(Bitmap()).has_value());

    // Saving again replaces the file and leaves no temporary behind.
    ASSERT_TRUE(kiv::SaveBmpFile(Bitmap(1, 1, kKey), path));
    EXPECT_EQ(kiv::LoadPictureFile(path).value_or(Bitmap()), Bitmap(1, 1, kKey));
    // After the second save the folder holds exactly one entry: the file was replaced and no
    // temporary was left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1);
}

TEST_F(BitmapFileTest, SaveFailsWithoutWritingAnything) {
    EXPECT_FALSE(kiv::SaveBmpFile(Sample(), m_dir / "missing" / "face.bmp")) << "no such folder";
    EXPECT_FALSE(kiv::SaveBmpFile(Bitmap(), m_dir / "empty.bmp")) << "empty bitmap";
    EXPECT_FALSE(kiv::SaveBmpFile(Sample(), m_dir)) << "the path is a folder";
    // None of the three failed saves may leave a file, even a partial one, in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 0);
    EXPECT_FALSE(kiv::LoadPictureFile(m_dir / "absent.bmp").has_value());
    EXPECT_FALSE(kiv::LoadPictureFile(m_dir).has_value()) << "a folder is no picture";
}

TEST(BitmapDecodeTest, DecodesTheLosslessFormats) {
    // The same 3 × 2 picture as PNG (true colour) and GIF (palette).
    for (const char* name : {"rgb3x2.png", "rgb3x2.gif"}) {
        SCOPED_TRACE(name);
        auto bitmap = kiv::DecodePicture(ReadBytes(Fixture(name)));
        ASSERT_TRUE(bitmap.has_value());
        ASSERT_EQ(bitmap->Width(), 3);
        ASSERT_EQ(bitmap->Height(), 2);
        const std::uint32_t expected[] = {kRed, kGreen, kBlue, kWhite, 0, kKey};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(Hex(bitmap->GetPixel(k % 3, k / 3)), Hex(expected[k])) << "pixel " << k;
    }
}

TEST(BitmapDecodeTest, DecodesJpegWithinCompressionError) {
    // 32 × 32 in four 16 × 16 quadrants: red, green / blue, white.
    auto bitmap = kiv::LoadPictureFile(Fixture("quadrants32.jpg"));
    ASSERT_TRUE(bitmap.has_value());
    ASSERT_EQ(bitmap->Width(), 32);
    ASSERT_EQ(bitmap->Height(), 32);
    struct Case {
        int x, y;
        std::uint32_t color;
    } cases[] = {{8, 8, kRed}, {24, 8, kGreen}, {8, 24, kBlue}, {24, 24, kWhite}};
    for (const Case& c : cases) {
        std::uint32_t got = bitmap->GetPixel(c.x, c.y);
        // Shifts 0, 8 and 16 pick the red, green and blue bytes; each must be within 12 of the
        // quadrant's colour, as allowed for lossy compression.
        for (int shift : {0, 8, 16}) {
            int difference = static_cast<int>((got >> shift) & 0xFF) -
                             static_cast<int>((c.color >> shift) & 0xFF);
            EXPECT_LE(std::abs(difference), 12)
                << "at (" << c.x << ", " << c.y << "): expected about " << Hex(c.color) << ", got "
                << Hex(got);
        }
    }
}

// A BMP written by the saver, for decoding tests.
std::string BmpBytes(const Bitmap& bitmap) {
    // On any failure it returns an empty string, which the decoding tests then see as bytes that
    // do not decode.
    std::string pattern = (std::filesystem::temp_directory_path() / "kivbitmap-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return "";
    const std::filesystem::path file = std::filesystem::path(pattern) / "a.bmp";
    std::string bytes = kiv::SaveBmpFile(bitmap, file) ? ReadBytes(file) : "";
    std::filesystem::remove_all(pattern);
    return bytes;
}

// Writes a 16-bit value at `at` and `at + 1`, high byte first when bigEndian.
void Put16(std::string& bytes, std::size_t at, unsigned value, bool bigEndian) {
    bytes.at(at + (bigEndian ? 1 : 0)) = static_cast<char>(value & 0xFF);
    bytes.at(at + (bigEndian ? 0 : 1)) = static_cast<char>(value >> 8);
}

TEST(BitmapDecodeTest, RefusesPicturesLargerThanTheLimitBeforeDecoding) {
    std::string jpeg = ReadBytes(Fixture("quadrants32.jpg"));
    struct Case {
        const char* name;
        std::string bytes;
        std::uint64_t pixels;
    } cases[] = {
        {"PNG", ReadBytes(Fixture("rgb3x2.png")), 6},
        {"GIF", ReadBytes(Fixture("rgb3x2.gif")), 6},
        {"JPEG", jpeg, 32 * 32},
        {"BMP", BmpBytes(Bitmap(5, 7)), 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is the pixel limit: a picture of exactly that many pixels decodes
        // and one pixel less is refused.
        EXPECT_TRUE(kiv::DecodePicture(c.bytes, c.pixels).has_value()) << "exactly at the limit";
        EXPECT_FALSE(kiv::DecodePicture(c.bytes, c.pixels - 1).has_value()) << "one pixel over";
    }

    // Tiny files whose headers claim enormous pictures are refused without the decoder
    // allocating them.
    std::string bmp = BmpBytes(Bitmap(2, 2));
    bmp.replace(18, 8, std::string("\xA0\x86\x01\x00\x60\x79\xFE\xFF", 8));  // 100000 × -100000
    std::string gif = ReadBytes(Fixture("rgb3x2.gif"));
    Put16(gif, 6, 0xFFFF, false);  // logical screen
    Put16(gif, 8, 0xFFFF, false);
    Put16(gif, 42, 0xFFFF, false);  // first image
    Put16(gif, 44, 0xFFFF, false);
    std::size_t frame = jpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    // In a baseline JPEG frame header, the height and width follow the marker, the two-byte length
    // and the precision byte: 65000 × 65000 claims over four billion pixels.
    Put16(jpeg, frame + 5, 65000, true);
    Put16(jpeg, frame + 7, 65000, true);
    for (const std::string* bytes : {&bmp, &gif, &jpeg})
        EXPECT_FALSE(kiv::DecodePicture(*bytes).has_value());
}

TEST(BitmapDecodeTest, RefusesJpegAndGifCutShortWhenAsked) {
    const std::string jpeg = ReadBytes(Fixture("quadrants32.jpg"));
    const std::string gif = ReadBytes(Fixture("rgb3x2.gif"));
    // An embedded thumbnail brings an end marker of its own, in an APP1 segment before the
    // picture: it must not count as the picture's end.
    std::string withThumbnail = jpeg;
    // Inserted right after the two-byte start-of-image marker, so the segment comes before all
    // picture data.
    withThumbnail.insert(2, std::string("\xFF\xE1\x00\x06\xFF\xD9\x00\x00", 8));
    ASSERT_TRUE(kiv::DecodePicture(withThumbnail).has_value());

    struct Case {
        const char* name;
        std::string bytes;
        bool whole;
    } cases[] = {
        {"whole JPEG", jpeg, true},
        {"whole JPEG with a thumbnail", withThumbnail, true},
        {"whole GIF", gif, true},
        {"GIF without its trailer", gif.substr(0, gif.size() - 1), true},
        {"JPEG without its end marker", jpeg.substr(0, jpeg.size() - 2), false},
        {"JPEG with a thumbnail, without its end",
         withThumbnail.substr(0, withThumbnail.size() - 2), false},
        {"JPEG cut in its scan", jpeg.substr(0, jpeg.size() - 20), false},
        {"GIF cut in its image data", gif.substr(0, gif.size() - 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refuse rejects a JPEG without its end marker or a GIF cut inside its image data; a GIF
        // missing only its trailer still counts as whole.
        EXPECT_EQ(kiv::DecodePicture(c.bytes, kiv::kMaxPicturePixels, kiv::CutShortPicture::Refuse)
                      .has_value(),
                  c.whole);
        if (!c.whole) {
            // By default a cut-short picture is still decoded, from whatever data arrived.
            EXPECT_TRUE(kiv::DecodePicture(c.bytes).has_value()) << "decoded by default";
        }
    }
}

TEST(BitmapDecodeTest, RejectsTruncatedAndForeignBytes) {
    const std::string png = ReadBytes(Fixture("rgb3x2.png"));
    const std::string gif = ReadBytes(Fixture("rgb3x2.gif"));
    // 20 × 20 rows are 60 bytes, 1254 bytes in all, so the cuts at 14, 30 and size minus 100 fall
    // in the file header, the info header and the pixels.
    const std::string bmp = BmpBytes(Bitmap(20, 20, kRed));  // cuts can fall in header or pixels
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(gif.empty());
    ASSERT_TRUE(kiv::DecodePicture(bmp).has_value()) << "the whole BMP decodes";

    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"PNG signature only", png.substr(0, 8)},
        {"PNG cut in its pixel data", png.substr(0, png.size() / 2)},
        {"BMP file header only", bmp.substr(0, 14)},
        {"BMP cut in its info header", bmp.substr(0, 30)},
        {"BMP cut in its pixel data", bmp.substr(0, bmp.size() - 100)},
        {"GIF cut in its colour table", gif.substr(0, 20)},
        {"text", "hello, world"},
        {"a PNM picture, not a format the game uses", "P3\n1 1\n255\n255 0 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(kiv::DecodePicture(c.bytes).has_value());
    }
}

class GamePictureCacheTest : public ::testing::Test {
protected:
    // The cache is global, so switching it off here keeps one test's budget and entries out of the
    // next.
    void TearDown() override { kiv::SetGamePictureCache(0); }
};

TEST_F(GamePictureCacheTest, AnswersOnlyForTheSameBytes) {
    Bitmap first(4, 3, kRed);
    Bitmap changed = first;
    changed.SetPixel(2, 1, kBlue);  // the same size of file, one pixel apart
    const std::string firstBytes = BmpBytes(first);
    const std::string changedBytes = BmpBytes(changed);
    ASSERT_EQ(firstBytes.size(), changedBytes.size());

    // Off: every call decodes and nothing is kept.
    EXPECT_EQ(kiv::DecodeGamePicture(firstBytes), first);
    EXPECT_EQ(kiv::DecodeGamePicture(firstBytes), first);
    EXPECT_EQ(kiv::GetGamePictureCacheStats().entries, 0u);
    EXPECT_EQ(kiv::GetGamePictureCacheStats().hits, 0u);

    kiv::SetGamePictureCache(1 << 20);
    EXPECT_EQ(kiv::DecodeGamePicture(firstBytes), first);
    EXPECT_EQ(kiv::DecodeGamePicture(firstBytes), first);
    EXPECT_EQ(kiv::DecodeGamePicture(changedBytes), changed) << "a changed file is decoded";
    EXPECT_EQ(kiv::DecodeGamePicture(changedBytes.substr(0, 40)), std::nullopt);
    // A separate copy of the same bytes is a hit, so entries are found by content. Tally: miss,
    // hit, miss, failed miss, hit gives 2 hits and 3 misses, and the failed decode adds no entry.
    EXPECT_EQ(kiv::DecodeGamePicture(std::string(changedBytes)), changed);
    const kiv::GamePictureCacheStats stats = kiv::GetGamePictureCacheStats();
    EXPECT_EQ(stats.hits, 2u);
    EXPECT_EQ(stats.misses, 3u);
    EXPECT_EQ(stats.entries, 2u) << "what does not decode is not kept";

    kiv::SetGamePictureCache(0);
    EXPECT_EQ(kiv::GetGamePictureCacheStats().entries, 0u) << "off empties it";
    EXPECT_EQ(kiv::GetGamePictureCacheStats().bytes, 0u);
}

TEST_F(GamePictureCacheTest, DropsTheLeastRecentlyUsedBeyondItsBudget) {
    const std::string a = BmpBytes(Bitmap(8, 8, kRed));
    const std::string b = BmpBytes(Bitmap(8, 8, kGreen));
    const std::string c = BmpBytes(Bitmap(8, 8, kBlue));
    // Each entry costs its encoded bytes plus 4 bytes per decoded pixel, as the byte count checked
    // below confirms.
    const std::size_t one = a.size() + 8 * 8 * sizeof(std::uint32_t);
    kiv::SetGamePictureCache(2 * one);
    // a miss, b miss, a hit, then c misses and pushes out b, the least recently used, to stay
    // within two entries.
    for (const std::string* bytes : {&a, &b, &a, &c}) ASSERT_TRUE(kiv::DecodeGamePicture(*bytes));
    // a was used after b, so b made room for c.
    EXPECT_EQ(kiv::GetGamePictureCacheStats().entries, 2u);
    EXPECT_EQ(kiv::GetGamePictureCacheStats().bytes, 2 * one);
    const std::uint64_t hits = kiv::GetGamePictureCacheStats().hits;
    ASSERT_TRUE(kiv::DecodeGamePicture(a));
    ASSERT_TRUE(kiv::DecodeGamePicture(c));
    EXPECT_EQ(kiv::GetGamePictureCacheStats().hits, hits + 2);
    ASSERT_TRUE(kiv::DecodeGamePicture(b));
    EXPECT_EQ(kiv::GetGamePictureCacheStats().hits, hits + 2) << "b was dropped";

    // A picture larger than the whole budget is decoded but not kept; a smaller budget
    // drops what no longer fits.
    kiv::SetGamePictureCache(one);
    EXPECT_EQ(kiv::GetGamePictureCacheStats().entries, 1u);
    EXPECT_EQ(kiv::DecodeGamePicture(BmpBytes(Bitmap(9, 9, kWhite))), Bitmap(9, 9, kWhite));
    EXPECT_EQ(kiv::GetGamePictureCacheStats().entries, 1u);
}

}  // namespace
