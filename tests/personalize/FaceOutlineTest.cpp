// The face outline: points, drawn segments, scrolling, and the cut-out.

#include "personalize/FaceOutline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "PhotoFixture.h"

namespace {

using kiv::PixelPoint;

// Helpers that build an outline over a photo file written by PhotoFixture and read back its drawn
// segments; each test builds its own outline, so no state carries over between tests.
class FaceOutlineTest : public PhotoFixture {
protected:
    // An outline on `photo`, its points placed at whole pixels of the photo.
    FaceOutline Outline(const kiv::Bitmap& photo, const std::vector<PixelPoint>& points) {
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void; a failed load or placement is reported and the outline is still returned.
        FaceOutline outline;
        EXPECT_EQ(outline.LoadImage(WritePhoto("photo.bmp", photo)), WizardResult::Done);
        // Points are given in photo pixels; PlacePointAtPixel stores each one at 15 twips per
        // pixel, so pixel 10 becomes 150.
        for (PixelPoint p : points)
            EXPECT_EQ(outline.PlacePointAtPixel(p.x, p.y), WizardResult::Done);
        return outline;
    }

    // Only the on-screen part of each line is kept, in the order the points were placed, so a
    // whole outline compares against one vector literal.
    static std::vector<ScreenSegment> Segments(const FaceOutline& outline) {
        std::vector<ScreenSegment> segments;
        for (const PolygonLine& line : outline.Lines()) segments.push_back(line.m_OnScreen);
        return segments;
    }
};

TEST_F(FaceOutlineTest, PointsMakeSegmentsFromThePreviousPoint) {
    FaceOutline outline = Outline(Gradient(64, 48), {});
    // The photo's top-left now sits at screen (0, 77): pixel (10, 5) is drawn at (10, 82), while
    // its true position stays (150, 75) in twips.
    outline.MovePhoto(0, 77);
    // NextLine counts one past the points placed, so it is 1 on an empty outline.
    EXPECT_EQ(outline.NextLine(), 1);

    ASSERT_EQ(outline.PlacePointAtPixel(10, 5), WizardResult::Done);
    // PlacePoint takes twips directly, so 150.5 rounds to 150 and 451.5 to 452; on screen that is
    // 150 / 15 = 10 and 452 / 15 = 30.13 -> 30, drawn at 30 + 77 = 107.
    ASSERT_EQ(outline.PlacePoint(150.5, 451.5), WizardResult::Done);  // halves go to even
    ASSERT_EQ(outline.PlacePointAtPixel(40, 30), WizardResult::Done);
    EXPECT_EQ(outline.NextLine(), 4);

    const std::vector<PolygonLine>& lines = outline.Lines();
    ASSERT_EQ(lines.size(), 3u);
    // The first point is a dot; each later segment runs back to the point before.
    EXPECT_EQ(lines[0].m_nTrueX1, 150);
    EXPECT_EQ(lines[0].m_nTrueY1, 75);
    EXPECT_EQ(lines[0].m_nTrueX2, 150);
    EXPECT_EQ(lines[0].m_nTrueY2, 75);
    EXPECT_EQ(lines[1].m_nTrueX1, 150);
    EXPECT_EQ(lines[1].m_nTrueY1, 452);
    EXPECT_EQ(lines[1].m_nTrueX2, 150);
    EXPECT_EQ(lines[1].m_nTrueY2, 75);
    // The third segment starts at the new point (600, 450) and ends at the second point's stored y
    // of 452, not at its drawn pixel 30 × 15 = 450.
    EXPECT_EQ(lines[2].m_nTrueX1, 600);
    EXPECT_EQ(lines[2].m_nTrueY2, 452);
    // Screen segments are (x1, y1, x2, y2) with the newer point first: the true coordinates
    // divided by 15, with the scroll of 77 added to y.
    EXPECT_EQ(Segments(outline), (std::vector<ScreenSegment>{
                                     {10, 82, 10, 82}, {10, 107, 10, 82}, {40, 107, 10, 107}}));
}

TEST_F(FaceOutlineTest, ScrollingMovesTheDrawnOutlineAndKeepsThePoints) {
    FaceOutline outline = Outline(Gradient(64, 48), {{10, 5}, {40, 5}});
    outline.MovePhoto(-40, 37);  // scrolled two steps right, top moved up by 37
    // Each point is drawn at its pixel plus the scroll offset, so (10, 5) becomes (10 - 40, 5 +
    // 37) = (-30, 42); negative screen coordinates are kept, not clipped.
    EXPECT_EQ(Segments(outline),
              (std::vector<ScreenSegment>{{-30, 42, -30, 42}, {0, 42, -30, 42}}));

    // A point clicked while scrolled lands where it is on the photo.
    ASSERT_EQ(outline.PlacePointAtPixel(50, 20), WizardResult::Done);
    // Pixel 50 is 750 twips whatever the scroll; only its drawn segment, from (10, 57) back to (0,
    // 42), carries the offset.
    EXPECT_EQ(outline.Lines()[2].m_nTrueX1, 750);
    EXPECT_EQ(outline.Lines()[2].m_OnScreen, (ScreenSegment{10, 57, 0, 42}));

    // Scrolling back puts every segment where it was drawn on the photo.
    outline.MovePhoto(0, 0);
    EXPECT_EQ(Segments(outline),
              (std::vector<ScreenSegment>{{10, 5, 10, 5}, {40, 5, 10, 5}, {50, 20, 40, 5}}));
    // ShiftOutline moves only the drawn segments, by (3, -4): {40, 5, 10, 5} becomes {43, 1, 13,
    // 1}, while the true points stay where they are.
    outline.ShiftOutline(3, -4);
    EXPECT_EQ(outline.Lines()[1].m_OnScreen, (ScreenSegment{43, 1, 13, 1}));
    EXPECT_EQ(outline.Lines()[1].m_nTrueX1, 600) << "points stay on the photo";
    // Bounds come from the true points, so the shift above leaves them at the box around the three
    // points.
    EXPECT_EQ(outline.ComputeOutlineBounds(), (OutlineBounds{10, 5, 50, 20}));
}

TEST_F(FaceOutlineTest, UndoTakesBackOnePointOrTheLastTwo) {
    // Each case gives the number of points placed before one undo and the number left after it.
    struct Case {
        int points, left;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 2}, {5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        FaceOutline outline = Outline(Gradient(64, 48), {});
        // Point k sits at pixel (k, 2k), so the last point left has a true x of (left - 1) × 15.
        for (int k = 0; k < c.points; ++k) outline.PlacePointAtPixel(k, 2 * k);
        // Undo takes back one point, but takes back both when only two are placed (2 -> 0), and
        // does nothing on an empty outline.
        outline.UndoLine();
        EXPECT_EQ(outline.PointCount(), c.left);
        EXPECT_EQ(outline.NextLine(), c.left + 1);
        if (c.left > 0) {
            EXPECT_EQ(outline.Lines().back().m_nTrueX1, (c.left - 1) * 15);
        }
    }
    FaceOutline outline = Outline(Gradient(64, 48), {{1, 1}, {5, 1}, {5, 5}});
    // ResetLines drops every point and segment and restarts the count at 1; the photo stays
    // loaded, as later tests place points right after it.
    outline.ResetLines();
    EXPECT_EQ(outline.NextLine(), 1);
    EXPECT_TRUE(outline.Lines().empty());
}

TEST_F(FaceOutlineTest, RefusesAHundredthPointAndPointsOffThePhoto) {
    FaceOutline outline = Outline(Gradient(64, 48), {});
    // The kMaxPoints placements at (k % 64, k / 64) all fall inside the 64 × 48 photo; the count
    // after the refusal shows the limit is 99.
    for (int k = 0; k < FaceOutline::kMaxPoints; ++k)
        ASSERT_EQ(outline.PlacePointAtPixel(k % 64, k / 64), WizardResult::Done) << k;
    // A refused point leaves the count unchanged.
    EXPECT_EQ(outline.PlacePointAtPixel(1, 1), WizardResult::OutlineFull);
    EXPECT_EQ(outline.PointCount(), 99);
    EXPECT_FALSE(WizardMessage(WizardResult::OutlineFull).empty());
    outline.UndoLine();
    EXPECT_EQ(outline.PlacePointAtPixel(1, 1), WizardResult::Done) << "room again after undo";

    outline.ResetLines();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Coordinates are twips on the 64 × 48 photo, that is 960 × 720 twips. Pixel 64, one past the
    // last column, is still accepted; 968 / 15 = 64.53 rounds to 65 and -8 / 15 = -0.53 to -1, so
    // both are refused. NaN, infinities and values far beyond any int are refused too.
    struct Case {
        double x, y;
        WizardResult result;
    } cases[] = {
        {0, 0, WizardResult::Done},
        {64 * 15, 48 * 15, WizardResult::Done},  // the right and bottom edges
        {-8, 0, WizardResult::OffPhoto},         // rounds to pixel -1
        {64 * 15 + 8, 0, WizardResult::OffPhoto},
        {0, 48 * 15 + 8, WizardResult::OffPhoto},
        {1e12, 0, WizardResult::OffPhoto},
        {0, -1e300, WizardResult::OffPhoto},
        {nan, 0, WizardResult::OffPhoto},
        {0, INFINITY, WizardResult::OffPhoto},
    };
    // Only the two Done cases add points; every other case leaves the outline unchanged, hence the
    // count of 2 below.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(outline.PlacePoint(c.x, c.y), c.result);
    }
    EXPECT_EQ(outline.PointCount(), 2);

