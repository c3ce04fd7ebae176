/*
 * Records mouse input as timed actions in a tester file, plays such a file back, or plays actions
 * fed to it one by one, all as messages to the parent's HandleMessage. A single timer calls Update
 * on every tick. `m_nTesterMode` says what a tick does: 1 counts ticks between recorded actions, 2
 * counts down the front action and sends it, and 0 does nothing. The switch set by SetTesterSwitch
 * picks the mode that RunTester starts, and StopTesting ends any mode and unregisters the global
 * tester.
 */
#include "flow/IntelliTester.h"

#include <algorithm>
#include <limits>

#include "core/Globals.h"
#include "engine/IGameObject.h"
#include "platform/MessageBox.h"
#include "platform/PlainFiles.h"
#include "platform/Timers.h"
#include "util/DataFiles.h"
#include "util/Numbers.h"
#include "util/SourceLine.h"
#include "util/StringFunctions.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

using kiv::EqualsNoCase;

namespace {

TesterMode g_testerMode = TesterMode::Off;
std::string g_testerFile;

// Matching ignores case, so any spelling of the two mouse words is written as "mc"/"mm"; other
// words pass through unchanged.
std::string Abbreviate(const std::string& word) {
    if (EqualsNoCase(word, "mouseclick")) return "mc";
    if (EqualsNoCase(word, "mousemove")) return "mm";
    return word;
}

std::string Expand(const std::string& word) {
    if (EqualsNoCase(word, "mc")) return "mouseclick";
    if (EqualsNoCase(word, "mm")) return "mousemove";
    return word;
}

// The tick timer's callback: updates the registered tester, kept alive while it runs.
void TesterTimerProc(kiv::TimerId) {
    if (std::shared_ptr<IntelliTesterObj> tester = g_ptrIntelliTester) tester->Update();
}

}  // namespace

void SetTesterSwitch(TesterMode mode, std::string file) {
    g_testerMode = mode;
    g_testerFile = std::move(file);
}
TesterMode TesterSwitchMode() { return g_testerMode; }
const std::string& TesterSwitchFile() { return g_testerFile; }

// An action is saved as seven lines: "B", type, action, ticks to wait, x, y, "E". For example,
// "mouseclick_120_45" after 30 ticks becomes B, mc, mc, 30, 120, 45, E.
std::string UserActionObj::Save() const {
    return "B\r\n" + Abbreviate(m_strType) + "\r\n" + Abbreviate(m_strAction) + "\r\n" +
           std::to_string(m_nCounter) + "\r\n" + std::to_string(m_nX) + "\r\n" +
           std::to_string(m_nY) + "\r\nE\r\n";
}

// Reads the seven-line block at `next` and moves `next` past it. The "B" and "E" lines are skipped
// without being read, and false is returned when fewer than seven lines remain.
bool UserActionObj::Load(const std::vector<std::string>& lines, std::size_t& next) {
    if (next + 7 > lines.size()) return false;
    m_strType = Expand(lines[next + 1]);
    m_strAction = Expand(lines[next + 2]);
    // Lines counted from 1 for the reader's mark on the file.
    kiv::SourceLine::MoveTo(static_cast<int>(next) + 4);
    m_nCounter = kiv::ReadNumber(lines[next + 3]);
    kiv::SourceLine::MoveTo(static_cast<int>(next) + 5);
    m_nX = kiv::ReadNumber(lines[next + 4]);
    kiv::SourceLine::MoveTo(static_cast<int>(next) + 6);
    m_nY = kiv::ReadNumber(lines[next + 5]);
    next += 7;
    return true;
}

IntelliTesterObj::~IntelliTesterObj() {
    if (m_nTesterTimerID != 0) kiv::CurrentTimers().KillTimer(m_nTesterTimerID);
}

void IntelliTesterObj::Initialize(std::int16_t interval, IMessageTarget* parent,
                                  std::int32_t options) {
    m_nInterval = interval;
    m_ptrParent = parent;
    // Bit 0 of `options` makes playback start again from the file when it runs out.
    m_bLoop = (options & 1) != 0;
}

void IntelliTesterObj::RunTester() {
    switch (TesterSwitchMode()) {
        case TesterMode::Record:
            Record(TesterSwitchFile());
            break;
        case TesterMode::Play:
            Play(TesterSwitchFile());
            break;
        case TesterMode::Feed:
            StartFeed();
            break;
        case TesterMode::Off:
            break;
    }
}

void IntelliTesterObj::StartTimer() {
    if (m_nTesterTimerID != 0) kiv::CurrentTimers().KillTimer(m_nTesterTimerID);
    // Any running tick timer is replaced, and an interval of zero or less becomes 1 ms.
    m_nTesterTimerID = kiv::CurrentTimers().SetTimer(
        static_cast<std::uint32_t>(std::max<int>(m_nInterval, 1)), TesterTimerProc);
}

void IntelliTesterObj::Record(const std::string& file) {
    m_file = kiv::OpenPlainOutput(file, true);
    if (!m_file) {
        kiv::ShowMessage("Cannot write the tester file " + file, kProgramTitle);
        return;
    }
    m_strActionFile = file;
    m_nTesterMode = 1;
    m_nTicks = 0;
    StartTimer();
}

