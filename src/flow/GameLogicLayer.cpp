/*
 * Runs the game's top level. It holds the current, previous, tool bar and cursor screens, which it
 * gets from a ScreenKeeper, and turns text messages into screen changes, cursor swaps, tool bar
 * updates, music and exit. HandleMessage splits a message on "_" and picks a command with
 * CommandOf, then either checks it with Verify in verify mode or carries it out; many handlers
 * send further messages to the layer itself through Self. A frame timer calls draw, and mouse
 * input goes to the cursors, tools and current screen in that order. Two timer-driven walks visit
 * every listed screen for testing, and TurnOn fetches its screens from the keeper that Initialize
 * makes.
 */
#include "flow/GameLogicLayer.h"

#include "core/Globals.h"
#include "engine/MessageDelivery.h"
#include "engine/SoundState.h"
#include "flow/GameHost.h"
#include "flow/IntelliTester.h"
#include "flow/ScreenKeeper.h"
#include "gfx/Graphics.h"
#include "platform/Shutdown.h"
#include "platform/Timers.h"
#include "registry/GlobalRegistries.h"
#include "util/DataFiles.h"
#include "util/Numbers.h"
#include "util/StringFunctions.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

using kiv::ContainsNoCase;
using kiv::EqualsNoCase;

namespace {

constexpr const char* kSavedGame = "userdata.txt";
constexpr const char* kHelpFile = "HelpSys.txt";

// The frame timer's callback: draws while the layer exists.
void DrawTimerProc(kiv::TimerId) {
    const kiv::OutsideEvent tick;
    if (g_ptrGameLogicLayer) g_ptrGameLogicLayer->draw();
}

// Missing fields read as empty strings, so short messages never index past the end.
std::string Field(const std::vector<std::string>& fields, std::size_t index) {
    return index < fields.size() ? fields[index] : std::string();
}

// Rejoins the fields from index first with "_". For example, "toscreen_tools_showobj_x" from index
// 2 gives "showobj_x"; starting past the end gives an empty string.
std::string JoinFrom(const std::vector<std::string>& fields, std::size_t first) {
    std::string joined;
    for (std::size_t i = first; i < fields.size(); ++i) {
        if (i > first) joined += "_";
        joined += fields[i];
    }
    return joined;
}

// Screens are known to the keeper by name.
bool SameScreen(IGameObject* one, IGameObject* other) {
    return one != nullptr && other != nullptr &&
           EqualsNoCase(one->ObjectName(), other->ObjectName());
}

std::int16_t FieldNumber(const std::vector<std::string>& fields, std::size_t index) {
    return kiv::ReadNumber(Field(fields, index));
}

// The commands in test order: the first that matches a message decides. Some are known by
// their first field, others by a word anywhere in the message.
struct CommandEntry {
    const char* word;
    bool anywhere;
};
// The anywhere entries come early, so a message such as "toobj_doctor_screenprevious" is taken as
// screenprevious, not toobj.
constexpr CommandEntry kCommands[] = {
    {"cursor", false},
    {"tool", false},
    {"toscreen", false},
    {"subgamedone", true},
    {"subgame", false},
    {"resetalltools", true},
    {"resettools", true},
    {"screenprevious", true},
    {"cs", false},
    {"removeobj", false},
    {"toobj", false},
    {"mouseclick", false},
    {"mousemove", false},
    {"hideobj", false},
    {"playmusic", false},
    {"stopmusic", false},
    {"playfloordone", false},
    {"resetgame", false},
    {"exitondemand", false},
    {"endexitondemand", false},
    {"exitgame", false},
};

}  // namespace

// The command words in test order, without their anywhere flags.
std::vector<std::string> GameLogicLayer::Commands() {
    std::vector<std::string> words;
    for (const CommandEntry& command : kCommands) words.emplace_back(command.word);
    return words;
}

// True for any screen whose name holds "room" or "hall" in any case; for example, "floor1hall1"
// shows the tool bar.
bool GameLogicLayer::ShowsToolBar(const std::string& screenName) {
    return ContainsNoCase(screenName, "room") || ContainsNoCase(screenName, "hall");
}

// Returns the first listed word that matches, or an empty string when none does. A first-field
// word must equal the whole first field, ignoring case, so "Cursor_hand" gives "cursor".
std::string GameLogicLayer::CommandOf(const std::string& message) {
    const std::vector<std::string> fields = SplitWords(message, "_");
    for (const CommandEntry& command : kCommands) {
        if (command.anywhere ? ContainsNoCase(message, command.word)
                             : EqualsNoCase(Field(fields, 0), command.word)) {
            return command.word;
        }
    }
    return {};
}

GameLogicLayer::GameLogicLayer() = default;

// Release also stops the timers, screens and music, so a layer destroyed without TurnOff still
// lets go of them.
GameLogicLayer::~GameLogicLayer() { Release(); }

