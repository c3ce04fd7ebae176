/*
 * Holds a captioned frame and its option buttons. It lays out each option's box from the mark size
 * and the measured caption, answers hit tests from those boxes and draws the etched frame with the
 * marks. Selection is kept in the buttons' own flags, and Select keeps at most one of them set.
 */
#include "ui/OptionFrame.h"

#include <algorithm>

#include "ui/Label.h"
#include "ui/Paint.h"

namespace kiv {

namespace {

constexpr int kCaptionIndent = 8;
constexpr int kMarkGap = 6;

}  // namespace

OptionFrame::OptionFrame(std::string caption, Box box, FontSpec captionFont, FontSpec optionFont)
    : m_caption(std::move(caption)),
      m_box(box),
      m_captionFont(std::move(captionFont)),
      m_optionFont(std::move(optionFont)) {}

void OptionFrame::AddOption(std::string name, std::string caption, int x, int y) {
    m_options.push_back(OptionButton{std::move(name), std::move(caption), x, y, false});
}

void OptionFrame::Select(const std::string& name) {
    // Every option is rewritten, so each call clears earlier choices; if two options share a name,
    // both become chosen.
    for (OptionButton& option : m_options) option.selected = option.name == name;
}

std::string OptionFrame::Selected() const {
    // The first chosen option in the order they were added wins.
    for (const OptionButton& option : m_options) {
        if (option.selected) return option.name;
    }
    return "";
}

int OptionFrame::MarkSize() const {
    // The mark grows with large captions, so a child's age reads as one thing with it.
    return std::max(13, FontPixelSize(m_optionFont.points) * 2 / 3);
}

Box OptionFrame::OptionBox(const OptionButton& option) const {
    const TextExtent text = kiv::Text().Measure(option.caption, m_optionFont);
    const int mark = MarkSize();
    // The box spans the mark, a 6-pixel gap and the caption, and is as tall as the taller of the
    // mark and the text.
    return Box{m_box.x + option.x, m_box.y + option.y, mark + kMarkGap + text.width,
               std::max(mark, text.height)};
}

const OptionButton* OptionFrame::OptionAt(int x, int y) const {
    for (const OptionButton& option : m_options) {
        // Boxes are tested in the order the options were added, so the first overlap wins.
        if (OptionBox(option).Contains(x, y)) return &option;
    }
    return nullptr;
}

void OptionFrame::Draw(Bitmap& target, std::uint32_t background) const {
    TextRenderer& text = kiv::Text();
    // An etched outline whose top runs through the middle of the caption.
    const int captionHeight = text.LineHeight(m_captionFont);
    // The outline's top moves down by half the caption height, and its height shrinks by the same
    // amount so the bottom stays at the frame's bottom.
    const int top = m_box.y + captionHeight / 2;
    const int height = m_box.height - captionHeight / 2;
    // Grey, then white one pixel lower and to the right, gives the etched double line.
    DrawRect(target, m_box.x, top, m_box.width - 1, height - 1, RgbColor(128, 128, 128));
    DrawRect(target, m_box.x + 1, top + 1, m_box.width - 1, height - 1, RgbColor(255, 255, 255));
    const TextExtent caption = text.Measure(m_caption, m_captionFont);
    // Blanks the outline behind the caption with 2 pixels of margin on each side before the
    // caption is drawn.
    FillRect(target, m_box.x + kCaptionIndent - 2, m_box.y, caption.width + 4, captionHeight,
             background);
    text.Draw(target, m_box.x + kCaptionIndent, m_box.y, m_caption, m_captionFont, kTextColor);

    const int mark = MarkSize();
    for (const OptionButton& option : m_options) {
        const Box box = OptionBox(option);
        // The mark is centred vertically in the option's box.
        const int markTop = box.y + (box.height - mark) / 2;
        FillEllipse(target, box.x, markTop, mark, mark, RgbColor(128, 128, 128));
        FillEllipse(target, box.x + 1, markTop + 1, mark - 2, mark - 2, RgbColor(255, 255, 255));
        if (option.selected) {
            // The dot is a third of the mark but at least 4 pixels: a mark of 13 gives 4, and one
            // of 20 gives 6.
            const int dot = std::max(4, mark / 3);
            FillEllipse(target, box.x + (mark - dot) / 2, markTop + (mark - dot) / 2, dot, dot,
                        RgbColor(0, 0, 0));
        }
        // The caption sits after the mark and gap, centred vertically by its line height.
        text.Draw(target, box.x + mark + kMarkGap,
                  box.y + (box.height - text.LineHeight(m_optionFont)) / 2, option.caption,
                  m_optionFont, kTextColor);
    }
}

}  // namespace kiv
