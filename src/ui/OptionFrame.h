#pragma once
// A captioned frame holding option buttons of which at most one is chosen: a round mark
// and its caption, chosen by a press on either.

#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/TextRenderer.h"

namespace kiv {

struct OptionButton {
    std::string name;
    std::string caption;
    // The mark's top-left corner, relative to the frame.
    int x = 0;
    int y = 0;
    bool selected = false;
};

// A rectangle in window pixels.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Contains(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

class OptionFrame {
public:
    OptionFrame(std::string caption, Box box, FontSpec captionFont, FontSpec optionFont);

    const std::string& Caption() const { return m_caption; }
    const Box& Area() const { return m_box; }
    const std::vector<OptionButton>& Options() const { return m_options; }

    // Adds an option with its mark at (x, y) inside the frame, not chosen.
    void AddOption(std::string name, std::string caption, int x, int y);
    // Chooses the named option and no other; an unknown name (or "") leaves none chosen.
    void Select(const std::string& name);
    // The chosen option's name, "" when none is.
    std::string Selected() const;

    // The window box of an option: its mark and caption.
    Box OptionBox(const OptionButton& option) const;
    // The option under the window point, nullptr when none.
    const OptionButton* OptionAt(int x, int y) const;

    void Draw(Bitmap& target, std::uint32_t background) const;

private:
    int MarkSize() const;

    std::string m_caption;
    Box m_box;
    FontSpec m_captionFont;
    FontSpec m_optionFont;
    std::vector<OptionButton> m_options;
};

}  // namespace kiv
