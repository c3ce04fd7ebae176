#pragma once
// Tests of the photo wizard: a throw-away program folder, photos written as files outside
// it (as a parent's photos are), and the picture files the wizard reads and writes.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "TempProgramFolder.h"
#include "personalize/PersonPictures.h"
#include "platform/Bitmap.h"

inline constexpr std::uint32_t kKey = kiv::RgbColor(200, 200, 200);

inline std::string ColorText(std::uint32_t color) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", color);
    return text;
}

// Same size and pixels; on failure, names the first pixel that differs.
inline ::testing::AssertionResult SameBitmap(const kiv::Bitmap& got, const kiv::Bitmap& expected) {
    if (got.Width() != expected.Width() || got.Height() != expected.Height())
        return ::testing::AssertionFailure()
               << "size " << got.Width() << " x " << got.Height() << ", expected "
               << expected.Width() << " x " << expected.Height();
    for (int y = 0; y < got.Height(); ++y)
        for (int x = 0; x < got.Width(); ++x)
            if (got.GetPixel(x, y) != expected.GetPixel(x, y))
                return ::testing::AssertionFailure()
                       << "at (" << x << ", " << y << "): " << ColorText(got.GetPixel(x, y))
                       << ", expected " << ColorText(expected.GetPixel(x, y));
    return ::testing::AssertionSuccess();
}

// A width × height bitmap whose pixel (x, y) is color(x, y).
inline kiv::Bitmap Painted(int width, int height,
                           const std::function<std::uint32_t(int, int)>& color) {
    kiv::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, color(x, y));
    return bitmap;
}

// Every pixel its own colour, none of them the key colour (blue is 100).
inline kiv::Bitmap Gradient(int width, int height) {
    return Painted(width, height, [](int x, int y) {
        return kiv::RgbColor(x * 3 + 1, y * 5 + 2, 100 + (x >> 8) + (y >> 8) * 16);
    });
}

class PhotoFixture : public TempProgramFolder {
protected:
    // Saves `photo` as a BMP file outside the program folder; its path.
    std::string WritePhoto(const std::string& name, const kiv::Bitmap& photo) {
        std::filesystem::create_directories(m_base / "photos");
        std::filesystem::path path = m_base / "photos" / name;
        EXPECT_TRUE(kiv::SaveBmpFile(photo, path));
        return path.string();
    }
    // Writes raw bytes as a photo file; its path.
    std::string WritePhotoBytes(const std::string& name, const std::string& bytes) {
        std::filesystem::path path = m_base / "photos" / name;
        Put(path, bytes);
        return path.string();
    }

    // Where the wizard's picture `name` ("images\person\face.bmp") lies in a root.
    static std::filesystem::path PictureIn(const std::filesystem::path& root,
                                           std::string_view name) {
        std::string relative = "Info/GlobalReferences/" + std::string(name);
        for (char& c : relative) c = c == '\\' ? '/' : c;
        return root / relative;
    }
    // Puts a picture into the shipped data, as the game ships the doctor's suit.
    void Ship(std::string_view name, const kiv::Bitmap& picture) {
        std::filesystem::create_directories(PictureIn(m_data, name).parent_path());
        ASSERT_TRUE(kiv::SaveBmpFile(picture, PictureIn(m_data, name)));
        kiv::Folder().Rescan();
    }
    // The picture the wizard wrote to the user root; empty when there is none.
    kiv::Bitmap Written(std::string_view name) {
        return kiv::LoadPictureFile(PictureIn(m_user, name)).value_or(kiv::Bitmap());
    }
};