// Only kills the queued timers; the queue itself is left as it is.
void GameLogicLayer::KillAllMessageTimers() {
    for (const QueuedMessage& entry : m_cMessageQueue)
        kiv::CurrentTimers().KillTimer(entry.TimerID);
}

void GameLogicLayer::Initialize(kiv::Bitmap* surface) {
    m_cMessageQueue.clear();
    CurrentGameHost().ShowSystemCursor(false);
    m_nScreenSurface = surface;
    m_ptrScreenKeeper = std::make_unique<ScreenKeeper>();
    m_ptrScreenKeeper->InitializeScreenKeeper("\\Info\\screens.txt", this, m_nScreenSurface);
    LoadHelpFlags();
    m_ptrScreenKeeper->LoadGame(kSavedGame);
    m_bFloorDonePending = false;
}

void GameLogicLayer::TurnOn() {
    // The game always starts on introscreen; a missing keeper counts the same as a missing screen.
    m_ptrCurrentScreen = m_ptrScreenKeeper ? m_ptrScreenKeeper->GetScreen("introscreen") : nullptr;
    if (!m_ptrCurrentScreen) {
        LogEvent("Warning: the screen introscreen is not listed; the game starts without a screen",
                 10, "General");
    } else {
        LogEvent("Screen shown: introscreen", 20, "General");
    }

    // The music has no parent, so it gets its own player. If its file is missing, every later
    // playback call on it does nothing.
    m_ptrMusic = std::make_shared<SoundState>();
    m_ptrMusic->Initialize(g_strAppPath + "\\info\\doodle.wma", false);
    m_ptrMusic->SetLoopState("loop");
    m_ptrMusic->PlaySound();
    m_ptrMusic->SetRate(1.0);
    m_ptrMusic->SetVolume(-3000);

    if (m_ptrCurrentScreen) m_ptrCurrentScreen->TurnOn();
    m_ptrToolsScreen = m_ptrScreenKeeper ? m_ptrScreenKeeper->GetScreen("tools") : nullptr;
    if (m_ptrToolsScreen) m_ptrToolsScreen->TurnOn();
    // The tool bar starts hidden, and the cursor starts named "hand", matching the handcursor
    // object fetched below.
    m_strToolsState = "off";
    m_strCurrentCursor = "hand";
    m_ptrCursorsScreen = m_ptrScreenKeeper ? m_ptrScreenKeeper->GetScreen("cursors") : nullptr;
    if (m_ptrCursorsScreen) m_ptrCursorsScreen->TurnOn();

    // The photo cursor is fetched only when g_bPhotoOn is set. Otherwise it stays null, and mouse
    // moves never place it.
    m_ptrPersonCursor = g_bPhotoOn ? FindGlobalObject("personcursor") : nullptr;
    if (g_bPhotoOn && !m_ptrPersonCursor) {
        LogEvent("The global object personcursor is missing; no photo cursor is shown", 10,
                 "General");
    }
    if (m_ptrPersonCursor && m_ptrCursorsScreen) {
        // Both cursors become children of the cursors screen, so they are drawn when draw
        // refreshes that screen, which it does last.
        m_ptrPersonCursor->SetParent(m_ptrCursorsScreen.get());
        m_ptrCursorsScreen->AddChildObject(m_ptrPersonCursor);
    }
    m_ptrCursorObject = FindGlobalObject("handcursor");
    if (!m_ptrCursorObject) {
        LogEvent("The global object handcursor is missing; no cursor is shown", 10, "General");
    }
    if (m_ptrCursorObject && m_ptrCursorsScreen) {
        m_ptrCursorObject->SetParent(m_ptrCursorsScreen.get());
        m_ptrCursorsScreen->AddChildObject(m_ptrCursorObject);
    }
    // The frame timer reaches the layer through DrawTimerProc and g_ptrGameLogicLayer, not through
    // this pointer.
    m_nFrameTimerID = kiv::CurrentTimers().SetTimer(kFrameIntervalMs, DrawTimerProc);

    // A tester is made only when the tester switch is on, and it is published in
    // g_ptrIntelliTester before it runs.
    if (TesterSwitchMode() != TesterMode::Off) {
        m_ptrTester = std::make_shared<IntelliTesterObj>();
        m_ptrTester->Initialize(100, this, 0);
        g_ptrIntelliTester = m_ptrTester;
        m_ptrTester->RunTester();
    }
}

