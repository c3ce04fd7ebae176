#pragma once
// A window's picture against its committed reference image tests/fixtures/looks/<name>.png,
// each channel within a small tolerance (text and shapes come from SDL_ttf and our own
// drawing, exact only for one build of the libraries). On a difference the picture as drawn
// is saved as looks-actual/<name>.png beside the test program, for a developer to look at.
// With KIV_UPDATE_LOOKS=1 in the environment the reference is written instead; look at it
// before committing it.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "PixelAssert.h"
#include "platform/Bitmap.h"

namespace looks {

inline std::filesystem::path ReferenceFile(const std::string& name) {
    return std::filesystem::path(KIV_FIXTURES_DIR) / "looks" / (name + ".png");
}

// Beside the test program, inside the build tree.
inline std::filesystem::path ActualFile(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path folder =
        ec ? std::filesystem::temp_directory_path() : program.parent_path();
    return folder / "looks-actual" / (name + ".png");
}

inline bool SavePng(const kiv::Bitmap& picture, const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, picture.Width(), picture.Height(), 24,
                                       SDL_PIXELFORMAT_RGB24),
        &SDL_FreeSurface);
    if (!surface) return false;
    for (int y = 0; y < picture.Height(); ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < picture.Width(); ++x) {
            const std::uint32_t color = picture.GetPixel(x, y);
            row[3 * x] = static_cast<std::uint8_t>(color & 0xFF);
            row[3 * x + 1] = static_cast<std::uint8_t>((color >> 8) & 0xFF);
            row[3 * x + 2] = static_cast<std::uint8_t>((color >> 16) & 0xFF);
        }
    }
    return IMG_SavePNG(surface.get(), file.string().c_str()) == 0;
}

inline std::optional<kiv::Bitmap> LoadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return kiv::DecodePicture(bytes.str());
}

// Every pixel of `actual` within `tolerance` per channel of the reference `name`.
inline ::testing::AssertionResult LooksLike(const kiv::Bitmap& actual, const std::string& name,
                                            int tolerance = 3) {
    const std::filesystem::path reference = ReferenceFile(name);
    if (const char* update = std::getenv("KIV_UPDATE_LOOKS");
        update && std::string(update) == "1") {
        if (!SavePng(actual, reference)) {
            return ::testing::AssertionFailure() << "cannot write " << reference;
        }
        return ::testing::AssertionSuccess() << "wrote " << reference;
    }

    const std::optional<kiv::Bitmap> expected = LoadPng(reference);
    std::ostringstream problem;
    if (!expected) {
        problem << "no reference picture " << reference;
    } else if (expected->Width() != actual.Width() || expected->Height() != actual.Height()) {
        problem << "expected " << expected->Width() << " x " << expected->Height() << ", got "
                << actual.Width() << " x " << actual.Height();
    } else {
        int differing = 0;
        for (int y = 0; y < actual.Height(); ++y) {
            for (int x = 0; x < actual.Width(); ++x) {
                const ::testing::AssertionResult near =
                    ColorNear(actual.GetPixel(x, y), expected->GetPixel(x, y), tolerance, true);
                if (near) continue;
                if (differing == 0) problem << "at (" << x << ", " << y << ") " << near.message();
                ++differing;
            }
        }
        if (differing == 0) return ::testing::AssertionSuccess();
        problem << "; " << differing << " pixels differ by more than " << tolerance;
    }
    const std::filesystem::path saved = ActualFile(name);
    problem << (SavePng(actual, saved) ? "; the picture as drawn is " : "; could not save ")
            << saved;
    return ::testing::AssertionFailure() << name << ": " << problem.str();
}

}  // namespace looks
