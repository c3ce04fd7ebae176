#pragma once
// What the headless replays of the sample game check at their end: the saved game searched
// as one line, and the last frame held against a reference picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "PixelAssert.h"
#include "platform/Bitmap.h"

// The saved game's lines with the line ends dropped, joined by blanks, for searching.
inline std::string Flattened(const std::string& text) {
    std::string flat;
    for (char c : text) {
        if (c == '\r') continue;
        flat += c == '\n' ? ' ' : c;
    }
    return flat;
}

// The flattened saved game holds every `present` text and none of the `absent` ones.
inline void ExpectSavedGameHolds(const std::string& saved, const std::vector<const char*>& present,
                                 const std::vector<const char*>& absent) {
    for (const char* expected : present) {
        EXPECT_NE(saved.find(expected), std::string::npos) << expected << " in " << saved;
    }
    for (const char* unexpected : absent) {
        EXPECT_EQ(saved.find(unexpected), std::string::npos) << unexpected << " in " << saved;
    }
}

// Fails when more than 1 pixel in 200 of `shot` differs from `reference` by more than 8 in
// a channel (the software renderer is exact on one build, close on another); the frame is
// then kept beside the build as <name>-actual.png to look at and, if right, copy over.
inline void ExpectFrameLike(const std::string& shot, const std::string& reference,
                            const std::string& name) {
    constexpr int kTolerance = 8;
    constexpr int kDifferingPixelsAllowed = 800 * 600 / 200;
    std::optional<kiv::Bitmap> actual = kiv::LoadPictureFile(shot);
    std::optional<kiv::Bitmap> expected = kiv::LoadPictureFile(reference);
    ASSERT_TRUE(actual.has_value()) << shot;
    int differing = 800 * 600;
    if (expected && expected->Width() == actual->Width() &&
        expected->Height() == actual->Height()) {
        differing = 0;
        for (int y = 0; y < actual->Height(); ++y) {
            for (int x = 0; x < actual->Width(); ++x) {
                if (!ColorNear(actual->GetPixel(x, y), expected->GetPixel(x, y), kTolerance,
                               true)) {
                    ++differing;
                }
            }
        }
    }
    if (differing > kDifferingPixelsAllowed) {
        const auto kept = std::filesystem::current_path() / (name + "-actual.png");
        std::filesystem::copy_file(shot, kept, std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << differing << " pixels differ from " << reference
                      << "; the frame is kept as " << kept;
    }
}