void GameLogicLayer::draw() {
    // Every kMusicRestartFrames frames the music is played again from the start, because playback
    // itself does not loop.
    if (++m_nMusicFrames >= kMusicRestartFrames) {
        if (m_ptrMusic) m_ptrMusic->PlaySound();
        m_nMusicFrames = 0;
    }
    // With no current screen, nothing is drawn and pending input is not processed either.
    if (!m_ptrCurrentScreen) return;
    kiv::GraphicsDevice* device = g_ptrDevice.get();
    if (device != nullptr) {
        device->Clear(0xFF000000);
        device->BeginScene();
    }
    // Objects draw through the installed device; without one they draw nothing.
    m_ptrCurrentScreen->RefreshDirectX(nullptr, 0, 0);
    // Drawn in the order current screen, tool bar (when on), cursors, so later layers are drawn
    // over earlier ones.
    if (EqualsNoCase(m_strToolsState, "on") && m_ptrToolsScreen) {
        m_ptrToolsScreen->RefreshDirectX(nullptr, 0, 0);
    }
    if (m_ptrCursorsScreen) m_ptrCursorsScreen->RefreshDirectX(nullptr, 0, 0);
    if (device != nullptr) {
        device->EndScene();
        device->Present();
    }
    // Input that is already waiting is handled after the frame is presented, between frames.
    CurrentGameHost().ProcessPendingInput();
}

void GameLogicLayer::PlaceCursor(std::int16_t x, std::int16_t y) {
    m_bPointerKnown = true;
    m_nPointerX = x;
    m_nPointerY = y;
    PlaceCursorAtPointer();
}

// The cursor image sits 16 pixels left of and 8 above the pointer, so a pointer at (100, 50) puts
// it at (84, 42). Nothing moves until a pointer position has been seen.
void GameLogicLayer::PlaceCursorAtPointer() {
    if (!m_ptrCursorObject || !m_bPointerKnown) return;
    m_ptrCursorObject->Setxpos(static_cast<std::int16_t>(m_nPointerX - 16));
    m_ptrCursorObject->Setypos(static_cast<std::int16_t>(m_nPointerY - 8));
}

void GameLogicLayer::PlacePersonCursor() {
    // There is no null check here: callers must make sure the photo cursor exists, as
    // MapMouseCoords does. Its offset is 82 left and 50 up.
    m_ptrPersonCursor->Setxpos(static_cast<std::int16_t>(m_nPointerX - 82));
    m_ptrPersonCursor->Setypos(static_cast<std::int16_t>(m_nPointerY - 50));
}

void GameLogicLayer::MapMouseClick(std::int16_t x, std::int16_t y, kiv::Bitmap*) {
    const kiv::OutsideEvent click;
    // Recorded in the same mouseclick_x_y form that HandleMessage's mouseclick command takes.
    if (m_ptrTester) {
        m_ptrTester->RecordUserAction("mouseclick_" + std::to_string(x) + "_" + std::to_string(y));
    }
    PlaceCursor(x, y);
    // The cursor name is read afresh for each screen: the tool bar may change it.
    if (m_bCursorsActive && m_ptrCursorsScreen) {
        // The message is the cursor name plus "mouseclick", for example "handmouseclick".
        m_ptrCursorsScreen->UpdateGameObject(x, y, m_strCurrentCursor + "mouseclick");
    }
    if (EqualsNoCase(m_strToolsState, "on") && m_ptrToolsScreen) {
        m_ptrToolsScreen->UpdateGameObject(x, y, m_strCurrentCursor + "mouseclick");
    }
    // A click that changed the cursor is kept from the current screen, because ChangeCursor sets
    // the skip flag. The flag is cleared after every click, so only that one click is skipped.
    if (!m_bSkipScreenClick && m_ptrCurrentScreen) {
        m_ptrCurrentScreen->UpdateGameObject(x, y, m_strCurrentCursor + "mouseclick");
    }
    m_bSkipScreenClick = false;
}

void GameLogicLayer::MapMouseCoords(std::int16_t x, std::int16_t y, kiv::Bitmap*) {
    const kiv::OutsideEvent move;
    if (m_ptrTester) {
        m_ptrTester->RecordUserAction("mousemove_" + std::to_string(x) + "_" + std::to_string(y));
    }
    PlaceCursor(x, y);
    // The photo cursor follows the pointer only on moves, not on clicks.
    if (g_bPhotoOn && m_ptrPersonCursor) PlacePersonCursor();
    if (m_bCursorsActive && m_ptrCursorsScreen) {
        m_ptrCursorsScreen->UpdateGameObject(x, y, m_strCurrentCursor + "mouseover");
    }
    if (EqualsNoCase(m_strToolsState, "on") && m_ptrToolsScreen) {
        m_ptrToolsScreen->UpdateGameObject(x, y, m_strCurrentCursor + "mouseover");
    }
    // Unlike clicks, moves always reach the current screen.
    if (m_ptrCurrentScreen) {
        m_ptrCurrentScreen->UpdateGameObject(x, y, m_strCurrentCursor + "mouseover");
    }
}

void GameLogicLayer::StopFrameTimer() {
    // 0 means no timer, so a second call does nothing more.
    if (m_nFrameTimerID != 0) kiv::CurrentTimers().KillTimer(m_nFrameTimerID);
    m_nFrameTimerID = 0;
}

