#pragma once
// Whole numbers from data text. Every number a data file holds goes through ReadNumber, so
// rounding, range and malformed text are handled the same way everywhere.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace kiv {

// The value within the 16-bit range: a sum that keeps growing stops at the edge instead of
// wrapping round to the other end.
inline std::int16_t Saturate16(std::int64_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Out-of-range values saturate; NaN gives 0. Inline so that code needing nothing else of
// util (the collision geometry) can round the same way without linking the rest.
inline std::int64_t RoundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMax = 9.2e18;  // inside int64 with room for the rounding step
    if (value >= kMax) return std::numeric_limits<std::int64_t>::max();
    if (value <= -kMax) return std::numeric_limits<std::int64_t>::min();
    double whole = std::floor(value);
    double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return static_cast<std::int64_t>(whole);
}

// Parses a decimal number: optional blanks, sign, digits with an optional fraction and
// exponent, optional blanks. False (value untouched) for anything else.
bool ParseDecimal(std::string_view text, double& value);

enum class Rounding {
    Down,      // toward minus infinity: the object header's numbers ("-0.5" -> -1)
    HalfEven,  // to nearest, halves to even: every other data number
};

// The number in `text` as a 16-bit integer. Malformed text gives 0 and a line in the event
// log; a value outside -32768 … 32767 is clamped with a line in the event log.
std::int16_t ReadNumber(std::string_view text, Rounding rounding = Rounding::HalfEven);

}  // namespace kiv
