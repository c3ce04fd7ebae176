#include "core/Program.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/GameSession.h"
#include "core/Globals.h"
#include "core/MediaCheck.h"
#include "core/Settings.h"
#include "engine/ScriptFiles.h"
#include "flow/GameHost.h"
#include "flow/GameLogicLayer.h"
#include "flow/IntelliTester.h"
#include "flow/ModeScripts.h"
#include "flow/ScreenKeeper.h"
#include "flow/TesterFeed.h"
#include "gfx/Graphics.h"
#include "platform/AudioServices.h"
#include "platform/DisplayWatch.h"
#include "platform/EventLoop.h"
#include "platform/ExecutablePath.h"
#include "platform/MessageBox.h"
#include "platform/PlainFiles.h"
#include "platform/ProgramFolder.h"
#include "platform/SdlMessageBoxes.h"
#include "platform/SdlWindows.h"
#include "platform/Shutdown.h"
#include "platform/Timers.h"
#include "platform/Windowing.h"
#include "registry/GlobalRegistries.h"
#include "registry/ObjectFactory.h"
#include "ui/DialogAnswers.h"
#include "ui/KivDoctorPrompt.h"
#include "ui/RoleModel.h"
#include "ui/StartWindows.h"
#include "ui/frmProgressBar.h"
#include "util/DataFiles.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

namespace {

struct Options {
    std::string dataRoot = kiv::DefaultDataRoot();
    std::string userRoot = kiv::DefaultUserRoot();
    bool headless = false;
    bool start = false;
    long frames = -1;  // headless: run until the game ends
    std::string screenshot;
    TesterMode tester = TesterMode::Off;
    std::string testerFile;
    std::vector<std::string> answers;
    bool window = false;
    bool verify = false;
    bool printDataDir = false;
    std::string walk;  // "", "screens" or "tools"
};

void PrintUsage() {
    std::printf(
        "Usage: kivdoctor [options]\n"
        "  --data DIR              the game's data folder (default: %s)\n"
        "  --user-dir DIR          where settings and saved games go (default: %s)\n"
        "  --window                play in an 800 x 600 window instead of full screen\n"
        "  --headless              run without display or sound card, in virtual time\n"
        "  --start                 start the game at once\n"
        "  --frames N              headless: stop after N frames (50 ms each)\n"
        "  --screenshot FILE       headless: write the last frame as PNG\n"
        "  --tester play|record FILE   replay or record mouse input\n"
        "  --tester feed FILE|-    headless: take actions and screenshot requests as the\n"
        "                          run goes (see the author's guide)\n"
        "  --answer NAME=VALUE     answer a start-up question (headless)\n"
        "  --verify                check every screen and tool of the data, then exit\n"
        "  --walk screens|tools    walk through every screen (diagnostics)\n"
        "  --print-data-dir        print the data folder in use, then exit\n"
        "  --version               print the version\n",
        kiv::DefaultDataRoot().c_str(), kiv::DefaultUserRoot().c_str());
}

// Parses the command line; false (after a message) when it cannot be used.
bool ParseOptions(int argc, char** argv, Options& options, int& exitCode) {
    auto needs = [&](int i, int count) {
        if (i + count < argc) return true;
        std::fprintf(stderr, "kivdoctor: %s needs %d value(s)\n", argv[i], count);
        exitCode = 2;
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--data" || arg == "--user-dir") {
            if (!needs(i, 1)) return false;
            (arg == "--data" ? options.dataRoot : options.userRoot) = argv[++i];
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--start") {
            options.start = true;
        } else if (arg == "--window") {
            options.window = true;
        } else if (arg == "--verify") {
            options.verify = true;
        } else if (arg == "--print-data-dir") {
            options.printDataDir = true;
        } else if (arg == "--frames") {
            if (!needs(i, 1)) return false;
            char* end = nullptr;
            options.frames = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || options.frames < 0) {
                std::fprintf(stderr, "kivdoctor: --frames needs a whole number\n");
                exitCode = 2;
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!needs(i, 1)) return false;
            options.screenshot = argv[++i];
        } else if (arg == "--tester") {
            if (!needs(i, 2)) return false;
            const std::string_view mode = argv[++i];
            if (mode != "play" && mode != "record" && mode != "feed") {
                std::fprintf(stderr, "kivdoctor: --tester takes play, record or feed\n");
                exitCode = 2;
                return false;
            }
            options.tester = mode == "play"   ? TesterMode::Play
                             : mode == "feed" ? TesterMode::Feed
                                              : TesterMode::Record;
            options.testerFile = argv[++i];
        } else if (arg == "--answer") {
            if (!needs(i, 1)) return false;
            options.answers.emplace_back(argv[++i]);
        } else if (arg == "--walk") {
            if (!needs(i, 1)) return false;
            options.walk = argv[++i];
            if (options.walk != "screens" && options.walk != "tools") {
                std::fprintf(stderr, "kivdoctor: --walk takes screens or tools\n");
                exitCode = 2;
                return false;
            }
        } else if (arg == "--version") {
            std::printf("%s %s\n", kProgramTitle, KIV_VERSION);
            exitCode = 0;
            return false;
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            exitCode = 0;
            return false;
        } else {
            std::fprintf(stderr, "kivdoctor: unknown option %s\n", argv[i]);
            PrintUsage();
            exitCode = 2;
            return false;
        }
    }
    // Virtual time runs flat out: without a frame count, only a walk or the end of a replay
    // can end the run, so anything else would spin for ever. The lint ends by itself.
    if (options.headless && options.frames < 0 && options.walk.empty() &&
        options.tester != TesterMode::Play && options.tester != TesterMode::Feed &&
        !options.verify) {
        std::fprintf(stderr,
                     "kivdoctor: --headless needs --frames N (or --walk, --tester play, "
                     "--tester feed or --verify)\n");
        exitCode = 2;
        return false;
    }
    // Only virtual time waits for the feed's next line.
    if (!options.headless && options.tester == TesterMode::Feed) {
        std::fprintf(stderr, "kivdoctor: --tester feed needs --headless\n");
        exitCode = 2;
        return false;
    }
    // Headless, nobody presses the prompt's play button: a walk would end before it began.
    if (options.headless && !options.walk.empty() && !options.start) {
        std::fprintf(stderr, "kivdoctor: --walk needs --start when headless\n");
        exitCode = 2;
        return false;
    }
    return true;
}

