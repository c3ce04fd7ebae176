/*
 * Keeps a per-thread stack of marks: each SourceLine pushes one when built and pops one when
 * destroyed, so marks nest like scopes, and MoveTo and CurrentSourceLine only touch the innermost.
 */
#include "util/SourceLine.h"

#include <utility>
#include <vector>

#include "core/Globals.h"
#include "util/StringFunctions.h"

namespace kiv {

namespace {

struct Mark {
    std::string file;
    int line = 0;
    std::string by;
};

// Loading runs on the game's thread; a sound decoded elsewhere never sets a mark.
thread_local std::vector<Mark> t_marks;

}  // namespace

SourceLine::SourceLine(std::string file, int line) {
    t_marks.push_back(Mark{std::move(file), line, {}});
}

SourceLine::SourceLine(const LineOrigin& origin, std::string by) {
    t_marks.push_back(Mark{origin.file, origin.line, std::move(by)});
}

// Pops the top mark, which is this object's own only because marks nest.
SourceLine::~SourceLine() { t_marks.pop_back(); }

void SourceLine::MoveTo(int line) {
    if (!t_marks.empty()) t_marks.back().line = line;
}

std::string CurrentSourceLine() {
    if (t_marks.empty()) return "";
    const Mark& mark = t_marks.back();
    return SF_remove(mark.file, g_strAppPath) + " line " + std::to_string(mark.line) +
           (mark.by.empty() ? std::string() : " (run by " + mark.by + ")");
}

}  // namespace kiv
