// State, animation, frame and directive files: the input replaces one of them for a door
// of the hall or the rocket of the space room (whose animation follows a motion path from
// its directive file), and the object is built and animated.

#include "Harness.h"

namespace {

using fuzz::Slot;

constexpr const char* kDoor = "\\Info\\screens\\floor1hall1\\door1.txt";
constexpr const char* kRocket = "\\Info\\screens\\floor3spaceroom\\rocket.txt";

constexpr Slot kSlots[] = {
    {"\\Info\\screens\\floor1hall1\\doorstates.txt", kDoor},
    {"\\Info\\screens\\floor1hall1\\dooranims.txt", kDoor},
    {"\\Info\\screens\\floor1hall1\\doorframes.txt", kDoor},
    {"\\Info\\screens\\floor3spaceroom\\rocketstates.txt", kRocket},
    {"\\Info\\screens\\floor3spaceroom\\spaceanims.txt", kRocket},
    {"\\Info\\screens\\floor3spaceroom\\spaceframes.txt", kRocket},
    {"\\Info\\screens\\floor3spaceroom\\rocketpath.txt", kRocket},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const Slot& slot = fuzz::BeginInputOver(input, kSlots);
    // Then every state in turn, as scripts change them.
    if (auto object = fuzz::Exercise(slot.header)) {
        for (const char* state : {"door1", "door2", "fly", "rocket", "nothing", ""}) {
            object->ProcessState(state);
            fuzz::Tick(4);
        }
        fuzz::Draw(*object);
    }
    fuzz::EndInput();
    return 0;
}
