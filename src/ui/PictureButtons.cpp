/*
 * Stores each button as an odd normal picture and an even highlighted picture in one array
 * numbered from 1. AddButton appends the pairs, PlaceTitleButtons moves the normal pictures of
 * three title buttons, and LayOutPairs must run afterwards to put every highlighted picture beside
 * its partner. Hover and ResetHover flip visibility, while PictureAt and Draw act only on visible
 * pictures.
 */
#include "ui/PictureButtons.h"

namespace kiv {

namespace {

// The title buttons' left edges from the window's right edge, and their top.
constexpr int kTitleButtonOffsets[3] = {105, 73, 41};
constexpr int kTitleButtonTop = 9;

}  // namespace

int PictureButtons::AddButton(Bitmap normal, Bitmap highlighted, int x, int y) {
    m_pictures.push_back(Picture{x, y, std::move(normal), true});
    // The highlighted picture starts hidden, one pixel off the normal one.
    m_pictures.push_back(Picture{x + 1, y + 1, std::move(highlighted), false});
    // After the third button there are six pictures, so this returns 3.
    return Count() / 2;
}

void PictureButtons::PlaceTitleButtons(int firstButton, int windowWidth) {
    for (int i = 0; i < 3; ++i) {
        // Button n's normal picture is 2n-1: firstButton 4 uses 7, 9 and 11, and in a 411-pixel
        // window they go to x 306, 338 and 370.
        Picture& normal = At(2 * (firstButton + i) - 1);
        normal.x = windowWidth - kTitleButtonOffsets[i];
        normal.y = kTitleButtonTop;
    }
}

void PictureButtons::LayOutPairs() {
    for (int index = 2; index <= Count(); index += 2) {
        // Each even picture follows the odd one before it, so this is needed after any move of a
        // normal picture.
        At(index).x = At(index - 1).x + 1;
        At(index).y = At(index - 1).y + 1;
    }
}

bool PictureButtons::SetVisible(int index, bool visible) {
    const bool changed = At(index).visible != visible;
    At(index).visible = visible;
    return changed;
}

bool PictureButtons::ResetHover() {
    bool changed = false;
    for (int index = 1; index <= Count(); ++index) {
        // Odd (normal) pictures are shown and even ones hidden.
        changed |= SetVisible(index, index % 2 == 1);
    }
    return changed;
}

bool PictureButtons::Hover(int index) {
    if (index < 1 || index > Count() || index % 2 == 0) return false;
    // Every normal picture shown but this one, whose highlighted partner shows instead.
    bool changed = false;
    for (int each = 1; each <= Count(); ++each)
        changed |= SetVisible(each, each == index + 1 || (each % 2 == 1 && each != index));
    return changed;
}

int PictureButtons::PictureAt(int x, int y) const {
    // Searching from the end makes the later of two overlapping pictures win.
    for (int index = Count(); index >= 1; --index) {
        const Picture& picture = At(index);
        if (picture.visible && picture.Contains(x, y)) return index;
    }
    return 0;
}

void PictureButtons::Draw(Bitmap& target) const {
    for (const Picture& picture : m_pictures) {
        if (!picture.visible) continue;
        target.Copy(picture.x, picture.y, picture.image.Width(), picture.image.Height(),
                    picture.image, 0, 0);
    }
}

}  // namespace kiv
