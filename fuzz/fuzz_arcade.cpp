// Arcade cell lists, cell files and the shooter's formations: the input replaces one of
// them; the game's screen goes through a session, then its area plays a round on the
// clock with the mouse moving and clicking over it.

#include "Harness.h"

namespace {

struct Slot {
    const char* file;
    const char* screen;
    const char* area;
};

constexpr const char* kBobbler = "\\Info\\screens\\bobblerscreen\\bobblerscreen.txt";
constexpr const char* kBreaker = "\\Info\\screens\\blinkerscreen\\blinkerscreen.txt";
constexpr const char* kShooter = "\\Info\\screens\\shooterscreen\\shooterscreen.txt";

constexpr Slot kSlots[] = {
    {"\\Info\\screens\\bobblerscreen\\cellfile.txt", kBobbler, "bobbler"},
    {"\\Info\\screens\\bobblerscreen\\celllist.txt", kBobbler, "bobbler"},
    {"\\Info\\screens\\blinkerscreen\\cellfile.txt", kBreaker, "breaker"},
    {"\\Info\\screens\\blinkerscreen\\celllist.txt", kBreaker, "breaker"},
    {"\\Info\\screens\\shooterscreen\\cellfile.txt", kShooter, "zapper"},
    {"\\Info\\screens\\shooterscreen\\celllist.txt", kShooter, "zapper"},
    {"\\Info\\shooterdata.txt", kShooter, "zapper"},
};

// A round of the game on the screen's reloaded copy, still on after its session.
void PlayRound(const Slot& slot, IGameObject& screen) {
    std::shared_ptr<IGameObject>* area = screen.Children().Find(slot.area);
    if (area == nullptr) return;
    bool isValid = true;
    (*area)->HandleMessage("startgame", nullptr, true, isValid);
    (*area)->HandleMessage("startgame", nullptr, false, isValid);
    for (int step = 0; step < 80; ++step) {
        const auto x = static_cast<std::int16_t>((step * 97) % 800);
        const auto y = static_cast<std::int16_t>((step * 61) % 600);
        (*area)->UpdateGameObject(x, y, "handmouseover");
        if (step % 5 == 0) (*area)->UpdateGameObject(x, y, "handmouseclick");
        fuzz::Tick(1, 50);
        if (step % 20 == 0) fuzz::Draw(screen);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const Slot& slot = fuzz::BeginInputOver(input, kSlots);
    if (auto screen = fuzz::Exercise(slot.screen)) PlayRound(slot, *screen);
    fuzz::EndInput();
    return 0;
}
