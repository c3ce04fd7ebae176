/*
 * Checks the SF_ string helpers and SplitWords through tables of cases. Each case names its
 * function, so a failure prints a call such as SF_count('aaa', 'aa'). The helpers mix two kinds of
 * matching. Finding positions, cutting and replacing match the needle ignoring case. SF_count, the
 * repeat test of SF_removeAll and SplitWords compare exactly. Positions count from 1 with 0 for
 * not found, and an empty needle finds nothing and changes nothing.
 */
#include "util/StringFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using SearchFn = int (*)(std::string_view, std::string_view);
using TextFn = std::string (*)(std::string_view, std::string_view);
using ReplaceFn = std::string (*)(std::string_view, std::string_view, std::string_view);

// A position or count check: fn applied to haystack and needle should return expected.
struct SearchCase {
    const char* name;
    SearchFn fn;
    std::string_view haystack, needle;
    int expected;
};

// A check whose result is text, used for the cutting, splitting and removing helpers.
struct TextCase {
    const char* name;
    TextFn fn;
    std::string_view haystack, needle;
    std::string_view expected;
};

// A check for the replacing helpers, which also take newNeedle, the text put in place of a match.
struct ReplaceCase {
    const char* name;
    ReplaceFn fn;
    std::string_view haystack, needle, newNeedle;
    std::string_view expected;
};

// Formats the call as name('a', 'b') for the scoped trace and the failure message.
std::string Call(const char* name, std::string_view a, std::string_view b) {
    return std::string(name) + "('" + std::string(a) + "', '" + std::string(b) + "')";
}

}  // namespace

TEST(StringFunctions, PositionsAndCountsMixExactAndIgnoringCase) {
    // In 'aaa', 'aa' starts at 1 and at 2, so SF_count gives 2 and SF_InstrRev gives 2.
    // SF_InstrRev finds the last backslash of a\b\c at 4 and aB in xAbyaB at 5.
    const SearchCase cases[] = {
        {"SF_count", SF_count, "aaa", "aa", 2},  // overlapping occurrences count
        {"SF_count", SF_count, "abab", "ab", 2},
        {"SF_count", SF_count, "ABC", "b", 0},  // present ignoring case, counted exactly
        {"SF_count", SF_count, "aBab", "ab", 1},
        {"SF_count", SF_count, "abc", "", 0},
        {"SF_count", SF_count, "", "a", 0},
        {"SF_count", SF_count, "a", "aa", 0},
        {"SF_InstrRev", SF_InstrRev, "a\\b\\c", "\\", 4},
        {"SF_InstrRev", SF_InstrRev, "", "x", 0},
        {"SF_InstrRev", SF_InstrRev, "abc", "", 0},
        {"SF_InstrRev", SF_InstrRev, "abc", "x", 0},
        {"SF_InstrRev", SF_InstrRev, "abc", "abcd", 0},
        {"SF_InstrRev", SF_InstrRev, "ABC", "abc", 1},
        {"SF_InstrRev", SF_InstrRev, "aaa", "aa", 2},  // the later overlapping start wins
        {"SF_InstrRev", SF_InstrRev, "xAbyaB", "AB", 5},
        {"SF_InstrRev", SF_InstrRev, "abc", "A", 1},
    };
    for (const auto& c : cases) {
        const std::string call = Call(c.name, c.haystack, c.needle);
        SCOPED_TRACE(call);
        EXPECT_EQ(c.fn(c.haystack, c.needle), c.expected) << call << " should give " << c.expected;
    }
}

TEST(StringFunctions, CuttingAndSplittingAtAnOccurrence) {
    // SF_remove cuts the first match and SF_removeRev the last, so abcABC without its last bc is
    // abcA. SF_splitLeft keeps the text before the first match and SF_splitRight the text after
    // it. With no match both return the whole text. A match at the edge gives empty text.
    const TextCase cases[] = {
        {"SF_remove", SF_remove, "Hello World", "o", "Hell World"},
        {"SF_remove", SF_remove, "Hello World", "O", "Hell World"},
        {"SF_remove", SF_remove, "abc", "x", "abc"},
        {"SF_remove", SF_remove, "abc", "", "abc"},
        {"SF_remove", SF_remove, "abc", "ABC", ""},
        {"SF_removeRev", SF_removeRev, "Hello World", "o", "Hello Wrld"},
        {"SF_removeRev", SF_removeRev, "abcABC", "bc", "abcA"},
        {"SF_removeRev", SF_removeRev, "aaa", "aa", "a"},
        {"SF_removeRev", SF_removeRev, "abc", "x", "abc"},
        {"SF_removeRev", SF_removeRev, "abc", "", "abc"},
        {"SF_splitLeft", SF_splitLeft, "a\\b\\c", "\\", "a"},
        {"SF_splitLeft", SF_splitLeft, "a\\b\\c", "x", "a\\b\\c"},
        {"SF_splitLeft", SF_splitLeft, "abc", "A", ""},
        {"SF_splitLeft", SF_splitLeft, "abc", "", "abc"},
        {"SF_splitRight", SF_splitRight, "a\\b\\c", "\\", "b\\c"},
        {"SF_splitRight", SF_splitRight, "a\\b\\c", "x", "a\\b\\c"},
        {"SF_splitRight", SF_splitRight, "abc", "C", ""},  // needle at the end: empty
        {"SF_splitRight", SF_splitRight, "abc", "", "abc"},
    };
    for (const auto& c : cases) {
        const std::string call = Call(c.name, c.haystack, c.needle);
        SCOPED_TRACE(call);
        EXPECT_EQ(c.fn(c.haystack, c.needle), c.expected)
            << call << " should give '" << c.expected << "'";
    }
}

