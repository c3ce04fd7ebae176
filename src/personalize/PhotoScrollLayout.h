#pragma once
// Where the outline window's scroll bars go, whether they scroll, how far, and where the
// photo is for a scroll position. Every scroll step moves the photo 20 pixels.

// A rectangle in window pixels.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

class PhotoScrollLayout {
public:
    // Pixels per scroll-bar step.
    static constexpr int m_nScrollStep = 20;

    // The window's parts the layout depends on, in pixels.
    struct Window {
        int innerWidth = 0;
        int innerHeight = 0;
        int horizontalBarHeight = 0;
        int verticalBarWidth = 0;
        int textRowsHeight = 0;  // the heading and text rows above the photo
    };

    PhotoScrollLayout(int photoWidth, int photoHeight, const Window& window);

    // A bar scrolls only when the photo does not fit beside (or under) the bars.
    bool HorizontalEnabled() const { return m_bHorizontal; }
    bool VerticalEnabled() const { return m_bVertical; }
    // The bars' ranges run from 0 to these (0 when a bar does not scroll).
    int HorizontalMax() const { return m_nHorizontalMax; }
    int VerticalMax() const { return m_nVerticalMax; }

    // The bars' places in the window.
    PixelRect HorizontalBar() const;
    PixelRect VerticalBar() const;

    // The photo's left and top in the window for a bar value (taken within its range).
    int PhotoLeft(int horizontalValue) const;
    int PhotoTop(int verticalValue) const;

private:
    Window m_window;
    bool m_bHorizontal = false;
    bool m_bVertical = false;
    int m_nHorizontalMax = 0;
    int m_nVerticalMax = 0;
};