void GameLogicLayer::TurnOff() {
    StopFrameTimer();
    StopWalkTimer();
    // The tester is stopped and released before the save. g_ptrIntelliTester is cleared only if it
    // still points at this layer's tester.
    if (m_ptrTester) {
        m_ptrTester->StopTesting();
        m_ptrTester->Release();
        if (g_ptrIntelliTester == m_ptrTester) g_ptrIntelliTester.reset();
        m_ptrTester.reset();
    }
    CurrentGameHost().ShowSystemCursor(true);
    // After resetgame no save is written, so the deleted saved game stays deleted; the help flags
    // are saved either way.
    if (!m_bGameReset && m_ptrScreenKeeper) m_ptrScreenKeeper->SaveGame(kSavedGame);
    SaveHelpFlags();
}

void GameLogicLayer::Release() {
    // The current screen is saved on release; the previous, tool bar and cursor screens are only
    // turned off.
    if (m_ptrCurrentScreen) {
        m_ptrCurrentScreen->TurnOff();
        if (m_ptrScreenKeeper) m_ptrScreenKeeper->SaveScreen(m_ptrCurrentScreen.get());
        m_ptrCurrentScreen.reset();
    }
    if (m_ptrPreviousScreen) {
        m_ptrPreviousScreen->TurnOff();
        m_ptrPreviousScreen.reset();
    }
    if (m_ptrToolsScreen) m_ptrToolsScreen->TurnOff();
    m_ptrToolsScreen.reset();
    if (m_ptrCursorsScreen) m_ptrCursorsScreen->TurnOff();
    m_ptrCursorsScreen.reset();
    if (m_ptrCursorObject) m_ptrCursorObject->Release(false);
    m_ptrCursorObject.reset();
    m_ptrPersonCursor.reset();
    AnimatingObjects.reset();
    // The keeper goes only after every screen it handed out has been turned off and dropped here.
    if (m_ptrScreenKeeper) m_ptrScreenKeeper->Release();
    m_ptrScreenKeeper.reset();
    // The timers are stopped here too, because Release also runs from the destructor without
    // TurnOff.
    StopFrameTimer();
    StopWalkTimer();
    if (m_ptrMusic) m_ptrMusic->StopSound();
    m_ptrMusic.reset();
    m_cMessageQueue.clear();
}

void GameLogicLayer::PauseSound() {
    if (m_ptrMusic) m_ptrMusic->Pause();
}

void GameLogicLayer::PlaySound() {
    if (m_ptrMusic) m_ptrMusic->PlaySound();
}

std::vector<bool> GameLogicLayer::HelpFlags() const {
    // The flags are always in the order medical book, patient room, tool room, elevator, tool
    // item, because the help file stores one line per flag in this order.
    return {m_bHelpMedicalBook, m_bHelpPatientRoom, m_bHelpToolRoom, m_bHelpElevator,
            m_bHelpToolItem};
}

void GameLogicLayer::LoadHelpFlags() {
    bool* flags[] = {&m_bHelpMedicalBook, &m_bHelpPatientRoom, &m_bHelpToolRoom, &m_bHelpElevator,
                     &m_bHelpToolItem};
    // All flags start false, so a missing file, or one with fewer lines, leaves the remaining
    // flags false.
    for (bool* flag : flags) *flag = false;
    const std::string path = g_strAppPath + "\\" + kHelpFile;
    if (!FileExists(path)) return;
    TextStream file = OpenTextStream(path, ForReading, false);
    for (bool* flag : flags) {
        if (file.AtEndOfStream()) break;
        *flag = EqualsNoCase(SF_unSpace(file.ReadLine()), "True");
    }
}

void GameLogicLayer::SaveHelpFlags() {
    TextStream file = OpenTextStream(g_strAppPath + "\\" + kHelpFile, ForWriting, true);
    // Rewrites the file each time as five True or False lines.
    for (bool flag : HelpFlags()) file.WriteLine(flag ? "True" : "False");
    file.Close();
}

// Messages the layer sends itself take the normal, non-verify path and have no sender.
void GameLogicLayer::Self(const std::string& message) {
    bool ignored = false;
    HandleMessage(message, nullptr, false, ignored);
}

// A null target, such as a screen that is not held, drops the message with no log line.
void GameLogicLayer::SendTo(IGameObject* target, const std::string& message) {
    if (target == nullptr) return;
    bool ignored = false;
    target->HandleMessage(message, nullptr, false, ignored);
}