TEST(StringFunctions, RemovingEveryOccurrenceFollowsThePassRules) {
    // aabb: one pass cuts the ab at 2 and resumes after the cut, so the rejoined ab stays.
    // SF_removeAll still finds an exact ab there and runs again, ending empty. ABC keeps its B
    // because no exact b is there before the first pass. In AbBc the exact b starts a pass that
    // also removes B.
    const TextCase cases[] = {
        // One pass resumes where the cut was, so text joined by a cut is left alone.
        {"SF_removeAllOnce", SF_removeAllOnce, "abab", "ab", ""},
        {"SF_removeAllOnce", SF_removeAllOnce, "aabb", "ab", "ab"},
        {"SF_removeAllOnce", SF_removeAllOnce, "xAbyaB", "ab", "xy"},
        {"SF_removeAllOnce", SF_removeAllOnce, "abc", "", "abc"},
        {"SF_removeAllOnce", SF_removeAllOnce, "abc", "x", "abc"},
        // Passes repeat only while the needle is there with its exact case.
        {"SF_removeAll", SF_removeAll, "ABC", "b", "ABC"},
        {"SF_removeAll", SF_removeAll, "AbBc", "b", "Ac"},
        {"SF_removeAll", SF_removeAll, "aabb", "ab", ""},
        {"SF_removeAll", SF_removeAll, "AabB", "ab", "AB"},
        {"SF_removeAll", SF_removeAll, "abc", "", "abc"},
    };
    for (const auto& c : cases) {
        const std::string call = Call(c.name, c.haystack, c.needle);
        SCOPED_TRACE(call);
        EXPECT_EQ(c.fn(c.haystack, c.needle), c.expected)
            << call << " should give '" << c.expected << "'";
    }
}

TEST(StringFunctions, ReplacingMatchesIgnoringCaseAndInsertsUnchanged) {
    // bba with BA→ab takes two passes, bab and then abb. Eight dashes halve on each pass: 8, 4, 2,
    // 1. SF_replaceAllOnce resumes after the inserted text, so x--y---z becomes x-y--z in one
    // pass.
    const ReplaceCase cases[] = {
        {"SF_replace", SF_replace, "CurrentTool", "tool", "Cursor", "CurrentCursor"},
        {"SF_replace", SF_replace, "abc", "A", "a", "abc"},  // same ignoring case: no change
        {"SF_replace", SF_replace, "abab", "AB", "x", "xab"},
        {"SF_replace", SF_replace, "abc", "b", "", "ac"},
        {"SF_replace", SF_replace, "abc", "x", "y", "abc"},
        {"SF_replace", SF_replace, "abc", "", "x", "abc"},
        {"SF_replaceRev", SF_replaceRev, "abab", "AB", "x", "abx"},
        {"SF_replaceRev", SF_replaceRev, "a\\b\\c", "\\", "/", "a\\b/c"},
        {"SF_replaceRev", SF_replaceRev, "abc", "A", "a", "abc"},
        {"SF_replaceRev", SF_replaceRev, "abc", "", "x", "abc"},
        {"SF_replaceAllOnce", SF_replaceAllOnce, "aaa", "a", "aa", "aaaaaa"},
        {"SF_replaceAllOnce", SF_replaceAllOnce, "x--y---z", "--", "-", "x-y--z"},
        {"SF_replaceAllOnce", SF_replaceAllOnce, "aXbxc", "x", "-", "a-b-c"},
        {"SF_replaceAllOnce", SF_replaceAllOnce, "abc", "B", "b", "abc"},
        {"SF_replaceAllOnce", SF_replaceAllOnce, "abc", "", "x", "abc"},
        // newNeedle holds the needle: exactly one pass.
        {"SF_replaceAll", SF_replaceAll, "aaa", "a", "aa", "aaaaaa"},
        {"SF_replaceAll", SF_replaceAll, "ab", "a", "XA", "XAb"},  // holds it ignoring case
        {"SF_replaceAll", SF_replaceAll, "aBc", "b", "B", "aBc"},
        // Otherwise passes repeat until the needle is gone.
        {"SF_replaceAll", SF_replaceAll, "x--y---z", "--", "-", "x-y-z"},
        {"SF_replaceAll", SF_replaceAll, "--------", "--", "-", "-"},
        {"SF_replaceAll", SF_replaceAll, "bba", "BA", "ab", "abb"},
        {"SF_replaceAll", SF_replaceAll, "abc", "", "x", "abc"},
    };
    for (const auto& c : cases) {
        const std::string call = std::string(c.name) + "('" + std::string(c.haystack) + "', '" +
                                 std::string(c.needle) + "', '" + std::string(c.newNeedle) + "')";
        SCOPED_TRACE(call);
        EXPECT_EQ(c.fn(c.haystack, c.needle, c.newNeedle), c.expected)
            << call << " should give '" << c.expected << "'";
    }
}

