#pragma once
// Pixel comparison for drawing tests. Renderer output is exact only for one SDL build on
// one CPU, so colours compare per channel within a small tolerance.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

inline std::string Hex(std::uint32_t argb) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", argb);
    return text;
}

inline int Channel(std::uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

// Each channel of `got` within `tolerance` of `expected`; alpha too unless `rgbOnly`.
inline ::testing::AssertionResult ColorNear(std::uint32_t got, std::uint32_t expected,
                                            int tolerance = 2, bool rgbOnly = false) {
    for (int shift = 0; shift <= (rgbOnly ? 16 : 24); shift += 8) {
        if (std::abs(Channel(got, shift) - Channel(expected, shift)) > tolerance) {
            return ::testing::AssertionFailure()
                   << "expected " << Hex(expected) << ", got " << Hex(got);
        }
    }
    return ::testing::AssertionSuccess();
}
