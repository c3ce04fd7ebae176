// The doctor figure: the face over the suit, nudged by the arrow buttons, and saved.

#include "personalize/DoctorComposite.h"

#include "PhotoFixture.h"

namespace {

class DoctorCompositeTest : public PhotoFixture {
protected:
    // 64 × 100: four rows more than the figure shows.
    static kiv::Bitmap Suit() {
        return Painted(64, 100, [](int x, int y) {
            return y < 96 ? kiv::RgbColor(x, y, 50) : kiv::RgbColor(255, 0, 0);
        });
    }
    // The face on the key colour: a ring of key pixels at the edge and a key pixel at (10, 20).
    static kiv::Bitmap Face() {
        return Painted(32, 32, [](int i, int j) {
            bool edge = i == 0 || j == 0 || i == 31 || j == 31 || (i == 10 && j == 20);
            return edge ? kKey : kiv::RgbColor(100 + i, 100 + j, 255);
        });
    }
    void SetUp() override {
        PhotoFixture::SetUp();
        Ship(kiv::kSuitPicture, Suit());
        ASSERT_TRUE(kiv::SavePersonPicture(kiv::kFacePicture, Face()));
    }

    // The figure expected with the head at (16 + dx, dy): the suit from row 32, the face's
    // pixels that are not the key colour over it, the key colour elsewhere.
    static kiv::Bitmap Expected(int dx, int dy, bool withSuit = true) {
        const kiv::Bitmap suit = Suit(), face = Face();
        return Painted(64, 128, [&](int x, int y) {
            std::uint32_t f = face.GetPixel(x - 16 - dx, y - dy);
            if (f != kiv::kInvalidColor && f != kKey) return f;
            return withSuit && y >= 32 ? suit.GetPixel(x, y - 32) : kKey;
        });
    }
};

TEST_F(DoctorCompositeTest, PutsTheHeadCentredAboveTheSuit) {
    DoctorComposite figure;
    figure.CompositePicture();
    EXPECT_TRUE(figure.HasSuit());
    EXPECT_TRUE(SameBitmap(figure.Face(), Face()));
    EXPECT_TRUE(SameBitmap(figure.Canvas(), Expected(0, 0)));
    EXPECT_EQ(ColorText(figure.Canvas().GetPixel(17, 1)), ColorText(Face().GetPixel(1, 1)))
        << "the face's top-left at (16, 0)";
    EXPECT_EQ(ColorText(figure.Canvas().GetPixel(0, 127)), ColorText(kiv::RgbColor(0, 95, 50)))
        << "the suit's row 95 is the figure's last";
}

TEST_F(DoctorCompositeTest, ArrowsMoveTheHeadAndPartsOffTheCanvasAreClipped) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> moves;
        int dx, dy;
    } cases[] = {
        {"up and left", {{0, -1}, {-1, 0}, {0, -1}}, -1, -2},
        // Down onto the suit: the face's key pixels show the suit behind them.
        {"down 40", std::vector<std::pair<int, int>>(40, {0, 1}), 0, 40},
        // Only the face's left 8 columns stay on the 64-pixel canvas.
        {"right 40", std::vector<std::pair<int, int>>(40, {1, 0}), 40, 0},
        {"far left, off the canvas", {{-100, 0}}, -100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DoctorComposite figure;
        figure.CompositePicture();
        for (auto [dx, dy] : c.moves) figure.MoveHead(dx, dy);
        EXPECT_EQ(figure.HeadOffsetX(), c.dx);
        EXPECT_EQ(figure.HeadOffsetY(), c.dy);
        EXPECT_TRUE(SameBitmap(figure.Canvas(), Expected(c.dx, c.dy)));
    }

    // Right 40: the face's columns 0 … 7 at canvas columns 56 … 63.
    DoctorComposite figure;
    figure.CompositePicture();
    figure.MoveHead(40, 0);
    EXPECT_EQ(ColorText(figure.Canvas().GetPixel(63, 5)), ColorText(Face().GetPixel(7, 5)));
    // Down 40: the face's key pixel (10, 20) shows the suit at canvas (26, 60).
    figure.MoveHead(-40, 40);
    EXPECT_EQ(ColorText(figure.Canvas().GetPixel(26, 60)), ColorText(kiv::RgbColor(26, 28, 50)));

    // Starting again puts the head home; offsets stop at the ends of their 16-bit range.
    figure.CompositePicture();
    EXPECT_EQ(figure.HeadOffsetX(), 0);
    EXPECT_EQ(figure.HeadOffsetY(), 0);
    figure.MoveHead(40000, -40000);
    EXPECT_EQ(figure.HeadOffsetX(), 32767);
    EXPECT_EQ(figure.HeadOffsetY(), -32768);
    EXPECT_TRUE(SameBitmap(figure.Canvas(), Expected(10000, -10000))) << "the head is off";
}

