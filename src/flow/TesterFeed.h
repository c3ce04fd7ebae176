#pragma once
// Feeds a headless run its tester actions while it runs ("--tester feed FILE", "-" for the
// standard input), so a recorder can look at a frame, choose the next action and go on in
// the same run instead of replaying everything so far for each look. The input is read a
// line at a time, as it comes: tester blocks as in a play file ("B", type, action, ticks
// since the previous action, x, y, "E"), and
//     shot N FILE
// which runs the game to frame N (counted as --frames counts), writes that frame to FILE as
// --screenshot does, and answers "shot N" on the output. The end of the input ends the feed;
// the queued actions play out as from a file.

#include <functional>
#include <iosfwd>
#include <string>

class IntelliTesterObj;

class TesterFeed {
public:
    // `screenshot` writes the current frame to a file; false when it cannot.
    TesterFeed(std::istream& in, std::ostream& out,
               std::function<bool(const std::string&)> screenshot);

    // Called before each frame, `frame` frames into the run: takes a requested shot of it,
    // then reads on to the next request, handing actions to `tester`. False (with Error()
    // set) for a line it cannot use, a request for a frame already gone, or an action whose
    // moment has passed.
    bool BeforeFrame(long frame, IntelliTesterObj* tester);
    // A request still waiting when the run ends: it is told as an error.
    bool Waiting() const { return m_shotFrame >= 0; }
    long WaitingFrame() const { return m_shotFrame; }
    const std::string& Error() const { return m_error; }

private:
    bool ReadToNextShot(IntelliTesterObj* tester);
    bool Fail(const std::string& error);

    std::istream& m_in;
    std::ostream& m_out;
    std::function<bool(const std::string&)> m_screenshot;
    long m_shotFrame = -1;  // the requested frame; -1 while none is
    std::string m_shotFile;
    bool m_started = false;
    bool m_ended = false;
    std::string m_error;
};