    // Without a loaded photo, both placing a point and Next report NoPicture.
    FaceOutline noPhoto;
    EXPECT_EQ(noPhoto.PlacePointAtPixel(0, 0), WizardResult::NoPicture);
    EXPECT_EQ(noPhoto.Next(), WizardResult::NoPicture);
}

TEST_F(FaceOutlineTest, BoundsRoundEachPointToAPixel) {
    FaceOutline outline = Outline(Gradient(64, 48), {});
    // With no point the bounds start inverted, at (width, height, 0, 0), so that any point narrows
    // them.
    EXPECT_EQ(outline.ComputeOutlineBounds(), (OutlineBounds{64, 48, 0, 0})) << "no point";
    outline.PlacePoint(157, 300);  // 10.47 -> 10
    outline.PlacePoint(578, 37);   // 38.53 -> 39, 2.47 -> 2
    outline.PlacePoint(300, 533);  // 35.53 -> 36
    // Left and right come from the x pixels 10, 39 and 20 (300 / 15); top and bottom come from the
    // y pixels 20, 2 and 36.
    EXPECT_EQ(outline.ComputeOutlineBounds(), (OutlineBounds{10, 2, 39, 36}));
}

// The photo inside the outline, on the key colour. A 32 × 32 box scales 1:1, so the face is
// the cut itself: inside(i, j) says which pixels of the box are inside.
TEST_F(FaceOutlineTest, CutsOutThePhotoInsideTheOutline) {
    kiv::Bitmap photo = Gradient(64, 48);
    // The cut copies this pixel unchanged, so a key-coloured pixel inside the outline looks the
    // same as the background in the result.
    photo.SetPixel(20, 10, kKey);  // a face pixel that happens to be the key colour
    const std::vector<PixelPoint> square = {{10, 5}, {42, 5}, {42, 37}, {10, 37}};
    std::vector<PixelPoint> squareTwice = square;
    // Eight points that go round the same square twice.
    squareTwice.insert(squareTwice.end(), square.begin(), square.end());
    // Box pixel (i, j) is photo pixel (10 + i, 5 + j). The triangle's slanted edge joins box
    // points (32, 0) and (0, 32), so the centre (i + 0.5, j + 0.5) is inside when i + j + 1 < 32,
    // that is i + j <= 30; the cut corner's edge, from (32, 16) to (16, 32), gives i + j <= 46 in
    // the same way.
    struct Case {
        const char* name;
        std::vector<PixelPoint> points;
        std::function<bool(int, int)> inside;
    } cases[] = {
        {"square", square, [](int, int) { return true; }},
        {"square, other way round",
         {{10, 37}, {42, 37}, {42, 5}, {10, 5}},
         [](int, int) { return true; }},
        // Pixel centres on the slanted edge belong to the outside.
        {"triangle", {{10, 5}, {42, 5}, {10, 37}}, [](int i, int j) { return i + j <= 30; }},
        // Wound twice: inside under the non-zero rule (even-odd would leave it empty).
        {"square traced twice", squareTwice, [](int, int) { return true; }},
        // The right-most and bottom-most outline pixels fall outside the box.
        {"square with a corner cut",
         {{10, 5}, {42, 5}, {42, 21}, {26, 37}, {10, 37}},
         [](int i, int j) { return i + j <= 46; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaceOutline outline = Outline(photo, c.points);
        // All five outlines span pixels 10 to 42 across and 5 to 37 down, a 32 × 32 box, so
        // CutOutFace copies the photo without scaling.
        ASSERT_EQ(outline.ComputeOutlineBounds(), (OutlineBounds{10, 5, 42, 37}));
        kiv::Bitmap expected = Painted(32, 32, [&](int i, int j) {
            return c.inside(i, j) ? photo.GetPixel(10 + i, 5 + j) : kKey;
        });
        EXPECT_TRUE(SameBitmap(outline.CutOutFace(), expected));
    }
}

TEST_F(FaceOutlineTest, ASelfCrossingOutlineFillsByWinding) {
    // A five-pointed star in one stroke: its middle is wound twice and belongs to the face.
    const kiv::Bitmap photo = Gradient(64, 48);
    // The bounds are again 10..42 by 5..37, so face pixel (16, 16) is photo pixel (26, 21).
    FaceOutline outline = Outline(photo, {{26, 5}, {36, 37}, {10, 17}, {42, 17}, {16, 37}});
    kiv::Bitmap face = outline.CutOutFace();
    EXPECT_EQ(ColorText(face.GetPixel(16, 16)), ColorText(photo.GetPixel(26, 21))) << "middle";
    EXPECT_EQ(ColorText(face.GetPixel(16, 3)), ColorText(photo.GetPixel(26, 8))) << "top arm";
    EXPECT_EQ(ColorText(face.GetPixel(16, 30)), ColorText(kKey)) << "between the legs";
    EXPECT_EQ(ColorText(face.GetPixel(1, 1)), ColorText(kKey)) << "corner";
}

TEST_F(FaceOutlineTest, ScalingBlendsTheBorderWithTheKeyColour) {
    // A 48 × 48 triangle shrunk to 32 × 32: every other sample falls between two pixels, so
    // along the slanted edge the face blends into the key colour.
    const std::uint32_t skin = kiv::RgbColor(230, 170, 140);
    // The triangle spans pixels 8 to 56, a 48-pixel box, so each face pixel covers 48 / 32 = 1.5
    // photo pixels.
    FaceOutline outline = Outline(kiv::Bitmap(64, 64, skin), {{8, 8}, {56, 8}, {8, 56}});
    kiv::Bitmap face = outline.CutOutFace();
    EXPECT_EQ(ColorText(face.GetPixel(0, 0)), ColorText(skin));
    EXPECT_EQ(ColorText(face.GetPixel(31, 31)), ColorText(kKey));
    int blended = 0;
    for (std::uint32_t pixel : face.Pixels()) {
        if (pixel == skin || pixel == kKey) continue;
        ++blended;
        // Every channel of a blended pixel must lie strictly between the skin's channel and the
        // key colour's 200, which is the same in all three channels.
        for (int shift : {0, 8, 16}) {
            const int value = (pixel >> shift) & 0xFF;
            const int ofSkin = (skin >> shift) & 0xFF;
            EXPECT_TRUE(value > std::min(ofSkin, 200) && value < std::max(ofSkin, 200))
                << ColorText(pixel);
        }
    }
    EXPECT_GE(blended, 16) << "about one blended pixel per row along the edge";
}

TEST_F(FaceOutlineTest, PointsBeyond32767TwipsStayOnThePhoto) {
    // 2,250 pixels is 33,750 twips: past a 16-bit coordinate, not past ours.
    const kiv::Bitmap photo = Gradient(2300, 40);
    FaceOutline outline = Outline(photo, {{2210, 4}, {2242, 4}, {2242, 36}, {2210, 36}});
    // 2242 × 15 = 33,630 twips, and it is stored exactly.
    EXPECT_EQ(outline.Lines()[1].m_nTrueX1, 2242 * 15);
    EXPECT_EQ(outline.ComputeOutlineBounds(), (OutlineBounds{2210, 4, 2242, 36}));
    // The box 2210..2242 by 4..36 is 32 × 32, so the cut copies that square of the photo unscaled.
    kiv::Bitmap expected =
        Painted(32, 32, [&](int i, int j) { return photo.GetPixel(2210 + i, 4 + j); });
    EXPECT_TRUE(SameBitmap(outline.CutOutFace(), expected));
}

TEST_F(FaceOutlineTest, AnOutlineWithoutAreaGivesAnAllKeyFace) {
    struct Case {
        const char* name;
        std::vector<PixelPoint> points;
    } cases[] = {
        {"one point", {{20, 20}}},
        {"two points", {{10, 10}, {40, 30}}},
        {"a vertical line: the box is 0 wide", {{20, 5}, {20, 40}}},
        {"a horizontal line: the box is 0 high", {{5, 20}, {50, 20}, {30, 20}}},
        {"three points in a row", {{0, 0}, {10, 10}, {30, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaceOutline outline = Outline(Gradient(64, 48), c.points);
        // Next still succeeds and saves; with no area enclosed, every face pixel is kKey, both in
        // Face() and in the written file.
        ASSERT_EQ(outline.Next(), WizardResult::Done);
        EXPECT_TRUE(SameBitmap(outline.Face(), kiv::Bitmap(32, 32, kKey)));
        EXPECT_TRUE(SameBitmap(Written(kiv::kFacePicture), kiv::Bitmap(32, 32, kKey)));
    }
}

TEST_F(FaceOutlineTest, NextSavesTheFaceAsA32By32Bmp) {
    const kiv::Bitmap photo = Gradient(64, 48);
    FaceOutline outline = Outline(photo, {});
    // With no points, Next refuses before anything is written, so no face file appears in the user
    // root.
    EXPECT_EQ(outline.Next(), WizardResult::NoPoints);
    EXPECT_FALSE(std::filesystem::exists(PictureIn(m_user, kiv::kFacePicture)));

    for (PixelPoint p : std::vector<PixelPoint>{{10, 5}, {42, 5}, {42, 37}, {10, 37}})
        outline.PlacePointAtPixel(p.x, p.y);
    ASSERT_EQ(outline.Next(), WizardResult::Done);
    const std::filesystem::path file = PictureIn(m_user, kiv::kFacePicture);
    // A 24-bit BMP has a 54-byte header plus 3 bytes per pixel; a 32-pixel row is 96 bytes,
    // already a multiple of four, so no row padding is added.
    EXPECT_EQ(std::filesystem::file_size(file), 54u + 32 * 32 * 3);
    EXPECT_TRUE(SameBitmap(Written(kiv::kFacePicture), outline.Face()));
    // The box origin is (10, 5), so face pixel (31, 31) is photo pixel (41, 36).
    EXPECT_EQ(ColorText(outline.Face().GetPixel(31, 31)), ColorText(photo.GetPixel(41, 36)));

    // A second face replaces the first.
    outline.ResetLines();
    // A single point has no area, so the new face is all key colour, and it overwrites the first
    // file.
    outline.PlacePointAtPixel(3, 3);
    ASSERT_EQ(outline.Next(), WizardResult::Done);
    EXPECT_TRUE(SameBitmap(Written(kiv::kFacePicture), kiv::Bitmap(32, 32, kKey)));
    EXPECT_FALSE(std::filesystem::exists(PictureIn(m_data, kiv::kFacePicture)))
        << "the shipped data is never written";
}

TEST_F(FaceOutlineTest, AFailedSaveKeepsTheEarlierFace) {
    FaceOutline outline = Outline(Gradient(64, 48), {{10, 5}, {42, 5}, {42, 37}});
    ASSERT_EQ(outline.Next(), WizardResult::Done);
    const kiv::Bitmap before = outline.Face();

    // A user root that cannot hold folders.
    Put(m_base / "not-a-folder", "x");
    // The user root is now a plain file, so creating the picture folder under it fails.
    kiv::InstallFolder(
        std::make_unique<kiv::ProgramFolder>(m_data.string(), (m_base / "not-a-folder").string()));
    outline.ResetLines();
    outline.PlacePointAtPixel(1, 1);
    // Face() still returns the earlier face after SaveFailed, so the outline's face changes only
    // when a save succeeds.
    EXPECT_EQ(outline.Next(), WizardResult::SaveFailed);
    EXPECT_TRUE(SameBitmap(outline.Face(), before));
}

TEST_F(FaceOutlineTest, LoadingAPhotoClearsTheOutlineAndABadFileChangesNothing) {
    FaceOutline outline = Outline(Gradient(64, 48), {{1, 1}, {9, 1}, {9, 9}});
    // A file that does not decode leaves both the points and the photo as they were.
    EXPECT_EQ(outline.LoadImage(WritePhotoBytes("bad.jpg", "not a picture")),
              WizardResult::Unreadable);
    EXPECT_EQ(outline.PointCount(), 3);
    EXPECT_EQ(outline.Photo().Width(), 64);

    // A readable photo replaces the old one and clears its points.
    EXPECT_EQ(outline.LoadImage(WritePhoto("other.bmp", Gradient(20, 10))), WizardResult::Done);
    EXPECT_EQ(outline.PointCount(), 0);
    EXPECT_EQ(outline.Photo().Width(), 20);
}

}  // namespace