bool GameLogicLayer::Verify(const std::vector<std::string>& fields,
                            const std::string& command) const {
    auto listed = [this](const std::string& name) {
        return m_ptrScreenKeeper && m_ptrScreenKeeper->DoesScreenExist(name);
    };
    // Commands that take the child off the screen are noted, so the walk can tell a screen
    // with no way out.
    auto exit = [this](const std::string& to) {
        m_cVerifiedExits.push_back(to);
        return true;
    };
    if (command.empty()) return false;
    // A cursor command is valid only when the global object <name>cursor exists; for example,
    // "cursor_hand" needs handcursor.
    if (command == "cursor") return IsGlobalObject(Field(fields, 1) + "cursor");
    // A tool message with exactly one argument records that tool's name in lower case. Like every
    // command not tested below, it then counts as valid.
    if (command == "tool" && fields.size() == 2)
        m_cVerifiedTools.insert(kiv::ToLowerAscii(Field(fields, 1)));
    if (command == "toscreen") {
        // currentscreen is always accepted, and any other name must be listed with the keeper.
        // Neither counts as an exit.
        return EqualsNoCase(Field(fields, 1), "currentscreen") || listed(Field(fields, 1));
    }
    if (command == "subgamedone" || command == "screenprevious" || command == "exitgame") {
        // Leaving for wherever the child came from is recorded as an exit with an empty name.
        return exit("");
    }
    if (command == "subgame") {
        const std::string what = Field(fields, 1);
        if (EqualsNoCase(what, "won") || EqualsNoCase(what, "lost")) return exit("");
        // A sub-game on a listed screen is recorded as an exit to that screen; an unlisted one is
        // invalid and is recorded nowhere.
        return listed(what) && exit(what);
    }
    if (command == "cs") return listed(Field(fields, 1)) && exit(Field(fields, 1));
    // Every other known command is valid without further checks; only an empty command was refused
    // above.
    return true;
}

void GameLogicLayer::HandleMessage(const std::string& message, IGameObject* sender, bool verifyMode,
                                   bool& isValid) {
    const kiv::MessageDelivery delivery(m_strObjectType, message);
    if (delivery.Dropped()) return;
    const std::vector<std::string> fields = SplitWords(message, "_");
    const std::string command = CommandOf(message);
    if (verifyMode) {
        // In verify mode nothing is carried out, and isValid is the only result.
        isValid = Verify(fields, command);
        return;
    }
    if (command == "cursor") {
        ChangeCursor(Field(fields, 1));
    } else if (command == "tool") {
        ToolMessage(fields);
    } else if (command == "toscreen") {
        Forward(fields);
    } else if (command == "subgamedone") {
        SubgameDone();
    } else if (command == "subgame") {
        SubgameMessage(fields);
    } else if (command == "resetalltools") {
        SendTo(m_ptrToolsScreen.get(), "removeallchildren");
        // Removing the tools also drops the tool in hand, so the cursor goes back to the hand.
        Self("cursor_hand");
    } else if (command == "resettools") {
        SendTo(m_ptrToolsScreen.get(), "removechildren");
        Self("cursor_hand");
    } else if (command == "screenprevious") {
        ScreenPrevious();
    } else if (command == "cs") {
        ChangeScreen(Field(fields, 1));
    } else if (command == "removeobj") {
        // Only "currenttool", anywhere in the second field, is handled here; other removeobj
        // targets are ignored.
        if (ContainsNoCase(Field(fields, 1), "currenttool")) RemoveCurrentTool();
    } else if (command == "toobj") {
        SendTo(m_ptrCurrentScreen.get(), message);
    } else if (command == "mouseclick") {
        // Coordinates come from fields 1 and 2, in the form MapMouseClick records; the bitmap
        // argument is left at its default.
        MapMouseClick(FieldNumber(fields, 1), FieldNumber(fields, 2));
    } else if (command == "mousemove") {
        MapMouseCoords(FieldNumber(fields, 1), FieldNumber(fields, 2));
    } else if (command == "hideobj") {
        // Forwarded only when the sender is known and is not the current screen, so a screen's own
        // hideobj does not come back to it.
        if (sender != nullptr && m_ptrCurrentScreen &&
            !EqualsNoCase(sender->ObjectName(), m_ptrCurrentScreen->ObjectName())) {
            SendTo(m_ptrCurrentScreen.get(), message);
        }
    } else if (command == "playmusic") {
        // Logged, but still passed on to PlaySound, which does nothing without music.
        if (!m_ptrMusic) LogEvent("playmusic before there is music; ignored", 10, "General");
        PlaySound();
    } else if (command == "stopmusic") {
        if (m_ptrMusic) m_ptrMusic->StopSound();
    } else if (command == "playfloordone") {
        m_bFloorDonePending = true;
    } else if (command == "resetgame") {
        // The saved file is deleted now, and m_bGameReset keeps TurnOff from writing it again.
        DeleteFileIfExists(g_strAppPath + "\\" + kSavedGame);
        m_bGameReset = true;
    } else if (command == "exitondemand") {
        ExitOnDemand();
    } else if (command == "endexitondemand") {
        m_bCursorsActive = false;
    } else if (command == "exitgame") {
        if (m_ptrMusic) m_ptrMusic->StopSound();
        // The shutdown (turning this layer off, which saves, and releasing it) runs once the
        // callback that brought this message has returned.
        kiv::RequestShutdown("exitgame");
    }
}

