// Children files: the input replaces a screen's children file (headers with preference
// words, global objects by name); the screen is built with the global registries loaded,
// as the game builds it.

#include "Harness.h"

namespace {

using fuzz::Slot;

constexpr Slot kSlots[] = {
    {"\\Info\\screens\\floor1hall1\\floor1hall1children.txt",
     "\\Info\\screens\\floor1hall1\\floor1hall1.txt"},
    {"\\Info\\screens\\floor2puzzleroom\\floor2puzzleroomchildren.txt",
     "\\Info\\screens\\floor2puzzleroom\\floor2puzzleroom.txt"},
    {"\\Info\\screens\\floor3spaceroom\\floor3spaceroomchildren.txt",
     "\\Info\\screens\\floor3spaceroom\\floor3spaceroom.txt"},
    {"\\Info\\screens\\bobblerscreen\\bobblerscreenchildren.txt",
     "\\Info\\screens\\bobblerscreen\\bobblerscreen.txt"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const Slot& slot = fuzz::BeginInputOver(input, kSlots);
    fuzz::LoadRegistries();
    fuzz::Exercise(slot.header);
    fuzz::EndInput();
    return 0;
}