// The settings the start prompt would read, and the difficulty safe mode forces: for the
// lint, which starts the game without the start-up windows.
void ReadStartSettings() {
    ReadSettingsFiles();
    ReadGameMode();
    if (g_bSafeMode) g_strDifficulty = "Easy";
}

// The loading window as the start-up sequence drives it; input is handled between ticks so
// the window is repainted while the game loads.
class LoadingAdapter : public LoadingWindow {
public:
    LoadingAdapter(frmProgressBar& bar, kiv::EventLoop* loop) : m_bar(bar), m_loop(loop) {}
    void TurnOnProgressBar() override { m_bar.TurnOnProgressBar(); }
    void RegisterTick() override {
        m_bar.RegisterTick();
        if (m_loop != nullptr) m_loop->DoEvents();
    }
    void TurnOffProgressBar() override { m_bar.TurnOffProgressBar(); }

private:
    frmProgressBar& m_bar;
    kiv::EventLoop* m_loop;
};

// The --answer words as the dialogs take them; false (after a message) for a bad one.
bool FillAnswers(const Options& options, kiv::DialogAnswers& answers) {
    for (const std::string& answer : options.answers) {
        std::string error;
        if (!answers.Add(answer, &error)) {
            std::fprintf(stderr, "kivdoctor: --answer %s: %s\n", answer.c_str(), error.c_str());
            return false;
        }
    }
    return true;
}

void StartWalk(const Options& options) {
    if (!options.walk.empty() && g_ptrGameLogicLayer) {
        g_ptrGameLogicLayer->StartScreenWalk(options.walk == "tools");
    }
}

// The prompt's hand-over to the game: start-up with the loading window, then the walk the
// command line asked for. False, with a shutdown requested, when the game cannot start.
bool StartGameFromPrompt(const Options& options, const GameOptions& game, LoadingWindow& loading) {
    if (!StartUpGame(game, &loading)) {
        kiv::RequestShutdown("no graphics device");
        return false;
    }
    StartWalk(options);
    return true;
}

bool TesterPlaying() { return g_ptrIntelliTester && g_ptrIntelliTester->Playing(); }

