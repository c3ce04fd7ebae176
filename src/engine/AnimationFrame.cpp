/*
 * Turns one position-rule line of a frame file into a FrameRule. The text's form is chosen by
 * which separator or word it contains, tested in a fixed order: backslash, slash, then "+". Number
 * parts are read through the file reader, which logs malformed ones against the line.
 */
#include "engine/AnimationFrame.h"

#include "engine/ObjectFileContext.h"
#include "util/StringFunctions.h"
#include "util/TextCompare.h"

namespace {

// The position part of a rule with a frame-set size.
std::int32_t PositionPart(std::string_view text, const ObjectFileReader& file, int line) {
    return kiv::ContainsNoCase(text, "stable") ? -1 : file.Number(text, line);
}

}  // namespace

FrameRule ReadFrameRule(std::string_view text, const ObjectFileReader& file, int line) {
    FrameRule rule;
    for (std::string_view separator : {"\\", "/"}) {
        if (kiv::ContainsNoCase(text, separator)) {
            rule.screen = PositionPart(SF_splitLeft(text, separator), file, line);
            rule.frameSetSize = file.Number(SF_splitRight(text, separator), line);
            return rule;
        }
    }
    // Without "+", any text containing "stable" (in any case) keeps the position, -1.
    if (!kiv::ContainsNoCase(text, "+")) {
        rule.screen = kiv::ContainsNoCase(text, "stable") ? -1 : file.Number(text, line);
        return rule;
    }
    std::string first = SF_splitLeft(text, "+");
    std::int32_t second = file.Number(SF_splitRight(text, "+"), line);
    if (!kiv::ContainsNoCase(first, "stable")) {
        // For example, "10+5" gives an absolute position of 15.
        rule.screen = file.Number(first, line) + second;
    } else {
        // "stable+N" moves N pixels a step; N = 0 would be the absolute position 0 instead.
        rule.screen = -second;
        // The rule is only flagged here; the frame-file reader decides what to refuse.
        rule.stablePlusZero = second == 0;
    }
    return rule;
}
