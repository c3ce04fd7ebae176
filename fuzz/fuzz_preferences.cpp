// Preferences: the input is the ninth line of an object header and what follows it (the
// words that set the first state, the place and visibility), behind the sample header's
// first eight lines.

#include "Harness.h"

namespace {

constexpr const char* kHeaders[] = {
    "\\Info\\screens\\floor1hall1\\door1.txt",
    "\\Info\\screens\\floor1hall1\\floor1hall1.txt",
    "\\Info\\screens\\floor3spaceroom\\rocket.txt",
};

// The first eight lines of a header, line ends included.
std::string FirstEightLines(const std::string& text) {
    std::size_t at = 0;
    for (int line = 0; line < 8 && at != std::string::npos; ++line) {
        at = text.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    return at == std::string::npos ? text : text.substr(0, at);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const char* header = kHeaders[input.Choose(std::size(kHeaders))];
    fuzz::BeginInput();
    fuzz::Shadow(header, FirstEightLines(fuzz::SampleFile(header)) + std::string(input.Rest()));
    fuzz::Exercise(header);
    fuzz::EndInput();
    return 0;
}