// The game in virtual time: every frame moves the clock 50 ms without sleeping. The
// start-up windows answer their questions themselves; --start presses the prompt's play
// button. Without a frame count, a replay ends the run when it ends.
int RunHeadless(const Options& options) {
    kiv::DialogAnswers answers;
    if (!FillAnswers(options, answers)) return 2;
    std::unique_ptr<std::istream> feedFile;
    std::unique_ptr<TesterFeed> feed;
    if (options.tester == TesterMode::Feed) {
        if (options.testerFile != "-") {
            feedFile = kiv::OpenPlainInput(options.testerFile);
            if (!feedFile) {
                std::fprintf(stderr, "kivdoctor: cannot read the tester feed %s\n",
                             options.testerFile.c_str());
                return 1;
            }
        }
        feed = std::make_unique<TesterFeed>(
            feedFile ? *feedFile : std::cin, std::cout,
            [](const std::string& file) { return g_ptrDevice && g_ptrDevice->Screenshot(file); });
    }
    kiv::ManualTimers timers;
    kiv::InstallTimeServices(&timers.GetClock(), &timers);
    kiv::InstallAudio(std::make_unique<kiv::AudioServices>(false));
    int exitCode = 0;
    bool gameRunning = false;
    StartWindows* startWindows = nullptr;
    StartActions actions;
    actions.startGame = [&] {
        LoadingAdapter loading(startWindows->Loading(), nullptr);
        gameRunning = StartGameFromPrompt(options, GameOptions{true, false}, loading);
        if (!gameRunning) exitCode = 1;
    };
    {
        StartWindows windows(actions, &answers);
        startWindows = &windows;
        if (windows.Start()) {
            if (options.start) windows.Prompt().btnNormal_Click();
            const bool untilReplayEnds = options.frames < 0 && options.tester != TesterMode::Off &&
                                         options.tester != TesterMode::Record;
            long frame = 0;
            for (; options.frames < 0 || frame < options.frames; ++frame) {
                // Without a game nothing would ever end an unlimited run.
                if (kiv::ShutdownRequested() || (options.frames < 0 && !gameRunning)) break;
                if (untilReplayEnds && !TesterPlaying()) {
                    // The replay starts with the game, so not playing at the first frame
                    // means the file could not be played.
                    if (frame == 0) {
                        std::fprintf(stderr, "kivdoctor: cannot play the tester file %s\n",
                                     options.testerFile.c_str());
                        exitCode = 1;
                    } else {
                        std::fprintf(stderr, "kivdoctor: tester playback ended after %ld frames\n",
                                     frame);
                    }
                    break;
                }
                if (feed && !feed->BeforeFrame(frame, g_ptrIntelliTester.get())) break;
                timers.Advance(GameLogicLayer::kFrameIntervalMs);
            }
            // A shot of the last frame is still due; one of a frame never reached fails.
            if (feed && feed->Error().empty()) feed->BeforeFrame(frame, g_ptrIntelliTester.get());
            if (feed && feed->Error().empty() && feed->Waiting()) {
                std::fprintf(stderr, "kivdoctor: the run ended at frame %ld, before frame %ld\n",
                             frame, feed->WaitingFrame());
                exitCode = 1;
            }
            if (feed && !feed->Error().empty()) {
                std::fprintf(stderr, "kivdoctor: tester feed: %s\n", feed->Error().c_str());
                exitCode = 1;
            }
            if (!options.screenshot.empty() &&
                (g_ptrDevice == nullptr || !g_ptrDevice->Screenshot(options.screenshot))) {
                std::fprintf(stderr, "kivdoctor: cannot write the screenshot %s\n",
                             options.screenshot.c_str());
                exitCode = 1;
            }
            if (gameRunning) ShutDownGame();
        } else {
            exitCode = 1;
        }
    }
    kiv::InstallAudio(nullptr);
    kiv::InstallTimeServices(nullptr, nullptr);
    return exitCode;
}

// What the game needs from its window.
class WindowHost : public GameHost {
public:
    explicit WindowHost(kiv::EventLoop& loop) : m_loop(loop) {}
    void ShowSystemCursor(bool show) override {
        // A lost display would never answer.
        if (!kiv::DisplayLost()) kiv::ShowSystemCursor(show);
    }
    void Beep() override { kiv::Audio().Beep(); }
    void ProcessPendingInput() override { m_loop.DoEvents(); }

private:
    kiv::EventLoop& m_loop;
};

