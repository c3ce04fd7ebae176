// Region files: the input replaces the doors' region file (the click areas of each frame);
// a door and the whole hall are built and clicked all over.

#include "Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const char* header = input.Choose(2) == 0 ? "\\Info\\screens\\floor1hall1\\door1.txt"
                                              : "\\Info\\screens\\floor1hall1\\floor1hall1.txt";
    fuzz::BeginInput();
    fuzz::Shadow("\\Info\\screens\\floor1hall1\\doorregions.txt", input.Rest());
    if (auto object = fuzz::Exercise(header)) {
        for (int y = -8; y < 600; y += 37) {
            for (int x = -8; x < 800; x += 53) {
                object->AreWeOnTheObject(static_cast<std::int16_t>(x),
                                         static_cast<std::int16_t>(y));
                object->PeekCurrentState(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                         "handmouseclick");
            }
        }
    }
    fuzz::EndInput();
    return 0;
}
