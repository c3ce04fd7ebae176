/*
 * Runs each fuzz input against the sample game in a fresh program state while keeping a scratch
 * folder and a headless graphics device for the whole run. The Process singleton holds both, plus
 * the per-input clock, message boxes and built objects. A target calls BeginInput, then Shadow,
 * Build or Exercise (or StartGame, Send and StopGame), and then EndInput. EndInput releases every
 * object Build recorded and uninstalls the services, and it stops a game left running. The
 * singleton is made on the first call to P() and removes its folder at normal exit.
 */
#include "Harness.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/Globals.h"
#include "engine/GameObjectMemento.h"
#include "flow/GameLogicLayer.h"
#include "flow/IntelliTester.h"
#include "gfx/Graphics.h"
#include "platform/AudioServices.h"
#include "platform/Bitmap.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/SdlGraphicsDevice.h"
#include "platform/Shutdown.h"
#include "platform/Timers.h"
#include "registry/GlobalRegistries.h"
#include "registry/ObjectFactory.h"
#include "registry/QuestionList.h"
#include "util/DataFiles.h"
#include "util/TestingObject.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// Scratch folder names have the form prefix, pid, '-', and the six characters mkdtemp fills in;
// RemoveStaleScratch reads the pid back out of that shape.
constexpr std::string_view kScratchPrefix = "kivfuzz-";

// Removes the scratch folders (kivfuzz-PID-XXXXXX) of our own processes that have ended.
// A fuzzer that finds a crash, a timeout or an out-of-memory ends at once, without the
// clean-up at exit, and a killed replay does too; the next run tidies up after them.
void RemoveStaleScratch(const fs::path& root) {
    std::error_code ec;
    // Passing ec means a missing or unreadable root gives no entries instead of throwing.
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kScratchPrefix)) continue;
        const char* first = name.data() + kScratchPrefix.size();
        const char* last = name.data() + name.size();
        pid_t pid = 0;
        const auto [end, error] = std::from_chars(first, last, pid);
        // For example, "kivfuzz-4321-a8Qz1b" parses 4321 and stops on the '-'. A name with no
        // digits, no '-' after them, or a pid of 0 is skipped.
        if (error != std::errc() || end == last || *end != '-' || pid <= 0) continue;
        // Signal 0 only tests whether the process exists. A folder is removed only when kill fails
        // with ESRCH, so a live process or one that gives EPERM keeps its folder, and so does this
        // process.
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat info {};
        // lstat judges a symlink by the link itself, and only folders owned by the effective user
        // go.
        if (::lstat(entry.path().c_str(), &info) != 0 || info.st_uid != ::geteuid()) continue;
        fs::remove_all(entry.path(), ec);
    }
}

// The state of the whole run, shared by every input.
struct Process {
    fs::path base, user;
    std::string data = KIV_FUZZ_DATA_DIR;
    QuietParent parent;
    // Fresh per input.
    std::unique_ptr<kiv::ManualTimers> timers;
    std::unique_ptr<kiv::RecordingMessageBoxes> messages;
    std::vector<std::shared_ptr<IGameObject>> objects;
    // Set by StartGame and cleared by StopGame, so EndInput can stop a game a target left running.
    bool gameRunning = false;

    Process() {
        // Memory-backed when the machine has it: every input writes a few files.
        // KIV_FUZZ_SCRATCH names another folder to make it in.
        const char* scratch = std::getenv("KIV_FUZZ_SCRATCH");
        // The environment variable wins, then /dev/shm when it exists, then the system temp
        // folder.
        fs::path root = scratch != nullptr && *scratch != '\0' ? fs::path(scratch)
                        : fs::exists("/dev/shm")               ? fs::path("/dev/shm")
                                                               : fs::temp_directory_path();
        RemoveStaleScratch(root);
        std::string pattern =
            (root / (std::string(kScratchPrefix) + std::to_string(::getpid()) + "-XXXXXX"))
                .string();
        // mkdtemp rewrites the XXXXXX in place, so pattern then names the real folder. Nothing can
        // run without the folder, hence the abort.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        base = pattern;
        user = base / "user";
        // Every input builds objects showing the same sample pictures: decoding them once
        // for the whole run makes the targets many times faster. The cache knows a file by
        // its bytes, so the fuzzed file is always decoded as it is now. All the sample
        // game's pictures take about 60 MB. KIV_FUZZ_PICTURE_CACHE=0 turns it off, to
        // measure what it saves.
        const char* cache = std::getenv("KIV_FUZZ_PICTURE_CACHE");
        // The device keeps the textures made from the same files too (as much again).
        auto device = kiv::SdlGraphicsDevice::CreateHeadless();
        if (cache == nullptr || std::string(cache) != "0") {
            // 256 << 20 is 268,435,456 bytes (256 MiB), and the same limit goes to each cache.
            kiv::SetGamePictureCache(std::size_t{256} << 20);
            // CreateHeadless may return null; then only the picture cache is set, and Draw later
            // finds no device.
            if (device) device->SetTextureCache(std::size_t{256} << 20);
        }
        InitGraphicsWithDevice(std::move(device));
    }
    ~Process() {
        kiv::SetGamePictureCache(0);
        ReleaseGraphics();
        std::error_code ec;
        fs::remove_all(base, ec);
    }
};

