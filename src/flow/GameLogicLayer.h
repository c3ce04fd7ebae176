#pragma once
// The game's controller: owns the screen keeper, shows one screen with the tool bar and the
// cursor layer on top, plays the music, turns mouse input into actions for the screens,
// draws a frame every 50 ms, remembers the one-time hints and saves the game at the end.
// HandleMessage is the top of the message system: what no object handles ends here.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/IGameObject.h"

class IntelliTesterObj;
class ScreenKeeper;
class SoundState;

class GameLogicLayer : public IMessageTarget {
public:
    // An entry of the message queue; the queue is never filled in this game.
    struct QueuedMessage {
        std::uint32_t TimerID = 0;
    };

    GameLogicLayer();
    ~GameLogicLayer() override;
    GameLogicLayer(const GameLogicLayer&) = delete;
    GameLogicLayer& operator=(const GameLogicLayer&) = delete;

    // Stops the timer of every queued message.
    void KillAllMessageTimers();
    // Builds the keeper on "\Info\screens.txt", reads the help flags and the saved game.
    void Initialize(kiv::Bitmap* surface);
    // One mouse press / movement at window pixels (x, y).
    void MapMouseClick(std::int16_t x, std::int16_t y, kiv::Bitmap* gscreen = nullptr);
    void MapMouseCoords(std::int16_t x, std::int16_t y, kiv::Bitmap* gscreen = nullptr);
    void HandleIdleTime() {}
    // One frame: music restart count, screen, tool bar, cursor layer, present, input.
    void draw();
    // Gives every screen, the cursor, the keeper and the timers back.
    void Release();
    // Stops the frame timer, shows the system cursor, saves the game and the help flags.
    void TurnOff();
    void HandleMessage(const std::string& message, IGameObject* sender, bool verifyMode,
                       bool& isValid) override;
    bool IsGameLogicLayer() const override { return true; }
    const std::string& ObjectType() const { return m_strObjectType; }
    void SetObjectType(std::string type) { m_strObjectType = std::move(type); }
    // Starts the game: intro screen, music, overlays, cursor, frame timer.
    void TurnOn();
    // One step of the diagnostic walk over every screen with every tool.
    void EnumerateScreenVerification();
    // One step of the diagnostic walk over the screens only.
    void EnumerateScreen2Verification();
    // Starts one of the walks on its 1000 ms timer: `toolsToo` picks the screen-and-tool
    // walk.
    void StartScreenWalk(bool toolsToo);
    void PauseSound();
    void PlaySound();
    // The words HandleMessage obeys, in the order it tries them.
    static std::vector<std::string> Commands();
    // Whether a screen of this name shows the tool bar (its name holds "room" or "hall").
    static bool ShowsToolBar(const std::string& screenName);
    // The command HandleMessage would run for `message` (one of Commands()), or "".
    static std::string CommandOf(const std::string& message);

    // What tests, the tester and the program read.
    IGameObject* CurrentScreen() const { return m_ptrCurrentScreen.get(); }
    IGameObject* PreviousScreen() const { return m_ptrPreviousScreen.get(); }
    IGameObject* ToolsScreen() const { return m_ptrToolsScreen.get(); }
    IGameObject* CursorsScreen() const { return m_ptrCursorsScreen.get(); }
    IGameObject* CursorObject() const { return m_ptrCursorObject.get(); }
    IGameObject* PersonCursor() const { return m_ptrPersonCursor.get(); }
    const std::string& ToolsState() const { return m_strToolsState; }
    const std::string& CurrentCursor() const { return m_strCurrentCursor; }
    const std::string& PreviousCursor() const { return m_strPreviousCursor; }
    SoundState* Music() const { return m_ptrMusic.get(); }
    ScreenKeeper* Keeper() const { return m_ptrScreenKeeper.get(); }
    std::uint32_t FrameTimerID() const { return m_nFrameTimerID; }
    IntelliTesterObj* Tester() const { return m_ptrTester.get(); }
    bool CursorsActive() const { return m_bCursorsActive; }
    bool GameReset() const { return m_bGameReset; }
    bool FloorDonePending() const { return m_bFloorDonePending; }
    // The five hint flags in file order: medical book, patient room, tool room, elevator,
    // tool item.
    std::vector<bool> HelpFlags() const;

