#pragma once
// The start-up windows' button pictures as the game ships them: a normal and a highlighted
// picture for each button in "\Info\prompt\" of the program folder (<name>.png and
// <name>lit.png), laid on the window's colour wherever they show the key colour. A picture
// that is missing, does not decode or is not the size the window lays out is drawn as the
// plain labelled button instead (ButtonArt), and one line on standard error says so; each
// file is read and reported once, however many windows use it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bitmap.h"
#include "ui/ButtonArt.h"

namespace kiv {

struct ButtonPair {
    Bitmap normal;
    Bitmap highlighted;
};

class ButtonPictures {
public:
    // The pictures' folder in the program folder.
    static constexpr const char* kFolder = "\\Info\\prompt\\";

    // Button `name` ("play", "ok"), look.width × look.height on look.background; a picture
    // that cannot be used is drawn with `caption` instead.
    ButtonPair Button(std::string_view name, std::string_view caption, const ButtonLook& look);
    // A title button ("minimise", "maximise", "close"), kTitleButtonWidth ×
    // kTitleButtonHeight on `background`.
    ButtonPair TitleButton(TitleGlyph glyph, std::uint32_t background);

    // The pictures drawn plain so far because the file is missing or is not the size of its
    // button, one line each ("play.png is 100 x 50, not 264 x 200"). A file that does not
    // decode is left out: the verification walk's media check names every such file.
    const std::vector<std::string>& Unusable() const { return m_unusable; }

private:
    // The file's picture, nothing (reported the first time) when it cannot be used.
    const std::optional<Bitmap>& Load(const std::string& file, int width, int height);

    std::map<std::string, std::optional<Bitmap>> m_files;
    std::vector<std::string> m_unusable;
};

}  // namespace kiv