Process& P() {
    // A function-local static is built on first use and destroyed at normal exit, not when the
    // process is killed.
    static Process process;
    return process;
}

// Leading separators are stripped so root / relative stays under root. For example, "\Info\x.txt"
// becomes root/Info/x.txt.
fs::path OnDisk(const fs::path& root, const std::string& programPath) {
    std::string relative = programPath;
    while (!relative.empty() && (relative[0] == '\\' || relative[0] == '/')) relative.erase(0, 1);
    for (char& c : relative) c = c == '\\' ? '/' : c;
    return root / relative;
}

}  // namespace

// For example, a first byte of 200 with count 7 gives 200 % 7 = 4. An empty input or a count of 0
// returns 0 and consumes nothing.
std::size_t Input::Choose(std::size_t count) {
    if (m_bytes.empty() || count == 0) return 0;
    const auto choice = static_cast<unsigned char>(m_bytes[0]) % count;
    m_bytes.remove_prefix(1);
    return choice;
}

void BeginInput() {
    Process& p = P();
    std::error_code ec;
    // Files shadowed by the previous input are wiped, so each input starts from the sample game
    // alone.
    fs::remove_all(p.user, ec);
    fs::create_directories(p.user);
    ResetGlobals();
    g_strAppPath = p.data;
    p.messages = std::make_unique<kiv::RecordingMessageBoxes>(false);
    kiv::InstallMessageBoxes(p.messages.get());
    kiv::InstallFolder(std::make_unique<kiv::ProgramFolder>(p.data, p.user.string()));
    p.timers = std::make_unique<kiv::ManualTimers>();
    // The clock and the timers come from the same ManualTimers, so Tick moves both.
    kiv::InstallTimeServices(&p.timers->GetClock(), p.timers.get());
    kiv::InstallAudio(std::make_unique<kiv::AudioServices>(false));
    AnimatingObjects = std::make_unique<kiv::KeyedList<IGameObject*>>();
    g_cGlobalObjects = std::make_unique<kiv::KeyedList<std::shared_ptr<IGameObject>>>();
    CreateGameEventLog();
}

void EndInput() {
    Process& p = P();
    if (p.gameRunning) StopGame();
    // KIV_FUZZ_DEBUG=1 shows what an input did: the objects built and the event log.
    if (std::getenv("KIV_FUZZ_DEBUG") != nullptr) {
        std::fprintf(stderr, "-- %zu objects built, %zu message boxes; event log:\n",
                     p.objects.size(), p.messages->Messages().size());
        std::ifstream log(p.user / "general.txt", std::ios::binary);
        std::fprintf(stderr, "%s\n", std::string(std::istreambuf_iterator<char>(log), {}).c_str());
    }
    // Objects are turned off and released while the globals and services they may use are still
    // installed.
    for (auto& object : p.objects) {
        object->TurnOff();
        object->Release(true);
    }
    p.objects.clear();
    SetTesterSwitch(TesterMode::Off, "");
    kiv::ClearShutdownRequest();
    ClearQuestionList();
    DropGameEventLog();
    ResetGlobals();
    // Each service is uninstalled before its owner is reset, so no installed pointer is left
    // pointing at a freed object.
    kiv::InstallTimeServices(nullptr, nullptr);
    p.timers.reset();
    kiv::InstallMessageBoxes(nullptr);
    p.messages.reset();
    kiv::InstallFolder(nullptr);
}

void Shadow(const std::string& programPath, std::string_view bytes) {
    const fs::path file = OnDisk(P().user, programPath);
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // Rescan.
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The folder is rescanned so later reads see the new file.
    kiv::Folder().Rescan();
}

std::string UserPath(const std::string& programPath) {
    return OnDisk(P().user, programPath).string();
}