void GameLogicLayer::ChangeCursor(const std::string& name) {
    // The object name is the cursor name plus "cursor"; for example, "hand" gives handcursor.
    const std::string objectName = name + "cursor";
    // The old name is kept so that SubgameDone can give it back after a sub-game.
    m_strPreviousCursor = m_strCurrentCursor;
    m_strCurrentCursor = name;
    if (m_ptrCursorObject) {
        m_ptrCursorObject->TurnOff();
        // The old object is taken off the cursors screen by its object name before the new one is
        // fetched.
        if (m_ptrCursorsScreen) m_ptrCursorsScreen->RemoveChild(m_ptrCursorObject->ObjectName());
    }
    m_ptrCursorObject = FindGlobalObject(objectName);
    if (!m_ptrCursorObject) {
        LogEvent("The global object " + objectName + " is missing; no cursor is shown", 10,
                 "General");
    }
    if (m_ptrCursorObject && m_ptrCursorsScreen) {
        m_ptrCursorObject->SetParent(m_ptrCursorsScreen.get());
        m_ptrCursorsScreen->AddChildObject(m_ptrCursorObject);
        // Only the new cursor is turned on here. If it is missing, there is no cursor object at
        // all.
        m_ptrCursorObject->TurnOn();
    }
    // Where the pointer is, not where this cursor was last used.
    PlaceCursorAtPointer();
    // Keeps the click that caused this change, if there was one, from also reaching the current
    // screen.
    m_bSkipScreenClick = true;
}

void GameLogicLayer::ToolMessage(const std::vector<std::string>& fields) {
    // Messages with more than three fields are ignored, so "tool_yes_knife" is handled but
    // "tool_yes_knife_x" is not.
    if (fields.size() > 3) return;
    const std::string second = Field(fields, 1);
    if (EqualsNoCase(second, "yes")) {
        const std::string tool = Field(fields, 2);
        // The tool's object runs its toolwon script. The first tool other than medicalbook also
        // starts the doctor's tool item hint, which the saved help flag keeps from running again.
        SendTo(m_ptrCurrentScreen.get(), "toobj_" + tool + "_runscript_toolwon");
        if (!m_bHelpToolItem && !EqualsNoCase(tool, "medicalbook")) {
            SendTo(m_ptrCurrentScreen.get(), "toobj_doctor_runstate_helptoolitem");
            m_bHelpToolItem = true;
        }
    } else if (EqualsNoCase(second, "alreadyhavetool")) {
        // The tool bar has it already: nothing to do.
    } else if (EqualsNoCase(second, "toomany")) {
        SendTo(m_ptrCurrentScreen.get(), "toobj_doctor_runstate_toomany");
    } else {
        // Any other second field is taken as a tool name that the tool bar is asked to add.
        SendTo(m_ptrToolsScreen.get(), "Addchild?_" + second);
    }
}

void GameLogicLayer::RemoveCurrentTool() {
    // The bar's tool object is named after the cursor plus "tool"; for example, cursor "knife"
    // removes knifetool.
    if (m_ptrToolsScreen) m_ptrToolsScreen->RemoveChild(m_strCurrentCursor + "tool");
    m_strPreviousCursor.clear();
    m_strCurrentCursor = "hand";
    // The name was set to "hand" just above, so ChangeCursor records "hand" as the previous cursor
    // too.
    Self("cursor_hand");
}

void GameLogicLayer::Forward(const std::vector<std::string>& fields) {
    const std::string name = Field(fields, 1);
    std::shared_ptr<IGameObject> target;
    bool fetched = false;
    // tools, cursors and currentscreen name screens already held; any other name is fetched from
    // the keeper.
    if (EqualsNoCase(name, "tools")) {
        target = m_ptrToolsScreen;
    } else if (EqualsNoCase(name, "cursors")) {
        target = m_ptrCursorsScreen;
    } else if (EqualsNoCase(name, "currentscreen")) {
        target = m_ptrCurrentScreen;
    } else if (m_ptrScreenKeeper) {
        target = m_ptrScreenKeeper->GetScreen(name);
        fetched = true;
    }
    if (!target) {
        LogEvent("toscreen names the screen " + name + ", which is not listed", 10, "General");
        return;
    }
    // Sends what follows the screen name; for example, "toscreen_tools_removechildren" sends
    // "removechildren".
    SendTo(target.get(), JoinFrom(fields, 2));
    // Screens already held are neither saved nor released here; only a fetched screen is saved
    // right after the message.
    if (!fetched) return;
    m_ptrScreenKeeper->SaveScreen(target.get());
    // Fetching marks a screen as shown; one that is not shown may be evicted again, or every
    // screen messaged this way would stay and the cache would outgrow its size.
    if (target != m_ptrCurrentScreen && target != m_ptrPreviousScreen) {
        m_ptrScreenKeeper->FreeToReleaseScreen(target.get());
    }
}

void GameLogicLayer::SendHint(bool& flag, const std::string& state) {
    // Each hint runs only once: its flag stays set, and TurnOff saves it with the other help
    // flags.
    if (flag) return;
    SendTo(m_ptrCurrentScreen.get(), "toobj_doctor_runstate_" + state);
    flag = true;
}