void IntelliTesterObj::RecordUserAction(const std::string& action) {
    if (m_nTesterMode != 1) return;
    // Only "mouseclick_X_Y" and "mousemove_X_Y" are recorded; a missing coordinate is read from
    // "".
    const std::vector<std::string> fields = SplitWords(action, "_");
    if (fields.empty() ||
        !(EqualsNoCase(fields[0], "mouseclick") || EqualsNoCase(fields[0], "mousemove"))) {
        return;
    }
    UserActionObj recorded;
    recorded.m_strType = fields[0];
    recorded.m_strAction = fields[0];
    recorded.m_nX = kiv::ReadNumber(fields.size() > 1 ? fields[1] : "");
    recorded.m_nY = kiv::ReadNumber(fields.size() > 2 ? fields[2] : "");
    // The wait is the number of ticks since the previous recorded action, and resetting the count
    // below makes each action's wait relative to the one before.
    recorded.m_nCounter = m_nTicks;
    // Written at once, so a recording cut short is readable up to its last action.
    if (m_file) m_file->Write(recorded.Save());
    m_cActions.push_back(std::move(recorded));
    m_nTicks = 0;
}

bool IntelliTesterObj::ReadActions() {
    std::optional<std::string> text = kiv::ReadPlainFile(m_strActionFile);
    if (!text) return false;
    m_cActions.clear();
    std::vector<std::string> lines;
    TextStream reader = TextStream::Reader(std::move(*text));
    while (!reader.AtEndOfStream()) lines.push_back(reader.ReadLine());
    std::size_t next = 0;
    UserActionObj action;
    const kiv::SourceLine at(m_strActionFile, 0);
    while (action.Load(lines, next)) m_cActions.push_back(action);
    if (next < lines.size()) {
        LogEvent("Tester file " + m_strActionFile + " ends inside an action; the rest is ignored",
                 10, "General");
    }
    return true;
}

bool IntelliTesterObj::Play(const std::string& file) {
    m_strActionFile = file;
    if (!ReadActions()) {
        kiv::ShowMessage("Cannot read the tester file " + file, kProgramTitle);
        m_strActionFile.clear();
        return false;
    }
    // A file name containing "loop" turns looping on as well as the option bit.
    m_bLoop = m_bLoop || kiv::ContainsNoCase(file, "loop");
    m_nTesterMode = 2;
    StartTimer();
    return true;
}

void IntelliTesterObj::StartFeed() {
    m_cActions.clear();
    m_bFeeding = true;
    m_nIdleTicks = 0;
    m_nTesterMode = 2;
    StartTimer();
}

bool IntelliTesterObj::Feed(UserActionObj action) {
    if (m_nTesterMode != 2 || !m_bFeeding) return false;
    // Only the first action in an empty queue is adjusted. For example, a wait of 30 after 12 idle
    // ticks becomes 18, and a wait of 10 after 12 idle ticks is refused.
    if (m_cActions.empty()) {
        // Played from a file, the action would have been waiting through those ticks.
        if (action.m_nCounter <= m_nIdleTicks) return false;
        action.m_nCounter = static_cast<std::int16_t>(action.m_nCounter - m_nIdleTicks);
    }
    m_cActions.push_back(std::move(action));
    return true;
}

void IntelliTesterObj::EndFeed() { m_bFeeding = false; }

void IntelliTesterObj::Send(const UserActionObj& action) {
    if (m_ptrParent == nullptr) return;
    bool ignored = false;
    // The parent gets "action_x_y" with no sender, and its validity answer is ignored.
    m_ptrParent->HandleMessage(
        action.m_strAction + "_" + std::to_string(action.m_nX) + "_" + std::to_string(action.m_nY),
        nullptr, false, ignored);
}

void IntelliTesterObj::Update() {
    if (m_nTesterMode == 1) {
        // Counts are capped at the int16 maximum so a long pause does not wrap the wait negative.
        if (m_nTicks < std::numeric_limits<std::int16_t>::max()) ++m_nTicks;
        return;
    }
    if (m_nTesterMode != 2) return;
    if (m_cActions.empty() && m_bFeeding) {
        if (m_nIdleTicks < std::numeric_limits<std::int16_t>::max()) ++m_nIdleTicks;
        return;
    }
    if (m_cActions.empty()) {
        // A looping file with no actions would spin for ever; it ends like any other.
        if (m_bLoop && ReadActions() && !m_cActions.empty()) return;
        StopTesting();
        kiv::ShowMessage("IntelliTester has finished playing", "IntelliTester");
        return;
    }
    UserActionObj& first = m_cActions.front();
    --first.m_nCounter;
    // A wait of 0 or 1 fires on the first tick that sees the action.
    if (first.m_nCounter > 0) return;
    UserActionObj action = first;
    m_cActions.pop_front();
    m_nIdleTicks = 0;
    Send(action);
    // Actions with a wait of 0 go out in the same tick as the one before them. The loop stops if
    // the mode is no longer 2 after handling an action.
    while (!m_cActions.empty() && m_cActions.front().m_nCounter == 0 && m_nTesterMode == 2) {
        action = m_cActions.front();
        m_cActions.pop_front();
        Send(action);
    }
}

void IntelliTesterObj::StopTesting() {
    if (m_nTesterTimerID != 0) {
        kiv::CurrentTimers().KillTimer(m_nTesterTimerID);
        m_nTesterTimerID = 0;
        // Clearing the global drops the registry's hold on this tester. The timer callback holds
        // its own copy while Update runs.
        if (g_ptrIntelliTester.get() == this) g_ptrIntelliTester.reset();
    }
    if (m_nTesterMode == 1) {
        if (m_file) m_file->Close();
        m_file.reset();
        m_strActionFile.clear();
    }
    m_nTesterMode = 0;
}

void IntelliTesterObj::Release() {
    // Without a parent, Send does nothing, so later ticks cannot reach a released owner.
    m_ptrParent = nullptr;
    m_cActions.clear();
}
