#pragma once
// The text library every data reader and message handler takes lines apart with.
// Positions count from 1; 0 means "not found". Some rules compare ignoring ASCII letter
// case and some exactly, as each function says; those mixes are deliberate, since data
// files and messages are understood through them. Only the space (code 32) is a space.

#include <string>
#include <string_view>
#include <vector>

// Occurrences of `needle`, counted exactly and overlapping ('aaa','aa' -> 2); 0 when the
// needle is empty or does not occur ignoring case ('ABC','b' -> 0).
int SF_count(std::string_view haystack, std::string_view needle);
// Words of SF_unSpace(text): 0 for empty, else 1 + its spaces.
int SF_countWords(std::string_view text);
// The n-th space-separated word (n from 1); "" when n is out of range.
std::string SF_getWord(std::string_view text, int n);
// Position of the last occurrence ignoring case; 1 when haystack equals needle ignoring
// case; 0 when the needle is empty or absent.
int SF_InstrRev(std::string_view haystack, std::string_view needle);
// True exactly when the text is empty.
bool SF_isNothing(std::string_view text);
// The first occurrence (ignoring case) cut out; the haystack unchanged when absent.
std::string SF_remove(std::string_view haystack, std::string_view needle);
// The last occurrence (ignoring case) cut out.
std::string SF_removeRev(std::string_view haystack, std::string_view needle);
// One left-to-right pass removing occurrences ignoring case ('abab','ab' -> '').
std::string SF_removeAllOnce(std::string_view haystack, std::string_view needle);
// Passes of SF_removeAllOnce while the text holds the needle with its exact case.
std::string SF_removeAll(std::string_view haystack, std::string_view needle);
// The first occurrence (ignoring case) replaced; never when newNeedle equals the needle
// ignoring case.
std::string SF_replace(std::string_view haystack, std::string_view needle,
                       std::string_view newNeedle);
// The last occurrence (ignoring case) replaced, under the same conditions.
std::string SF_replaceRev(std::string_view haystack, std::string_view needle,
                          std::string_view newNeedle);
// One left-to-right pass of replacements; the search resumes after each inserted text.
std::string SF_replaceAllOnce(std::string_view haystack, std::string_view needle,
                              std::string_view newNeedle);
// Passes of SF_replaceAllOnce while the needle occurs; one pass when newNeedle contains it.
std::string SF_replaceAll(std::string_view haystack, std::string_view needle,
                          std::string_view newNeedle);
// Text before the first occurrence (ignoring case); the whole haystack when absent.
std::string SF_splitLeft(std::string_view haystack, std::string_view needle);
// Text after the first occurrence (ignoring case); the whole haystack when absent.
std::string SF_splitRight(std::string_view haystack, std::string_view needle);
// Leading and trailing spaces removed, inner runs of spaces reduced to one.
std::string SF_unSpace(std::string_view text);

// Fields between exact occurrences of the delimiter, empty fields dropped, indexed from 0
// ('toobj__door_open_', '_' -> toobj, door, open).
std::vector<std::string> SplitWords(std::string_view text, std::string_view delimiter);
