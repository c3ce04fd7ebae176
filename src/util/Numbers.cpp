/*
 * Turns data text into 16-bit whole numbers: ParseDecimal checks the text's shape by hand and only
 * then lets strtod convert it, and ReadNumber rounds, clamps and logs, naming the innermost marked
 * source line when there is one.
 */
#include "util/Numbers.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "util/SourceLine.h"
#include "util/TestingObject.h"

namespace kiv {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool ParseDecimal(std::string_view text, double& value) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    // Blanks are trimmed first, so the shape check below sees only sign, digits, point and
    // exponent.
    std::string_view t = text.substr(begin, end - begin);

    // Checked by hand so that hex, "inf", "nan" and locale forms strtod would take are
    // refused: data files hold plain decimals only.
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    // Digits on both sides of the point count together, so ".5" and "5." pass but "." or "-" alone
    // does not.
    std::size_t digits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < t.size() && IsDigit(t[i])) ++i, ++exponentDigits;
        // An exponent marker needs at least one digit: "1e" and "1e+" are refused.
        if (exponentDigits == 0) return false;
    }
    if (i != t.size()) return false;

    // strtod needs a null-terminated string, which a string_view need not be. A value too large
    // for a double comes back as infinity, which RoundHalfEven saturates and the range check
    // clamps.
    value = std::strtod(std::string(t).c_str(), nullptr);
    return true;
}

std::int16_t ReadNumber(std::string_view text, Rounding rounding) {
    double value = 0;
    const std::string where = CurrentSourceLine();
    if (!ParseDecimal(text, value)) {
        if (where.empty()) {
            LogEvent("Malformed number '" + std::string(text) + "' read as 0", 10, "General");
        } else {
            LogEvent("Warning: " + where + ": '" + std::string(text) +
                         "' is not a number, so it is read as 0; write a number there",
                     10, "General");
        }
        return 0;
    }
    // For Down the value is floored first, so RoundHalfEven only converts a whole number: "-0.5"
    // gives -1 here, but 0 under HalfEven.
    std::int64_t whole =
        rounding == Rounding::Down ? RoundHalfEven(std::floor(value)) : RoundHalfEven(value);
    constexpr std::int64_t kLow = std::numeric_limits<std::int16_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int16_t>::max();
    // The range is checked on the 64-bit value before narrowing: "40000" returns 32767 with a log
    // line.
    if (whole < kLow || whole > kHigh) {
        std::int64_t clamped = whole < kLow ? kLow : kHigh;
        LogEvent((where.empty() ? std::string() : "Warning: " + where + ": ") + "Number '" +
                     std::string(text) + "' is out of range, clamped to " + std::to_string(clamped),
                 10, "General");
        return static_cast<std::int16_t>(clamped);
    }
    return static_cast<std::int16_t>(whole);
}

}  // namespace kiv