int RunWindowed(const Options& options) {
    kiv::EventLoop loop;
    std::unique_ptr<kiv::SdlWindows> desktop = kiv::SdlWindows::Create();
    if (desktop) kiv::InstallWindows(desktop.get());
    kiv::SdlMessageBoxes messageBoxes;
    kiv::InstallMessageBoxes(&messageBoxes);
    WindowHost host(loop);
    InstallGameHost(&host);
    kiv::InstallAudio(std::make_unique<kiv::AudioServices>(true));
    int exitCode = 0;
    bool gameRunning = false;
    StartWindows* startWindows = nullptr;
    StartActions actions;
    actions.chooseFile = kiv::ZenityFileChooser();
    actions.startGame = [&] {
        LoadingAdapter loading(startWindows->Loading(), &loop);
        gameRunning = StartGameFromPrompt(options, GameOptions{false, !options.window}, loading);
        if (!gameRunning) exitCode = 1;
    };
    {
        StartWindows windows(actions, nullptr);
        startWindows = &windows;
        if (windows.Start()) {
            loop.SetInputHandler([&](const kiv::InputEvent& event) {
                if (!gameRunning) {
                    windows.HandleInput(event);
                    return;
                }
                // Closing the game window ends the game as "exitgame" does; every other
                // window is hidden while the game runs.
                if (event.kind == kiv::InputEvent::Kind::Quit ||
                    event.kind == kiv::InputEvent::Kind::Close) {
                    kiv::RequestShutdown("the game window was closed");
                    return;
                }
                HandleGameInput(event);
            });
            if (options.start) windows.Prompt().btnNormal_Click();
            loop.Run();
            loop.SetInputHandler(nullptr);
            // The display was lost and this thread came too late: the watchdog ends the
            // process.
            while (!kiv::ClaimShutdown()) std::this_thread::sleep_for(std::chrono::seconds(1));
            // A signal or a lost display at the prompt ends the program as the desktop's
            // close of the prompt does.
            if (!gameRunning && !windows.Finished()) windows.Prompt().Unload();
            if (gameRunning) ShutDownGame();
        } else {
            exitCode = 1;
        }
    }
    kiv::InstallAudio(nullptr);
    InstallGameHost(nullptr);
    kiv::InstallMessageBoxes(nullptr);
    kiv::InstallWindows(nullptr);
    return exitCode;
}

// Does any object of the tree under `object` have the type that starts with `prefix`?
bool HoldsKind(IGameObject& object, std::string_view prefix) {
    if (kiv::StartsWithNoCase(object.ObjectType(), prefix)) return true;
    for (auto& entry : object.Children()) {
        if (HoldsKind(*entry.item, prefix)) return true;
    }
    return false;
}

// Can the child get away from `screen`? `exits` are where its scripts lead (see
// GameLogicLayer::TakeVerifiedExits); a change to the screen itself is no way out. A sub-game
// leaves through its result, which its play area sends by itself; the tool bar's ways out
// count where it is shown.
bool CanLeave(IGameObject& screen, const std::vector<std::string>& exits, bool toolBarLeaves) {
    const std::string name = screen.ObjectName();
    for (const std::string& to : exits) {
        if (!kiv::EqualsNoCase(to, name)) return true;
    }
    if (kiv::EqualsNoCase(screen.ObjectType(), "subgame") && HoldsKind(screen, "playarea")) {
        return true;
    }
    return GameLogicLayer::ShowsToolBar(name) && toolBarLeaves;
}

// Warns of every shared tool that nothing offers: no script sends tool_NAME (a shelf item in
// a tool room does) and the tool bar does not hold it from the start. A shelf item gone
// from a children file leaves its tool out of the game, and a patient who needs it can
// never be healed. Called before the tools' own scripts are walked.
void WarnOfToolsNoShelfOffers(const std::set<std::string>& offered, IGameObject* tools) {
    if (!g_cGlobalObjects || tools == nullptr) return;
    for (auto& entry : *g_cGlobalObjects) {
        IGameObject& tool = *entry.item;
        if (!kiv::EqualsNoCase(tool.ObjectType(), "tool")) continue;
        const std::string name = tool.ObjectName();
        if (name.size() <= 4 || !kiv::EqualsNoCase(name.substr(name.size() - 4), "tool")) continue;
        const std::string base = kiv::ToLowerAscii(name.substr(0, name.size() - 4));
        if (offered.contains(base)) continue;
        const auto& bar = tools->Children();
        if (std::any_of(bar.begin(), bar.end(), [&name](const auto& child) {
                return kiv::EqualsNoCase(child.item->ObjectName(), name);
            })) {
            continue;
        }
        LogEvent("Warning: the tool " + name + " can never be taken: no script sends tool_" + base +
                     " (a shelf item named " + base +
                     " in a tool room does) and the tool bar does not start with it; put the "
                     "shelf item back in its room's children file",
                 10, "General");
    }
}

