// Messages and one-line script statements: each input line goes to the running game. A
// line starting with '!' is a statement the current screen interprets, one starting with
// '>' a message handed to the current screen, one starting with '?' a message checked in
// verification mode; any other line is a command to the game logic layer. The frame timer
// runs between lines.

#include "Harness.h"
#include "flow/GameLogicLayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    fuzz::BeginInput();
    GameLogicLayer& layer = fuzz::StartGame();
    for (const std::string& line : fuzz::Lines(input.Rest(), 64)) {
        const std::string rest = line.substr(1);
        bool isValid = true;
        IGameObject* screen = layer.CurrentScreen();
        switch (line[0]) {
            case '!':
                if (screen != nullptr) screen->Interpret(rest, false, isValid);
                break;
            case '>':
                if (screen != nullptr) screen->HandleMessage(rest, nullptr, false, isValid);
                break;
            case '?':
                layer.HandleMessage(rest, nullptr, true, isValid);
                break;
            default:
                fuzz::Send(line);
        }
        fuzz::Tick(2, 50);
    }
    fuzz::StopGame();
    fuzz::EndInput();
    return 0;
}
