#pragma once
// A window's picture buttons, kept as one numbered array of pictures: picture 2n-1 is
// button n's normal picture, picture 2n its highlighted one,
// shown 1 pixel right of and below its partner. Only one picture of a button shows at a
// time; the pointer over a normal picture lights that button up and every other one down.

#include <vector>

#include "platform/Bitmap.h"

namespace kiv {

struct Picture {
    int x = 0;
    int y = 0;
    Bitmap image;
    bool visible = true;

    bool Contains(int px, int py) const {
        return px >= x && py >= y && px < x + image.Width() && py < y + image.Height();
    }
};

class PictureButtons {
public:
    // Adds the next button, its normal picture at (x, y); its highlighted picture goes
    // beside it when LayOutPairs runs. Returns the button's number (from 1).
    int AddButton(Bitmap normal, Bitmap highlighted, int x = 0, int y = 0);

    // Pictures, numbered from 1.
    int Count() const { return static_cast<int>(m_pictures.size()); }
    const Picture& At(int index) const { return m_pictures.at(index - 1); }
    Picture& At(int index) { return m_pictures.at(index - 1); }
    static int ButtonOf(int index) { return (index + 1) / 2; }

    // Moves the normal pictures of the three buttons from `firstButton` (minimise,
    // maximise, close) to the top edge of a window `windowWidth` pixels wide.
    void PlaceTitleButtons(int firstButton, int windowWidth);
    // Each highlighted picture 1 pixel right of and below its partner, in index order.
    void LayOutPairs();
    // Every normal picture shown, every highlighted one hidden. False when nothing changed.
    bool ResetHover();
    // The pointer is over picture `index`: over a normal picture its button lights up and
    // every other goes down; over a highlighted one nothing changes. False when nothing
    // changed.
    bool Hover(int index);
    // The shown picture under the window point (the later picture when two overlap), 0
    // when none.
    int PictureAt(int x, int y) const;

    void Draw(Bitmap& target) const;

private:
    bool SetVisible(int index, bool visible);

    std::vector<Picture> m_pictures;
};

}  // namespace kiv