// Warns of every listed screen that no way from the intro leads to: a door or a lift button
// gone from a children file leaves the screens behind it out of the game, and nothing else
// notices. Arcade screens are left out: a treatment starts them only at the levels whose
// fragments say so.
void WarnOfScreensNotReached(const std::vector<std::string>& screens,
                             const std::map<std::string, std::vector<std::string>>& leadsTo,
                             const std::set<std::string>& arcadeScreens, IGameObject* tools,
                             IGameObject* cursors) {
    // An intro that leads nowhere is told by the no-way-out check; every other screen
    // would be named here too, which tells the author nothing more.
    const auto intro = leadsTo.find("introscreen");
    if (intro == leadsTo.end() ||
        std::none_of(intro->second.begin(), intro->second.end(), [](const std::string& to) {
            return !to.empty() && !kiv::EqualsNoCase(to, "introscreen");
        })) {
        return;
    }
    std::set<std::string> reached;
    std::vector<std::string> next = {"introscreen"};
    while (!next.empty()) {
        const std::string at = next.back();
        next.pop_back();
        if (at.empty() || !reached.insert(at).second) continue;
        const auto found = leadsTo.find(at);
        if (found == leadsTo.end()) continue;
        for (const std::string& to : found->second) next.push_back(kiv::ToLowerAscii(to));
    }
    for (const std::string& name : screens) {
        if (reached.contains(kiv::ToLowerAscii(name))) continue;
        if ((tools != nullptr && kiv::EqualsNoCase(name, tools->ObjectName())) ||
            (cursors != nullptr && kiv::EqualsNoCase(name, cursors->ObjectName()))) {
            continue;
        }
        if (arcadeScreens.contains(kiv::ToLowerAscii(name))) continue;
        LogEvent("Warning: the screen " + name +
                     " is listed, but no way from the intro leads to it (no script of a screen "
                     "the child can reach sends cs_" +
                     name +
                     "), so the child never sees it; check the door or button that "
                     "should lead there, and the children file that lists it",
                 10, "General");
    }
}

