#pragma once
// A line or a few lines of text at a place in a window, in the windows' dark blue unless
// given another colour.

#include <cstdint>
#include <string>

#include "platform/Bitmap.h"
#include "platform/TextRenderer.h"

namespace kiv {

// The text colour of every start-up window.
inline constexpr std::uint32_t kTextColor = RgbColor(0, 0, 128);

class Label {
public:
    // `wrapWidth` > 0 breaks the text into lines no wider than that.
    Label(std::string name, std::string text, FontSpec font, int x, int y, int wrapWidth = 0);

    const std::string& Name() const { return m_name; }
    const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    const FontSpec& Font() const { return m_font; }
    FontSpec& Font() { return m_font; }
    int X() const { return m_x; }
    int Y() const { return m_y; }
    std::uint32_t Color() const { return m_color; }
    void SetColor(std::uint32_t color) { m_color = color; }
    // Each line centred in the wrap width (which must be > 0) instead of starting at X.
    bool Centred() const { return m_centred; }
    void SetCentred(bool centred) { m_centred = centred; }

    // The size the text takes.
    TextExtent Extent() const;
    // Is the window point on the label's text box?
    bool Contains(int x, int y) const;
    void Draw(Bitmap& target) const;

private:
    std::string m_name;
    std::string m_text;
    FontSpec m_font;
    int m_x;
    int m_y;
    int m_wrapWidth;
    std::uint32_t m_color = kTextColor;
    bool m_centred = false;
};

// A label that opens an address when clicked. Under the pointer it is underlined and
// italic; its box for the pointer stays that of the plain text, so it does not flicker.
class LinkLabel {
public:
    // An empty address makes a label that only highlights.
    LinkLabel(Label label, std::string address);

    const Label& Text() const { return m_label; }
    const std::string& Address() const { return m_address; }
    bool Highlighted() const { return m_highlighted; }
    // False when nothing changed.
    bool SetHighlighted(bool on);
    bool Contains(int x, int y) const { return m_plain.Contains(x, y); }
    void Draw(Bitmap& target) const { m_label.Draw(target); }

private:
    Label m_label;
    Label m_plain;
    std::string m_address;
    bool m_highlighted = false;
};

}  // namespace kiv