TEST_F(DoctorCompositeTest, SavesTheFigureAs64By128Bmp) {
    DoctorComposite figure;
    figure.CompositePicture();
    figure.MoveHead(2, 3);
    ASSERT_EQ(figure.SaveDoctor(), WizardResult::Done);
    EXPECT_EQ(std::filesystem::file_size(PictureIn(m_user, kiv::kDoctorPicture)),
              54u + 128 * 64 * 3);
    EXPECT_TRUE(SameBitmap(Written(kiv::kDoctorPicture), Expected(2, 3)));

    figure.MoveHead(-2, -3);
    ASSERT_EQ(figure.SaveDoctor(), WizardResult::Done);
    EXPECT_TRUE(SameBitmap(Written(kiv::kDoctorPicture), Expected(0, 0))) << "replaced";
}

TEST_F(DoctorCompositeTest, AMissingSuitLeavesTheHeadOnTheKeyColourAndIsLogged) {
    CreateGameEventLog();
    std::filesystem::remove(PictureIn(m_data, kiv::kSuitPicture));
    kiv::Folder().Rescan();
    DoctorComposite figure;
    figure.CompositePicture();
    EXPECT_FALSE(figure.HasSuit());
    EXPECT_TRUE(SameBitmap(figure.Canvas(), Expected(0, 0, false)));
    EXPECT_NE(Log().find("doctorsuit.bmp"), std::string::npos) << Log();
    EXPECT_EQ(figure.SaveDoctor(), WizardResult::Done);
}

TEST_F(DoctorCompositeTest, TheFaceHolderIsAlways32By32) {
    CreateGameEventLog();
    // A larger face shows its top-left 32 × 32; a smaller one is transparent beyond its edge.
    ASSERT_TRUE(kiv::SavePersonPicture(kiv::kFacePicture, Gradient(40, 40)));
    DoctorComposite figure;
    figure.CompositePicture();
    EXPECT_TRUE(SameBitmap(figure.Face(), Gradient(32, 32)));

    ASSERT_TRUE(kiv::SavePersonPicture(kiv::kFacePicture, Gradient(20, 10)));
    figure.CompositePicture();
    EXPECT_EQ(ColorText(figure.Face().GetPixel(19, 9)),
              ColorText(Gradient(20, 10).GetPixel(19, 9)));
    EXPECT_EQ(ColorText(figure.Face().GetPixel(20, 9)), ColorText(kKey));
    EXPECT_EQ(ColorText(figure.Face().GetPixel(0, 10)), ColorText(kKey));

    // No face at all: only the suit, and a line in the log.
    std::filesystem::remove(PictureIn(m_user, kiv::kFacePicture));
    kiv::Folder().Rescan();
    figure.CompositePicture();
    EXPECT_TRUE(SameBitmap(figure.Face(), kiv::Bitmap(32, 32, kKey)));
    EXPECT_NE(Log().find("face.bmp"), std::string::npos) << Log();
}

TEST(DoctorCompositeTransparentCopyTest, LeavesExactlyTheKeyColourOut) {
    const std::uint32_t blue = kiv::RgbColor(0, 0, 255);
    const std::uint32_t nearKey = kiv::RgbColor(200, 200, 201);
    kiv::Bitmap face(3, 2, kKey);
    face.SetPixel(0, 0, kiv::RgbColor(1, 2, 3));
    face.SetPixel(2, 1, nearKey);
    kiv::Bitmap canvas(5, 4, blue);
    DoctorComposite::TransparentCopy(canvas, face, 1, 2, 3, 2, kKey);
    EXPECT_TRUE(SameBitmap(canvas, Painted(5, 4, [&](int x, int y) {
                               if (x == 1 && y == 2) return kiv::RgbColor(1, 2, 3);
                               if (x == 3 && y == 3) return nearKey;
                               return blue;
                           })));
}

}  // namespace
