#include "util/StringFunctions.h"

#include <cstddef>
#include <string>

#include "util/TestingObject.h"
#include "util/TextCompare.h"

namespace {

constexpr std::size_t kNpos = std::string_view::npos;

// A replacement rule can feed itself forever ('aab' with 'ab' -> 'bbaa' grows by two
// characters a pass and always holds the needle), so repeated passes stop here. Rules
// that do end can still need many passes ('bbbbbbbbbbbba' with 'ba' -> 'aab' needs about
// two thousand), hence the generous figure. A rule whose text multiplies would run out of
// memory long before that, so the length is bounded too; data lines are far shorter.
constexpr int kMaxReplacePasses = 4096;
constexpr std::size_t kMaxReplaceLength = std::size_t{1} << 20;

// Index of the last occurrence ignoring case, npos when absent. Scanning starting points
// from the end gives the last start, so overlapping occurrences resolve to the later one.
std::size_t FindLastNoCase(std::string_view haystack, std::string_view needle) {
    if (needle.empty() || needle.size() > haystack.size()) return kNpos;
    for (std::size_t i = haystack.size() - needle.size() + 1; i-- > 0;) {
        if (kiv::EqualsNoCase(haystack.substr(i, needle.size()), needle)) return i;
    }
    return kNpos;
}

std::string Splice(std::string_view haystack, std::size_t at, std::size_t cut,
                   std::string_view insert) {
    std::string out;
    out.reserve(haystack.size() - cut + insert.size());
    out.append(haystack.substr(0, at));
    out.append(insert);
    out.append(haystack.substr(at + cut));
    return out;
}

// One left-to-right pass replacing each occurrence (ignoring case) by `insert`. Both pass
// rules resume the search where the original text is untouched (at the cut point, or after
// the inserted text), so copying what lies between occurrences gives the same result as
// editing in place; an occurrence formed across a join is never matched in the same pass.
std::string ReplaceEachOccurrence(std::string_view haystack, std::string_view needle,
                                  std::string_view insert) {
    std::string out;
    out.reserve(haystack.size());
    std::size_t p = 0;
    for (std::size_t q; (q = kiv::FindNoCase(haystack, needle, p)) != kNpos;
         p = q + needle.size()) {
        out.append(haystack.substr(p, q - p));
        out.append(insert);
    }
    out.append(haystack.substr(p));
    return out;
}

bool ContainsExact(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != kNpos;
}

}  // namespace

int SF_count(std::string_view haystack, std::string_view needle) {
    // The presence test ignores case but the counting does not: 'ABC','b' gives 0.
    if (SF_isNothing(needle) || !kiv::ContainsNoCase(haystack, needle)) return 0;
    int count = 0;
    for (std::size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
        if (haystack.compare(i, needle.size(), needle) == 0) ++count;
    }
    return count;
}

int SF_countWords(std::string_view text) {
    const std::string t = SF_unSpace(text);
    if (t.empty()) return 0;
    int spaces = 0;
    for (char c : t) {
        if (c == ' ') ++spaces;
    }
    return 1 + spaces;
}

std::string SF_getWord(std::string_view text, int n) {
    std::string t = SF_unSpace(text);
    if (t.empty()) return t;
    if (n <= 0) return "";
    const int words = SF_countWords(t);
    if (words < n) return "";
    if (words > 1) {
        // After SF_unSpace words are separated by single spaces, so dropping n - 1 leading
        // words and then everything from the next space leaves the n-th word.
        for (int i = 1; i < n; ++i) t.erase(0, t.find(' ') + 1);
        const std::size_t space = t.find(' ');
        if (space != std::string::npos) t.erase(space);
    }
    return t;
}

int SF_InstrRev(std::string_view haystack, std::string_view needle) {
    if (SF_isNothing(needle) || !kiv::ContainsNoCase(haystack, needle)) return 0;
    if (kiv::EqualsNoCase(haystack, needle)) return 1;
    return static_cast<int>(FindLastNoCase(haystack, needle)) + 1;
}

bool SF_isNothing(std::string_view text) { return text.empty(); }

std::string SF_remove(std::string_view haystack, std::string_view needle) {
    if (SF_isNothing(needle) || !kiv::ContainsNoCase(haystack, needle)) {
        return std::string(haystack);
    }
    return SF_splitLeft(haystack, needle) + SF_splitRight(haystack, needle);
}