TEST(StringFunctions, ReplaceAllEndsEvenWhenTheRuleFeedsItself) {
    // Each 'b' moving past the 'a's doubles them: about two thousand passes, all needed.
    const std::string moved = SF_replaceAll(std::string(12, 'b') + "a", "ba", "aab");
    EXPECT_EQ(moved, std::string(4096, 'a') + std::string(12, 'b'))
        << "expected 4096 'a' then 12 'b', got " << moved.size() << " characters";

    // Every pass turns 'ab' into 'bbaa' and leaves a fresh 'ab' behind, so the rule alone
    // never ends; the call must still return.
    const std::string runaway = SF_replaceAll("aab", "ab", "bbaa");
    // Only growth and a remaining ab are checked; the length reached depends on the pass limit.
    EXPECT_GT(runaway.size(), 3u) << "passes should have run, got '" << runaway.substr(0, 40)
                                  << "...'";
    EXPECT_NE(runaway.find("ab"), std::string::npos)
        << "expected the pass limit, not the rule, to end the loop";
}

TEST(StringFunctions, SpacesAndWords) {
    struct UnSpaceCase {
        std::string_view text, unspaced;
        int words;
    };
    // SF_unSpace trims spaces at both ends and squeezes each run of spaces to one. Only ' ' counts
    // as a space, so " a \t b " holds three words: a, the tab, and b.
    const UnSpaceCase spaced[] = {
        {"  a   b  ", "a b", 2},   {"", "", 0},           {"   ", "", 0},
        {"one", "one", 1},         {"a     b", "a b", 2}, {"a\tb", "a\tb", 1},  // tab is no space
        {" a \t b ", "a \t b", 3},
    };
    for (const auto& c : spaced) {
        SCOPED_TRACE("text '" + std::string(c.text) + "'");
        EXPECT_EQ(SF_unSpace(c.text), c.unspaced)
            << "SF_unSpace should give '" << c.unspaced << "'";
        EXPECT_EQ(SF_countWords(c.text), c.words) << "SF_countWords should give " << c.words;
    }

    struct WordCase {
        std::string_view text;
        int n;
        std::string_view word;
    };
    // Words are counted from 1 and extra spaces are skipped. An n that is 0, negative or past the
    // last word gives empty text.
    const WordCase words[] = {
        {"one two three", 2, "two"},
        {"one two three", 0, ""},
        {"one two three", 4, ""},
        {"one two three", -1, ""},
        {"one two three", 1, "one"},
        {"one two three", 3, "three"},
        {"  one   two ", 2, "two"},
        {"solo", 1, "solo"},
        {"solo", 2, ""},
        {"", 1, ""},
        {"a\tb c", 1, "a\tb"},
    };
    for (const auto& c : words) {
        SCOPED_TRACE("SF_getWord('" + std::string(c.text) + "', " + std::to_string(c.n) + ")");
        EXPECT_EQ(SF_getWord(c.text, c.n), c.word) << "expected '" << c.word << "'";
    }
}

TEST(StringFunctions, IsNothingOnlyForEmptyText) {
    EXPECT_TRUE(SF_isNothing(""));
    EXPECT_FALSE(SF_isNothing(" ")) << "a space is something";
}

TEST(StringFunctions, SplitWordsDropsEmptyFieldsAtExactDelimiters) {
    using Words = std::vector<std::string>;
    struct SplitCase {
        std::string_view text, delimiter;
        Words expected;
    };
    // Empty fields are dropped, so doubled, leading and trailing delimiters add no empty words and
    // ___ gives none. The two-character delimiter splits only at a full ::, so b:c stays whole.
    const SplitCase cases[] = {
        {"toobj__door_open_", "_", {"toobj", "door", "open"}},
        {"toobj_doctor_runstate_helpelevator",
         "_",
         {"toobj", "doctor", "runstate", "helpelevator"}},
        {"  a  b ", " ", {"a", "b"}},
        {"___", "_", {}},
        {"", "_", {}},
        {"a\\b\\c", "\\", {"a", "b", "c"}},
        {"aXbxc", "x", {"aXb", "c"}},  // the delimiter matches exactly
        {"no delimiter", "_", {"no delimiter"}},
        {"a::b:c", "::", {"a", "b:c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("SplitWords('" + std::string(c.text) + "', '" + std::string(c.delimiter) +
                     "')");
        EXPECT_EQ(SplitWords(c.text, c.delimiter), c.expected);
    }
}
