// Pictures and sounds through the decoding layer: the input replaces a PNG picture, a BMP
// picture or a WMA sound of the sample game. Pictures are decoded directly and as the
// picture of an object that is drawn and hit-tested; sounds are played by a sound state of
// their own and by the logic layer's music, on the clock.

#include "Harness.h"
#include "core/Globals.h"
#include "engine/SoundState.h"
#include "platform/Bitmap.h"

namespace {

constexpr const char* kPng = "\\Info\\screens\\floor1hall1\\doors.png";
constexpr const char* kBmp = "\\Info\\GlobalReferences\\images\\person\\doctor.bmp";
constexpr const char* kWma = "\\Info\\GlobalReferences\\sounds\\pop.wma";

void PlaySound(const std::string& file) {
    SoundState sound;
    sound.Initialize(file, false);
    sound.LoadSound();
    sound.PlaySound();
    for (int i = 0; i < 10; ++i) {
        fuzz::Tick(1);
        sound.IsPlaying();
    }
    sound.SetPosition(0.05);
    sound.SetRate(1.5);
    sound.PlaySound();
    fuzz::Tick(10);
    sound.StopSound();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::size_t choice = input.Choose(3);
    fuzz::BeginInput();
    if (choice == 2) {
        fuzz::Shadow(kWma, input.Rest());
        PlaySound(g_strAppPath + kWma);
    } else {
        kiv::DecodePicture(input.Rest());
        fuzz::Shadow(choice == 0 ? kPng : kBmp, input.Rest());
        fuzz::Exercise(choice == 0 ? "\\Info\\screens\\floor1hall1\\door1.txt"
                                   : "\\Info\\GlobalReferences\\person\\personcursor.txt");
    }
    fuzz::EndInput();
    return 0;
}
