#pragma once
// The plain pictures of the start-up windows' buttons, drawn when a shipped picture cannot
// be used (ButtonPictures): rounded faces with centred captions, and the three small title
// buttons. Each comes in a normal and a highlighted version.

#include <cstdint>
#include <string_view>

#include "platform/Bitmap.h"

namespace kiv {

struct ButtonLook {
    int width = 264;
    int height = 88;
    double points = 20.25;         // caption size
    std::uint32_t face = 0;        // the button's colour
    std::uint32_t background = 0;  // the window's colour, around the rounded corners
};

// A face with `caption` centred, lines split at "\n"; the highlighted face is lighter and
// has a gold rim.
Bitmap ButtonPicture(std::string_view caption, const ButtonLook& look, bool highlighted);

enum class ArrowDirection { Up, Down, Left, Right };

// A face with a filled triangle pointing in `direction` instead of a caption.
Bitmap ArrowButtonPicture(ArrowDirection direction, const ButtonLook& look, bool highlighted);

enum class TitleGlyph { Minimise, Maximise, Close };

inline constexpr int kTitleButtonWidth = 26;
inline constexpr int kTitleButtonHeight = 22;

Bitmap TitleButtonPicture(TitleGlyph glyph, std::uint32_t background, bool highlighted);

}  // namespace kiv
