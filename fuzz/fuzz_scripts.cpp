// Sound and script lists with their scripts and subscripts: the input replaces a script
// list, a script, a subscript, a sound list or one of the global lists; the door or the
// patient using it is built with the registries loaded and sent the actions its scripts
// answer.

#include "Harness.h"

namespace {

using fuzz::Slot;

constexpr const char* kDoor = "\\Info\\screens\\floor1hall1\\door1.txt";
constexpr const char* kAnn = "\\Info\\screens\\floor1door1room\\patientann.txt";

constexpr Slot kSlots[] = {
    {"\\Info\\screens\\floor1hall1\\door1scripts.txt", kDoor},
    {"\\Info\\screens\\floor1hall1\\door1click.txt", kDoor},
    {"\\Info\\screens\\floor1door1room\\annscripts.txt", kAnn},
    {"\\Info\\screens\\floor1door1room\\annbetter1.txt", kAnn},
    {"\\Info\\GlobalReferences\\scripts\\"
     "BurnLotionBobblerpatientsecondtolastillnessstate.txt",
     kAnn},
    {"\\Info\\screens\\floor1door1room\\annsounds.txt", kAnn},
    {"\\Info\\globalscriptstates.txt", kAnn},
    {"\\Info\\globalsoundstates.txt", kDoor},
};

constexpr const char* kActions[] = {
    "handmouseclickhand",
    "handmouseclick",
    "spongemouseclick",
    "thermometermouseclick",
    "medicalbookmouseclick",
    "gamewon",
    "gamelost",
    "statedone",
    "click",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const Slot& slot = fuzz::BeginInputOver(input, kSlots);
    fuzz::LoadRegistries(false);
    if (auto object = fuzz::Exercise(slot.header)) {
        for (const char* state : {"anndefault", "annbetter1", "door1"}) {
            object->ProcessState(state);
            for (const char* action : kActions) {
                object->UpdateGameObject(static_cast<std::int16_t>(object->xpos() + 40),
                                         static_cast<std::int16_t>(object->ypos() + 40), action);
                fuzz::Tick(2);
            }
        }
        fuzz::Draw(*object);
    }
    fuzz::EndInput();
    return 0;
}
