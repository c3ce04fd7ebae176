// Tester files: the input is a recorded stretch of play, replayed into the running game as
// the command line's "--tester play FILE" does, for a bounded stretch of virtual time.

#include "Harness.h"
#include "flow/IntelliTester.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    fuzz::BeginInput();
    fuzz::Shadow("\\fuzztester.txt", input.Rest());
    SetTesterSwitch(TesterMode::Play, fuzz::UserPath("\\fuzztester.txt"));
    fuzz::StartGame();
    fuzz::Tick(100, 50);
    fuzz::StopGame();
    fuzz::EndInput();
    return 0;
}