    // The number of frames after which the looping music is started again.
    static constexpr int kMusicRestartFrames = 3500;
    static constexpr std::uint32_t kFrameIntervalMs = 50;

    // Where the messages the verification walk checked since the last call would take the
    // child: the screen a cs_ or subgame_ names, "" for a way out that names none
    // (screenprevious, a sub-game's result, exitgame). The walk finds screens with no way
    // out by them.
    std::vector<std::string> TakeVerifiedExits() { return std::exchange(m_cVerifiedExits, {}); }
    // The tools the messages the walk checked ask the tool bar to take (tool_NAME), lower
    // case: a tool no shelf offers can never be used.
    const std::set<std::string>& VerifiedTools() const { return m_cVerifiedTools; }

private:
    void LoadHelpFlags();
    void SaveHelpFlags();
    void StopFrameTimer();
    void StopWalkTimer();
    // A walk's step to a screen: logged, changed to, with a beep.
    void WalkToScreen(const std::string& name);
    // The pointer is at (x, y): the cursor object goes there; its hot spot is at (16, 8).
    void PlaceCursor(std::int16_t x, std::int16_t y);
    // The cursor object to the last known pointer place, if one is known.
    void PlaceCursorAtPointer();
    // The photo cursor beside the pointer.
    void PlacePersonCursor();
    void Self(const std::string& message);
    static void SendTo(IGameObject* target, const std::string& message);
    void ChangeCursor(const std::string& name);
    void ToolMessage(const std::vector<std::string>& fields);
    void RemoveCurrentTool();
    void Forward(const std::vector<std::string>& fields);
    void ChangeScreen(const std::string& screenName);
    void ScreenPrevious();
    void SubgameMessage(const std::vector<std::string>& fields);
    void SubgameDone();
    void ExitOnDemand();
    void SendHint(bool& flag, const std::string& state);
    bool Verify(const std::vector<std::string>& fields, const std::string& command) const;

    std::string m_strObjectType = "GameLogic";
    mutable std::vector<std::string> m_cVerifiedExits;
    mutable std::set<std::string> m_cVerifiedTools;
    std::vector<QueuedMessage> m_cMessageQueue;
    std::uint32_t m_nNextMessageTimerID = 0;
    std::unique_ptr<ScreenKeeper> m_ptrScreenKeeper;
    std::shared_ptr<IGameObject> m_ptrCurrentScreen;
    std::shared_ptr<IGameObject> m_ptrPreviousScreen;
    std::shared_ptr<IGameObject> m_ptrToolsScreen;
    std::shared_ptr<IGameObject> m_ptrCursorsScreen;
    std::string m_strToolsState = "off";
    std::string m_strCurrentCursor;
    std::string m_strPreviousCursor;
    std::shared_ptr<IGameObject> m_ptrCursorObject;
    std::shared_ptr<IGameObject> m_ptrPersonCursor;
    std::shared_ptr<SoundState> m_ptrMusic;
    std::uint32_t m_nFrameTimerID = 0;
    std::int16_t m_nMusicFrames = 0;
    kiv::Bitmap* m_nScreenSurface = nullptr;
    bool m_bGameReset = false;
    bool m_bCursorsActive = false;
    bool m_bSkipScreenClick = false;
    bool m_bHelpMedicalBook = false;
    bool m_bHelpPatientRoom = false;
    bool m_bHelpToolRoom = false;
    bool m_bHelpElevator = false;
    bool m_bHelpToolItem = false;
    bool m_bFloorDonePending = false;
    // The last pointer place the game was told of: a new cursor appears there.
    bool m_bPointerKnown = false;
    std::int16_t m_nPointerX = 0;
    std::int16_t m_nPointerY = 0;

    // The tester, while the tester switch is on.
    std::shared_ptr<IntelliTesterObj> m_ptrTester;

    // The diagnostic walks.
    std::vector<std::string> m_cWalkScreens;
    std::vector<std::string> m_cWalkActions;
    std::size_t m_nWalkScreen = 0;
    std::size_t m_nWalkAction = 0;
    int m_nWalkPass = 1;
    std::uint32_t m_nWalkTimerID = 0;
};
