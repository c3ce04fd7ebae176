/*
 * Runs a feed of tester actions and screenshot requests alongside the game, reading its input only
 * as far as the next request. The first BeforeFrame call reads ahead to the first "shot" line,
 * handing every action block before it to the tester. When the run reaches that frame, the shot is
 * written and answered, and reading resumes up to the next request. m_shotFrame holds the pending
 * request (-1 for none), and m_ended stops reading once the input has run out.
 */
#include "flow/TesterFeed.h"

#include <istream>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

#include "flow/IntelliTester.h"

namespace {

// One line without its line end (CR LF or LF); false at the end of the input.
bool ReadLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    // Dropping a trailing CR lets CR LF input parse exactly like LF input.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace

TesterFeed::TesterFeed(std::istream& in, std::ostream& out,
                       std::function<bool(const std::string&)> screenshot)
    : m_in(in), m_out(out), m_screenshot(std::move(screenshot)) {}

bool TesterFeed::Fail(const std::string& error) {
    m_error = error;
    return false;
}

bool TesterFeed::BeforeFrame(long frame, IntelliTesterObj* tester) {
    if (!m_started) {
        m_started = true;
        // Nothing is read until the first frame, so the tester passed then receives the leading
        // actions.
        if (!ReadToNextShot(tester)) return false;
    }
    // This is a loop because the next request may name the same frame again; each one is taken in
    // turn.
    while (m_shotFrame == frame) {
        if (!m_screenshot(m_shotFile)) return Fail("cannot write the screenshot " + m_shotFile);
        m_out << "shot " << frame << std::endl;
        m_shotFrame = -1;
        if (!ReadToNextShot(tester)) return false;
    }
    // A request for a frame before the current one can no longer be met, so the feed fails.
    if (m_shotFrame >= 0 && m_shotFrame < frame) {
        return Fail("frame " + std::to_string(m_shotFrame) + " has gone by (now at frame " +
                    std::to_string(frame) + ")");
    }
    return true;
}

bool TesterFeed::ReadToNextShot(IntelliTesterObj* tester) {
    // Once the input has ended, later frames pass without reading, and EndFeed is not called
    // again.
    if (m_ended) return true;
    std::string line;
    while (ReadLine(m_in, line)) {
        if (line.empty()) continue;
        if (line == "B") {
            std::vector<std::string> block{line};
            while (block.size() < 7 && ReadLine(m_in, line)) block.push_back(line);
            std::size_t next = 0;
            UserActionObj action;
            if (block.back() != "E" || !action.Load(block, next)) {
                return Fail("an action block ends early or without E");
            }
            if (tester == nullptr) return Fail("no game is playing to take the actions");
            if (!tester->Feed(action)) {
                return Fail("the moment of the action " + action.m_strAction + " " +
                            std::to_string(action.m_nX) + " " + std::to_string(action.m_nY) +
                            " has gone by");
            }
            continue;
        }
        std::istringstream words(line);
        std::string word;
        long frame = -1;
        std::string file;
        // The file name is the rest of the line after the number and its spaces, so it may hold
        // spaces; a negative frame or an empty name fails.
        if (words >> word && word == "shot" && words >> frame >> std::ws &&
            std::getline(words, file) && frame >= 0 && !file.empty()) {
            m_shotFrame = frame;
            m_shotFile = file;
            return true;
        }
        return Fail("cannot read the line \"" + line + "\"");
    }
    m_ended = true;
    if (tester != nullptr) tester->EndFeed();
    return true;
}