void GameLogicLayer::ChangeScreen(const std::string& screenName) {
    // A screen that is not listed would leave the game without a screen: refuse it.
    if (!m_ptrScreenKeeper || !m_ptrScreenKeeper->DoesScreenExist(screenName)) {
        LogEvent("cs names the screen " + screenName + ", which is not listed; ignored", 10,
                 "General");
        return;
    }
    // The screen being left is turned off and saved before anything is fetched.
    if (m_ptrCurrentScreen) {
        m_ptrCurrentScreen->TurnOff();
        m_ptrScreenKeeper->SaveScreen(m_ptrCurrentScreen.get());
    }
    // The screen left becomes the previous one, so the one before may go, unless it is the
    // screen being left (a change to the screen already shown): the keeper must never drop
    // a screen the game can still show.
    if (!SameScreen(m_ptrPreviousScreen.get(), m_ptrCurrentScreen.get())) {
        m_ptrScreenKeeper->FreeToReleaseScreen(m_ptrPreviousScreen.get());
    }
    m_ptrPreviousScreen = m_ptrCurrentScreen;
    // If GetScreen gives nothing, the game has no current screen, and draw shows nothing until
    // another change.
    m_ptrCurrentScreen = m_ptrScreenKeeper->GetScreen(screenName);
    if (m_ptrCurrentScreen) {
        m_ptrCurrentScreen->TurnOn();
        // A line per screen in the event log: a parent's bug report and a long random session
        // both need to tell where the game went (sub-games are never in the saved game).
        LogEvent("Screen shown: " + m_ptrCurrentScreen->ObjectName(), 20, "General");
    }

    // Decided by the requested name, not by the fetched screen. A screen without the tool bar also
    // resets the cursor to the hand.
    if (ShowsToolBar(screenName)) {
        m_strToolsState = "on";
        if (m_ptrToolsScreen) m_ptrToolsScreen->TurnOn();
    } else {
        m_strToolsState = "off";
        Self("cursor_hand");
    }

    // For example, "floor2door3" gets the patient room hint and "floor2emptyroom" the tool room
    // hint, while "floor2emptygeneral" gets neither.
    if (EqualsNoCase(screenName, "floor1hall1")) SendHint(m_bHelpMedicalBook, "helpmedicalbook");
    if (ContainsNoCase(screenName, "door") && !ContainsNoCase(screenName, "empty") &&
        !ContainsNoCase(screenName, "elevator") && !ContainsNoCase(screenName, "screen")) {
        SendHint(m_bHelpPatientRoom, "helppatientroom");
    }
    if (ContainsNoCase(screenName, "empty") && !ContainsNoCase(screenName, "general")) {
        SendHint(m_bHelpToolRoom, "helptoolroom");
    }
    if (EqualsNoCase(screenName, "elevator")) SendHint(m_bHelpElevator, "helpelevator");

    // A sub-game hides the doctor: the hint waits for the room the child comes back to.
    if (m_bFloorDonePending && m_ptrCurrentScreen &&
        !EqualsNoCase(m_ptrCurrentScreen->ObjectType(), "subgame")) {
        SendTo(m_ptrCurrentScreen.get(), "toobj_doctor_runstate_floordone");
        m_bFloorDonePending = false;
    }
}

void GameLogicLayer::ScreenPrevious() {
    // Needs a previous screen, which is cleared after one use, so a second screenprevious in a row
    // is logged and ignored.
    if (!m_ptrPreviousScreen || !m_ptrScreenKeeper) {
        LogEvent("screenprevious with no previous screen; ignored", 10, "General");
        return;
    }
    if (m_ptrCurrentScreen) {
        m_ptrCurrentScreen->TurnOff();
        m_ptrScreenKeeper->SaveScreen(m_ptrCurrentScreen.get());
        // The screen being left is released unless it is the same screen as the one coming back.
        if (!SameScreen(m_ptrCurrentScreen.get(), m_ptrPreviousScreen.get())) {
            m_ptrScreenKeeper->FreeToReleaseScreen(m_ptrCurrentScreen.get());
        }
    }
    // Unlike ChangeScreen, no tool bar, cursor or hint rules run here, and the screen that was
    // left is not kept as the previous one.
    m_ptrScreenKeeper->LoadScreen(m_ptrPreviousScreen.get());
    m_ptrCurrentScreen = std::move(m_ptrPreviousScreen);
    m_ptrPreviousScreen.reset();
    m_ptrCurrentScreen->TurnOn();
    LogEvent("Screen shown: " + m_ptrCurrentScreen->ObjectName(), 20, "General");
}

