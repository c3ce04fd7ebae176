#pragma once
// Where the text being used came from. A reader that hands a line of a data file on (a
// number to convert, a file name to open) marks the file and line while it does, so a
// message about that text can name them: a line shifted by a missing one shows up as
// "File ...\0 not found", which tells an author nothing without the line that held "0".

#include <string>

namespace kiv {

// A line of a data file, as a script keeps each of its lines' origin: a line spliced in from
// a subscript comes from that file, not the script's own.
struct LineOrigin {
    std::string file;
    int line = 0;
};

class SourceLine {
public:
    // `file` as the program opened it; the program folder is left out in messages.
    SourceLine(std::string file, int line);
    // A line being carried out rather than read: `by` names who runs it ("door1 in state
    // open"), since one script file may serve many objects.
    SourceLine(const LineOrigin& origin, std::string by);
    ~SourceLine();
    SourceLine(const SourceLine&) = delete;
    SourceLine& operator=(const SourceLine&) = delete;

    // Moves the innermost mark to another line of its file (the next field of a record);
    // nothing when no mark is set.
    static void MoveTo(int line);
};

// "\Info\...\doordata.txt line 3" for the innermost mark, followed by " (run by ...)" for a
// line being carried out; "" when there is none.
std::string CurrentSourceLine();

}  // namespace kiv