std::string SampleFile(const std::string& programPath) {
    std::ifstream in(OnDisk(P().data, programPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::shared_ptr<IGameObject> Build(const std::string& header) {
    auto object = CreateGameObject(g_strAppPath + header, nullptr, &P().parent);
    // Only built objects are kept for release in EndInput; a null result is returned as it is.
    if (object) P().objects.push_back(object);
    return object;
}

void Tick(int ticks, int ms) {
    // With the default ms, Tick(3) advances 300 ms in three separate steps, so timers due in
    // between fire at each step.
    for (int i = 0; i < ticks; ++i) P().timers->Advance(ms);
}

void Draw(IGameObject& object) {
    kiv::GraphicsDevice* device = g_ptrDevice.get();
    if (device == nullptr) return;
    device->Clear(0xFF000000);
    device->BeginScene();
    object.RefreshDirectX(nullptr, 0, 0);
    device->EndScene();
    device->Present();
}

void Poke(IGameObject& object) {
    const int x = object.xpos(), y = object.ypos(), w = object.width(), h = object.height();
    // The points are the centre, just inside two opposite corners, just outside the top-left, a
    // fixed point, and (-1, -1). For example, x=100, y=50, w=40, h=20 gives the centre (120, 60).
    const int points[][2] = {{x + w / 2, y + h / 2}, {x + 1, y + 1}, {x + w - 1, y + h - 1},
                             {x - 1, y - 1},         {400, 300},     {-1, -1}};
    for (const auto& point : points) {
        // Values outside the int16 range wrap when cast.
        const auto px = static_cast<std::int16_t>(point[0]);
        const auto py = static_cast<std::int16_t>(point[1]);
        object.AreWeOnTheObject(px, py);
        object.PeekCurrentState(px, py, "handmouseclick");
        object.UpdateGameObject(px, py, "handmouseover");
        object.UpdateGameObject(px, py, "handmouseclick");
        Tick(1);
    }
}

namespace {

// The memento of `object` as the saved game holds it: written to a file, read back.
std::shared_ptr<GameObjectMemento> RoundTrip(IGameObject& object) {
    GameObjectMemento memento;
    object.CreateMemento(memento);
    // The memento goes through the same text-stream file code a saved game uses.
    const std::string path = g_strAppPath + "\\fuzzmemento.txt";
    {
        TextStream out = OpenTextStream(path, ForWriting, true);
        memento.SaveToFile(out);
        out.Close();
    }
    TextStream in = OpenTextStream(path, ForReading, false);
    in.ReadLine();  // the block's "begin"
    auto back = std::make_shared<GameObjectMemento>();
    back->LoadFromFile(in);
    return back;
}

void Session(IGameObject& object) {
    object.TurnOn();
    Tick(3);
    Poke(object);
    Tick(5);
    Draw(object);
}

}  // namespace

std::shared_ptr<IGameObject> Exercise(const std::string& header) {
    auto object = Build(header);
    if (!object) return nullptr;
    Session(*object);
    // The flag is raised only for the duration of Verify.
    g_bVerifying = true;
    object->Verify();
    g_bVerifying = false;
    // The memento is taken while the object is still on, as it is after its session.
    auto memento = RoundTrip(*object);
    object->TurnOff();

    // The copy is built only after the original is turned off, then restored from the memento
    // before its own session.
    auto copy = Build(header);
    if (!copy) return nullptr;
    copy->LoadMemento(*memento);
    Session(*copy);
    return copy;
}

void LoadRegistries(bool withObjects) {
    LoadGlobalSoundStates();
    LoadGlobalScripts();
    if (!withObjects) return;
    LoadGlobalPictures();
    LoadGlobalGameObjects(nullptr, &P().parent);
}

GameLogicLayer& StartGame() {
    Process& p = P();
    p.gameRunning = true;
    g_ptrGameLogicLayer = std::make_shared<GameLogicLayer>();
    LoadGlobalSoundStates();
    LoadGlobalScripts();
    LoadGlobalPictures();
    // Here the logic layer is the parent, not QuietParent, so messages from the global objects
    // reach the game.
    LoadGlobalGameObjects(nullptr, g_ptrGameLogicLayer.get());
    LoadQuestionList(g_strAppPath + kQuestionListFile);
    g_ptrGameLogicLayer->Initialize(nullptr);
    g_ptrGameLogicLayer->TurnOn();
    return *g_ptrGameLogicLayer;
}

void StopGame() {
    Process& p = P();
    p.gameRunning = false;
    if (g_ptrGameLogicLayer) {
        // The local copy keeps the layer alive through TurnOff and Release even after the global
        // is reset.
        std::shared_ptr<GameLogicLayer> layer = g_ptrGameLogicLayer;
        if (std::getenv("KIV_FUZZ_DEBUG") != nullptr && layer->CurrentScreen() != nullptr) {
            std::fprintf(stderr, "-- the game stops on %s\n",
                         layer->CurrentScreen()->ObjectName().c_str());
        }
        layer->TurnOff();
        layer->Release();
        g_ptrGameLogicLayer.reset();
    }
    // The flag is raised only while the global objects release themselves.
    g_bReleasingGlobals = true;
    if (g_cGlobalObjects) {
        for (auto& entry : *g_cGlobalObjects) entry.item->Release(true);
    }
    g_bReleasingGlobals = false;
    // The list is replaced by an empty one rather than reset, so later code still finds a list.
    g_cGlobalObjects = std::make_unique<kiv::KeyedList<std::shared_ptr<IGameObject>>>();
    g_cGlobalSoundStates.reset();
    g_cGlobalScriptStates.reset();
    g_cGlobalPictures.reset();
    ClearQuestionList();
}

void Send(const std::string& message) {
    // Holds the layer for the whole call, as in StopGame.
    std::shared_ptr<GameLogicLayer> layer = g_ptrGameLogicLayer;
    if (!layer) return;
    bool isValid = false;
    layer->HandleMessage(message, nullptr, false, isValid);
}

std::vector<std::string> Lines(std::string_view text, std::size_t limit) {
    std::vector<std::string> lines;
    // limit counts kept lines only. For example, "a\r\n\nb" gives "a" and "b".
    while (!text.empty() && lines.size() < limit) {
        const std::size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        // end + 1 skips the '\n' itself; a last line with no '\n' ends the loop at the npos check.
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace fuzz