void GameLogicLayer::SubgameMessage(const std::vector<std::string>& fields) {
    const std::string what = Field(fields, 1);
    const bool won = EqualsNoCase(what, "won");
    if (won || EqualsNoCase(what, "lost")) {
        // The photo cursor, hidden when the sub-game began, is shown again before the way back.
        if (g_bPhotoOn) Self("toscreen_cursors_showobj_personcursor");
        // subgamedone changes back to the room, so the won or lost notice goes to the room's
        // patients, not to the sub-game.
        Self("subgamedone");
        SendTo(m_ptrCurrentScreen.get(),
               won ? "totype_patient_useraction_gamewon" : "totype_patient_useraction_gamelost");
        // SubgameDone's cursor change set the skip flag; clearing it lets the next click reach the
        // room.
        m_bSkipScreenClick = false;
        return;
    }
    // Refused before anything changes: the photo cursor would stay hidden for good.
    if (!m_ptrScreenKeeper || !m_ptrScreenKeeper->DoesScreenExist(what)) {
        LogEvent("subgame names the screen " + what + ", which is not listed; ignored", 10,
                 "General");
        return;
    }
    if (g_bPhotoOn) Self("toscreen_cursors_hideobj_personcursor");
    // The room stays held as the previous screen until the child is back in it.
    Self("cs_" + what);
}

void GameLogicLayer::SubgameDone() {
    if (!m_ptrPreviousScreen) {
        LogEvent("subgamedone with no previous screen; ignored", 10, "General");
        return;
    }
    // The room is reached by name through an ordinary screen change, which makes the sub-game the
    // new previous screen.
    Self("cs_" + m_ptrPreviousScreen->ObjectName());
    // Read after the screen change: the cursor in hand before the sub-game comes back.
    Self("cursor_" + m_strPreviousCursor);
}

void GameLogicLayer::ExitOnDemand() {
    m_bCursorsActive = true;
    // Turns on mouse handling by the cursors screen and asks it to show its dialog objects;
    // endexitondemand turns that handling off again.
    SendTo(m_ptrCursorsScreen.get(), "showtype_dialog");
}

void GameLogicLayer::StartScreenWalk(bool toolsToo) {
    // Both walks start on screen 0, pass 1, using the keeper's list of screens and the global
    // tools as actions.
    m_nWalkScreen = 0;
    m_nWalkAction = 0;
    m_nWalkPass = 1;
    m_cWalkScreens.clear();
    if (m_ptrScreenKeeper) m_ptrScreenKeeper->EnumerateScreens(m_cWalkScreens);
    m_cWalkActions = ListGlobalTools();
    StopWalkTimer();
    // Runs one step a second. The callback reaches the layer through g_ptrGameLogicLayer and does
    // nothing once the layer is gone.
    m_nWalkTimerID = kiv::CurrentTimers().SetTimer(1000, [toolsToo](kiv::TimerId) {
        if (!g_ptrGameLogicLayer) return;
        if (toolsToo) {
            g_ptrGameLogicLayer->EnumerateScreenVerification();
        } else {
            g_ptrGameLogicLayer->EnumerateScreen2Verification();
        }
    });
}

void GameLogicLayer::StopWalkTimer() {
    if (m_nWalkTimerID != 0) kiv::CurrentTimers().KillTimer(m_nWalkTimerID);
    m_nWalkTimerID = 0;
}

void GameLogicLayer::WalkToScreen(const std::string& name) {
    LogEvent("Current Screen: " + name, 20, "General");
    Self("cs_" + name);
    // Each screen change is logged and beeped so that someone watching can follow the walk.
    CurrentGameHost().Beep();
}

void GameLogicLayer::EnumerateScreenVerification() {
    // The pass limit is checked first so a walk with no tools still moves from screen to
    // screen instead of counting passes for ever.
    if (m_nWalkAction >= m_cWalkActions.size() && m_nWalkPass < 6) {
        ++m_nWalkPass;
        m_nWalkAction = 0;
    } else if (m_nWalkPass < 6) {
        // The walk ends when a tool message falls due after the last listed screen has been walked
        // to; exitgame then shuts the game down.
        if (m_nWalkScreen >= m_cWalkScreens.size()) {
            StopWalkTimer();
            Self("exitgame");
            return;
        }
        // For example, tool "knife" gives
        // "toscreen_currentscreen_totype_patient_useraction_knifemouseclick".
        const std::string message = "toscreen_currentscreen_totype_patient_useraction_" +
                                    m_cWalkActions[m_nWalkAction] + "mouseclick";
        Self(message);
        LogEvent("Current Message: " + message, 10, "General");
        ++m_nWalkAction;
    } else {
        if (m_nWalkScreen < m_cWalkScreens.size()) WalkToScreen(m_cWalkScreens[m_nWalkScreen]);
        ++m_nWalkScreen;
        m_nWalkPass = 1;
    }
}

void GameLogicLayer::EnumerateScreen2Verification() {
    // Without tools, this shows one listed screen per timer step, then sends exitgame once all of
    // them have been shown.
    if (m_nWalkScreen < m_cWalkScreens.size()) {
        WalkToScreen(m_cWalkScreens[m_nWalkScreen]);
        ++m_nWalkScreen;
        return;
    }
    StopWalkTimer();
    LogEvent("Exiting Game", 20, "General");
    Self("exitgame");
}