// The content author's lint: every listed screen and every global tool through the
// verification walk; each warning of the event log is printed.
int RunVerify() {
    kiv::ManualTimers timers;
    kiv::InstallTimeServices(&timers.GetClock(), &timers);
    kiv::InstallAudio(std::make_unique<kiv::AudioServices>(false));
    kiv::RecordingMessageBoxes messages(false);
    kiv::InstallMessageBoxes(&messages);
    int problems = 0;
    g_bVerifying = true;
    SplicedSubscripts().clear();  // an earlier game in this process is not this one
    if (StartUpGame(GameOptions{true, false})) {
        ScreenKeeper* keeper = g_ptrGameLogicLayer->Keeper();
        // The tool bar and the cursor layer are built at start-up rather than walked as
        // screens. The tool bar goes first: a way out on it is a way out of every screen that
        // shows it.
        g_ptrGameLogicLayer->TakeVerifiedExits();
        IGameObject* tools = g_ptrGameLogicLayer->ToolsScreen();
        if (tools != nullptr) tools->Verify();
        const std::vector<std::string> toolBarExits = g_ptrGameLogicLayer->TakeVerifiedExits();
        const bool toolBarLeaves = !toolBarExits.empty();
        // Where each screen leads, to find the screens no way from the intro reaches.
        std::map<std::string, std::vector<std::string>> leadsTo;
        std::set<std::string> arcadeScreens;
        if (IGameObject* cursors = g_ptrGameLogicLayer->CursorsScreen()) cursors->Verify();
        std::vector<std::string> screens;
        if (keeper != nullptr) keeper->EnumerateScreens(screens);
        for (const std::string& name : screens) {
            if (auto screen = keeper->GetScreen(name)) {
                g_ptrGameLogicLayer->TakeVerifiedExits();
                screen->Verify();
                std::vector<std::string> exits = g_ptrGameLogicLayer->TakeVerifiedExits();
                if (GameLogicLayer::ShowsToolBar(name)) {
                    exits.insert(exits.end(), toolBarExits.begin(), toolBarExits.end());
                }
                leadsTo[kiv::ToLowerAscii(name)] = exits;
                if (kiv::EqualsNoCase(screen->ObjectType(), "subgame")) {
                    arcadeScreens.insert(kiv::ToLowerAscii(name));
                }
                if (!CanLeave(*screen, exits, toolBarLeaves)) {
                    LogEvent(screen->ObjectName() +
                                 " Warning: nothing on this screen can take the child to another "
                                 "screen (no script of its objects sends cs_, screenprevious, "
                                 "subgame_ or exitgame), so the game is stuck there; check its "
                                 "children file for a missing button, and that button's script",
                             10, "General");
                }
                // Done with: the cache may drop it, so a large game is not held whole.
                keeper->FreeToReleaseScreen(screen.get());
            } else {
                std::printf("%s: cannot be built\n", name.c_str());
                ++problems;
            }
        }
        WarnOfScreensNotReached(screens, leadsTo, arcadeScreens, tools,
                                g_ptrGameLogicLayer->CursorsScreen());
        WarnOfToolsNoShelfOffers(g_ptrGameLogicLayer->VerifiedTools(), tools);
        if (g_cGlobalObjects) {
            for (auto& entry : *g_cGlobalObjects) {
                if (kiv::EqualsNoCase(entry.item->ObjectType(), "tool")) entry.item->Verify();
            }
        }
        // The start-up windows' character is built before the game, so no walk meets it. A
        // missing header is told by the start-up check.
        if (auto character =
                FileExists(g_strAppPath + RoleModel::kCharacterHeader)
                    ? CreateGameObject(g_strAppPath + RoleModel::kCharacterHeader, nullptr, nullptr)
                    : nullptr) {
            character->Verify();
            character->Release(true);
        }
        CheckMediaFiles(g_strAppPath);
        CheckStartUpWindows(g_strAppPath);
        CheckModeScripts(!g_bNotEasy);
        TextStream log = OpenTextStream(g_strAppPath + "\\general.txt", ForReading, false);
        // A file shared by many objects is read, and its fault logged, once by each: one
        // fault, one problem.
        std::set<std::string> printed;
        while (!log.AtEndOfStream()) {
            const std::string line = log.ReadLine();
            if ((kiv::ContainsNoCase(line, "warning") || kiv::ContainsNoCase(line, "could not")) &&
                printed.insert(line).second) {
                std::printf("%s\n", line.c_str());
                ++problems;
            }
        }
        ShutDownGame();
    } else {
        ++problems;
    }
    std::set<std::string> shownOnce;
    for (const auto& shown : messages.Messages()) {
        if (!shownOnce.insert(shown.text).second) continue;
        std::printf("%s\n", shown.text.c_str());
        ++problems;
    }
    g_bVerifying = false;
    kiv::InstallMessageBoxes(nullptr);
    kiv::InstallAudio(nullptr);
    kiv::InstallTimeServices(nullptr, nullptr);
    std::printf("%d problem(s)\n", problems);
    return problems == 0 ? 0 : 1;
}

}  // namespace

int RunProgram(int argc, char** argv) {
    Options options;
    int exitCode = 0;
    if (!ParseOptions(argc, argv, options, exitCode)) return exitCode;
    if (options.printDataDir) {
        // After every option is read, so that a --data anywhere on the line is reported.
        std::printf("%s\n", options.dataRoot.c_str());
        return 0;
    }

    kiv::RequestShutdownOnSignals();
    kiv::InstallFolder(std::make_unique<kiv::ProgramFolder>(options.dataRoot, options.userRoot));
    g_strAppPath = options.dataRoot;
    SetTesterSwitch(options.tester, options.testerFile);
    if (options.verify) {
        ReadStartSettings();
        exitCode = RunVerify();
    } else {
        exitCode = options.headless ? RunHeadless(options) : RunWindowed(options);
    }
    // Given back here rather than by static destruction at exit, whose order is no one's.
    kiv::InstallFolder(nullptr);
    return exitCode;
}