std::string SF_removeRev(std::string_view haystack, std::string_view needle) {
    if (SF_isNothing(needle)) return std::string(haystack);
    const int p = SF_InstrRev(haystack, needle);
    if (p <= 0) return std::string(haystack);
    return Splice(haystack, static_cast<std::size_t>(p - 1), needle.size(), "");
}

std::string SF_removeAllOnce(std::string_view haystack, std::string_view needle) {
    if (SF_isNothing(needle)) return std::string(haystack);
    return ReplaceEachOccurrence(haystack, needle, "");
}

std::string SF_removeAll(std::string_view haystack, std::string_view needle) {
    std::string t(haystack);
    if (SF_isNothing(needle)) return t;
    // Each pass removes at least the exact occurrence that started it, so the text
    // shrinks and the loop ends.
    while (ContainsExact(t, needle)) t = SF_removeAllOnce(t, needle);
    return t;
}

std::string SF_replace(std::string_view haystack, std::string_view needle,
                       std::string_view newNeedle) {
    if (SF_isNothing(needle) || kiv::EqualsNoCase(newNeedle, needle)) {
        return std::string(haystack);
    }
    const std::size_t q = kiv::FindNoCase(haystack, needle);
    if (q == kNpos) return std::string(haystack);
    return Splice(haystack, q, needle.size(), newNeedle);
}

std::string SF_replaceRev(std::string_view haystack, std::string_view needle,
                          std::string_view newNeedle) {
    if (SF_isNothing(needle) || kiv::EqualsNoCase(newNeedle, needle)) {
        return std::string(haystack);
    }
    const int p = SF_InstrRev(haystack, needle);
    if (p <= 0) return std::string(haystack);
    return Splice(haystack, static_cast<std::size_t>(p - 1), needle.size(), newNeedle);
}

std::string SF_replaceAllOnce(std::string_view haystack, std::string_view needle,
                              std::string_view newNeedle) {
    if (SF_isNothing(needle) || kiv::EqualsNoCase(newNeedle, needle)) {
        return std::string(haystack);
    }
    return ReplaceEachOccurrence(haystack, needle, newNeedle);
}

std::string SF_replaceAll(std::string_view haystack, std::string_view needle,
                          std::string_view newNeedle) {
    if (SF_isNothing(needle)) return std::string(haystack);
    // A newNeedle holding the needle would bring it back on every pass.
    if (kiv::ContainsNoCase(newNeedle, needle)) {
        return SF_replaceAllOnce(haystack, needle, newNeedle);
    }
    std::string t(haystack);
    for (int pass = 0; kiv::ContainsNoCase(t, needle); ++pass) {
        if (pass == kMaxReplacePasses || t.size() > kMaxReplaceLength) {
            LogEvent("Replacing '" + std::string(needle) + "' by '" + std::string(newNeedle) +
                         "' never ends; stopped after " + std::to_string(pass) + " passes",
                     10, "General");
            break;
        }
        t = SF_replaceAllOnce(t, needle, newNeedle);
    }
    return t;
}

std::string SF_splitLeft(std::string_view haystack, std::string_view needle) {
    const std::size_t q = SF_isNothing(needle) ? kNpos : kiv::FindNoCase(haystack, needle);
    if (q == kNpos) return std::string(haystack);
    return std::string(haystack.substr(0, q));
}

std::string SF_splitRight(std::string_view haystack, std::string_view needle) {
    const std::size_t q = SF_isNothing(needle) ? kNpos : kiv::FindNoCase(haystack, needle);
    if (q == kNpos) return std::string(haystack);
    return std::string(haystack.substr(q + needle.size()));
}

std::string SF_unSpace(std::string_view text) {
    if (text.empty()) return std::string(text);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == kNpos) return "";
    const std::size_t last = text.find_last_not_of(' ');
    std::string t(text.substr(first, last - first + 1));
    // Each pass halves the runs of spaces; the loop ends because every pass shortens.
    while (ContainsExact(t, "  ")) t = SF_replaceAllOnce(t, "  ", " ");
    return t;
}

std::vector<std::string> SplitWords(std::string_view text, std::string_view delimiter) {
    std::vector<std::string> words;
    // An empty delimiter occurs nowhere, so the whole text is the one field.
    if (delimiter.empty()) {
        if (!text.empty()) words.emplace_back(text);
        return words;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(delimiter, start);
        if (end == kNpos) end = text.size();
        if (end > start) words.emplace_back(text.substr(start, end - start));
        start = end + delimiter.size();
    }
    return words;
}
