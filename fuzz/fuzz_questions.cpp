// The question list: the input replaces it; it is read as start-up reads it, looked up,
// and the first puzzle board is built with the registries loaded and clicked over, which
// plays the question sounds the list names.

#include "Harness.h"
#include "core/Globals.h"
#include "registry/QuestionList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    fuzz::BeginInput();
    fuzz::Shadow(kQuestionListFile, input.Rest());
    fuzz::LoadRegistries(false);
    LoadQuestionList(g_strAppPath + kQuestionListFile);
    for (const char* name : {"starlamp", "cleanwater", "rainbow", "", "STARLAMP"})
        FindQuestion(name);
    for (const char* board : {"\\Info\\screens\\floor2puzzleroom\\Puzzle1.txt",
                              "\\Info\\screens\\floor2puzzleroom\\Puzzle2.txt"}) {
        auto object = fuzz::Build(board);
        if (!object) continue;
        object->TurnOn();
        for (int y = 10; y < 480; y += 60) {
            for (int x = 10; x < 700; x += 80) {
                object->UpdateGameObject(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                         "handmouseclick");
            }
            fuzz::Tick(1);
        }
        fuzz::Draw(*object);
        object->TurnOff();
    }
    fuzz::EndInput();
    return 0;
}
