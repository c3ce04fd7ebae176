// Object header and data files: the fuzzed bytes replace one header or data file of the
// sample game, and the object (a button, a room screen with its children, the rocket with
// its motion path) is built from it and put through a session.

#include "Harness.h"

namespace {

struct Slot {
    const char* file;    // the file the input replaces
    const char* header;  // the object built from it
};

constexpr Slot kSlots[] = {
    {"\\Info\\screens\\floor1hall1\\door1.txt", "\\Info\\screens\\floor1hall1\\door1.txt"},
    {"\\Info\\screens\\floor1hall1\\doordata.txt", "\\Info\\screens\\floor1hall1\\door1.txt"},
    {"\\Info\\screens\\floor1hall1\\floor1hall1.txt",
     "\\Info\\screens\\floor1hall1\\floor1hall1.txt"},
    {"\\Info\\screens\\floor1hall1\\floor1hall1data.txt",
     "\\Info\\screens\\floor1hall1\\floor1hall1.txt"},
    {"\\Info\\screens\\floor3spaceroom\\rocket.txt",
     "\\Info\\screens\\floor3spaceroom\\rocket.txt"},
    {"\\Info\\screens\\floor3spaceroom\\rocketdata.txt",
     "\\Info\\screens\\floor3spaceroom\\rocket.txt"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const Slot& slot = fuzz::BeginInputOver(input, kSlots);
    fuzz::Exercise(slot.header);
    fuzz::EndInput();
    return 0;
}
