#pragma once
// The diagnostic tester: records the player's clicks and mouse movements with their timing
// into a text file, and plays such a file back into the game as the logic layer's
// "mouseclick" and "mousemove" commands. It runs only when the program is started with
// "--tester play FILE" or "--tester record FILE"; the file is an ordinary path. With
// "--tester feed", a headless run is handed its actions as it goes (see TesterFeed).

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class IMessageTarget;
namespace kiv {
class OutputFile;
}

// One recorded action: a 7-line block "B", type, action, ticks since the previous one, x,
// y, "E"; "mouseclick" and "mousemove" are written "mc" and "mm".
class UserActionObj {
public:
    std::string m_strType;
    std::string m_strAction;
    std::int16_t m_nCounter = 0;
    std::int16_t m_nX = 0;
    std::int16_t m_nY = 0;

    // The block's text, CR LF line ends.
    std::string Save() const;
    // Reads one block from `lines` starting at `next`, which moves past it. False when
    // fewer than seven lines are left.
    bool Load(const std::vector<std::string>& lines, std::size_t& next);
};

// What the command line asked the tester to do.
enum class TesterMode { Off, Record, Play, Feed };

// The tester switch: set before the game starts; the logic layer reads it at TurnOn.
void SetTesterSwitch(TesterMode mode, std::string file);
TesterMode TesterSwitchMode();
const std::string& TesterSwitchFile();

class IntelliTesterObj {
public:
    ~IntelliTesterObj();

    // Tick length, the layer that receives played-back actions, options (1 = loop).
    void Initialize(std::int16_t interval, IMessageTarget* parent, std::int32_t options);
    // Starts what the tester switch says; does nothing when it is off.
    void RunTester();
    // Starts recording into `file` (created or replaced).
    void Record(const std::string& file);
    // Records one "mouseclick_x_y" or "mousemove_x_y" while recording; others are ignored.
    void RecordUserAction(const std::string& action);
    // One tick.
    void Update();
    // Starts playing `file`; a name containing "loop" plays for ever. False when the file
    // cannot be read.
    bool Play(const std::string& file);
    // Starts playing actions handed over by Feed while the run goes on: an empty queue waits
    // for more instead of ending playback, until EndFeed.
    void StartFeed();
    // Queues `action`, its counter counted from the previous action as in a file. False (and
    // not queued) when its moment has already passed: the ticks since the previous action
    // were spent waiting with an empty queue.
    bool Feed(UserActionObj action);
    // No more actions will come: playback ends when the queue is empty, as with a file.
    void EndFeed();
    // Stops the tick timer and unregisters the tester; ends a recording.
    void StopTesting();
    void Release();

    // 0 idle, 1 recording, 2 playing.
    int Mode() const { return m_nTesterMode; }
    bool Playing() const { return m_nTesterMode == 2; }
    std::size_t ActionsLeft() const { return m_cActions.size(); }

private:
    bool ReadActions();
    void Send(const UserActionObj& action);
    void StartTimer();

    int m_nTesterMode = 0;
    std::int16_t m_nInterval = 100;
    IMessageTarget* m_ptrParent = nullptr;  // not owned
    bool m_bLoop = false;
    std::int16_t m_nTicks = 0;
    bool m_bFeeding = false;
    int m_nIdleTicks = 0;  // feeding: ticks waited since the last action was sent
    std::string m_strActionFile;
    std::unique_ptr<kiv::OutputFile> m_file;
    std::deque<UserActionObj> m_cActions;
    std::uint32_t m_nTesterTimerID = 0;
};
