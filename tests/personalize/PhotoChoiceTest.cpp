// Choosing the photo: the formats a parent's photos come in, the preview, and files that
// cannot be used.

#include "personalize/PhotoChoice.h"

#include "PhotoFixture.h"

namespace {

// Adds the checked-in sample images, read as raw bytes so they can be copied or cut short.
class PhotoChoiceTest : public PhotoFixture {
protected:
    static std::string FixtureBytes(const char* name) {
        return Get(std::filesystem::path(KIV_FIXTURES_DIR) / "images" / name);
    }
};

TEST_F(PhotoChoiceTest, ChoosesAPhotoAndStretchesItIntoThePreview) {
    PhotoChoice choice;
    // A new choice has no picture, and CanGoNext reports NoPicture until one is chosen.
    EXPECT_FALSE(choice.HasPicture());
    EXPECT_EQ(choice.CanGoNext(), WizardResult::NoPicture);

    // Left half red, right half blue, 40 × 10: stretched, not kept in proportion.
    const std::uint32_t red = kiv::RgbColor(255, 0, 0), blue = kiv::RgbColor(0, 0, 255);
    const std::string path =
        WritePhoto("photo.bmp", Painted(40, 10, [&](int x, int) { return x < 20 ? red : blue; }));
    ASSERT_EQ(choice.Choose(path), WizardResult::Done);
    EXPECT_EQ(choice.PicturePath(), path);
    EXPECT_EQ(choice.CanGoNext(), WizardResult::Done);
    // The preview is 160 × 120 whatever the photo's shape: the 40 × 10 photo is stretched 4×
    // across and 12× down, so the red half ends at column 80.
    EXPECT_TRUE(SameBitmap(choice.Preview(),
                           Painted(160, 120, [&](int x, int) { return x < 80 ? red : blue; })));

    // JPEG and GIF files are accepted as well and give the same preview size.
    for (const char* name : {"quadrants32.jpg", "rgb3x2.gif"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(choice.Choose(WritePhotoBytes(name, FixtureBytes(name))), WizardResult::Done);
        EXPECT_EQ(choice.Preview().Width(), 160);
        EXPECT_EQ(choice.Preview().Height(), 120);
    }
}

TEST_F(PhotoChoiceTest, AnUnusableFileKeepsTheEarlierChoice) {
    PhotoChoice choice;
    const std::string good = WritePhoto("good.bmp", Gradient(8, 6));
    ASSERT_EQ(choice.Choose(good), WizardResult::Done);
    const kiv::Bitmap preview = choice.Preview();

    const std::string jpeg = FixtureBytes("quadrants32.jpg");
    const std::string gif = FixtureBytes("rgb3x2.gif");
    // The good BMP's bytes, used for the truncated copy below.
    const std::string bmp = Get(good);
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"no such file", (m_base / "photos" / "missing.jpg").string()},
        {"no path", ""},
        {"a folder", (m_base / "photos").string()},
        {"text", WritePhotoBytes("notes.jpg", "not a picture")},
        {"empty", WritePhotoBytes("empty.gif", "")},
        // Cut short: the decoder would make up the rest.
        {"JPEG without its end", WritePhotoBytes("cut.jpg", jpeg.substr(0, jpeg.size() - 2))},
        {"JPEG cut in half", WritePhotoBytes("half.jpg", jpeg.substr(0, jpeg.size() / 2))},
        {"GIF cut in its image data", WritePhotoBytes("cut.gif", gif.substr(0, gif.size() - 3))},
        {"BMP cut in its pixels", WritePhotoBytes("cut.bmp", bmp.substr(0, bmp.size() - 10))},
    };
    // Each failure returns Unreadable and leaves the earlier path and preview in place, whether
    // the path is missing, empty or a folder, or the file is text, empty or cut short.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(choice.Choose(c.path), WizardResult::Unreadable);
        EXPECT_EQ(choice.PicturePath(), good);
        EXPECT_TRUE(SameBitmap(choice.Preview(), preview));
    }
    EXPECT_FALSE(WizardMessage(WizardResult::Unreadable).empty());
}

}  // namespace
