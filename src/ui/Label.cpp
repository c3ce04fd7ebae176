/*
 * Labels keep their text, font and place, measure through the shared text renderer and draw either
 * from X or centred line by line in the wrap width. A LinkLabel holds two copies of the label: one
 * whose font changes with the highlight and is drawn, and one left plain that is used for hit
 * testing.
 */
#include "ui/Label.h"

namespace kiv {

Label::Label(std::string name, std::string text, FontSpec font, int x, int y, int wrapWidth)
    : m_name(std::move(name)),
      m_text(std::move(text)),
      m_font(std::move(font)),
      m_x(x),
      m_y(y),
      m_wrapWidth(wrapWidth) {}

TextExtent Label::Extent() const { return kiv::Text().Measure(m_text, m_font, m_wrapWidth); }

bool Label::Contains(int x, int y) const {
    const TextExtent extent = Extent();
    // A centred label answers over its whole wrap width: with wrap 200 and text 120 wide, x from
    // m_x to m_x+199 counts.
    const int width = m_centred && m_wrapWidth > 0 ? m_wrapWidth : extent.width;
    return x >= m_x && y >= m_y && x < m_x + width && y < m_y + extent.height;
}

void Label::Draw(Bitmap& target) const {
    TextRenderer& text = kiv::Text();
    if (!m_centred || m_wrapWidth <= 0) {
        text.Draw(target, m_x, m_y, m_text, m_font, m_color, m_wrapWidth);
        return;
    }
    int top = m_y;
    const int lineHeight = text.LineHeight(m_font);
    for (const std::string& line : text.Lines(m_text, m_font, m_wrapWidth)) {
        const int width = text.Measure(line, m_font).width;
        text.Draw(target, m_x + (m_wrapWidth - width) / 2, top, line, m_font, m_color);
        top += lineHeight;
    }
}

LinkLabel::LinkLabel(Label label, std::string address)
    : m_label(label), m_plain(std::move(label)), m_address(std::move(address)) {}

bool LinkLabel::SetHighlighted(bool on) {
    // Setting the current state again reports no change, so callers can skip a redraw.
    if (on == m_highlighted) return false;
    m_highlighted = on;
    m_label.Font().underline = on;
    m_label.Font().italic = on;
    return true;
}

}  // namespace kiv
