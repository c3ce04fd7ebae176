// Puzzle files: the input replaces the first board's puzzle (normal or easy edition); the
// board is built, turned on, clicked over its squares and ticked, drawn, and its pieces go
// through the memento round trip with it.

#include "Harness.h"
#include "core/Globals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const bool easy = input.Choose(2) == 1;
    fuzz::BeginInput();
    if (easy) g_strDifficulty = "easy";
    fuzz::Shadow(easy ? "\\InfoEasy\\puzzles\\Puzzle1.txt" : "\\Info\\puzzles\\Puzzle1.txt",
                 input.Rest());
    fuzz::LoadRegistries(false);
    if (auto object = fuzz::Exercise("\\Info\\screens\\floor2puzzleroom\\Puzzle1.txt")) {
        for (int y = 10; y < 480; y += 45) {
            for (int x = 10; x < 700; x += 65) {
                object->UpdateGameObject(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                         "handmouseclick");
                object->UpdateGameObject(static_cast<std::int16_t>(x + 20),
                                         static_cast<std::int16_t>(y + 10), "handmouseover");
            }
            fuzz::Tick(1);
        }
        fuzz::Tick(20);
        fuzz::Draw(*object);
    }
    fuzz::EndInput();
    return 0;
}
