#pragma once
// A scroll bar drawn in a window: an arrow at each end that moves one step, a track between
// them, and a square thumb where the value lies. A press on the track moves the value to the
// place pressed, and the thumb then follows the pointer until the button is let go. Values
// run from 0 to Max; a disabled bar shows no thumb and takes no press.

#include "platform/Bitmap.h"
#include "ui/OptionFrame.h"

namespace kiv {

class ScrollBar {
public:
    enum class Orientation { Horizontal, Vertical };

    explicit ScrollBar(Orientation orientation, Box area = {});

    const Box& Area() const { return m_area; }
    void SetArea(Box area) { m_area = area; }

    // The range 0 … max (negative counts as 0); the value is kept within it.
    void SetMax(int max);
    int Max() const { return m_max; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool Enabled() const { return m_enabled; }
    // Taken within the range.
    void SetValue(int value);
    int Value() const { return m_value; }

    // The arrow boxes at the start (left or top) and the end.
    Box StartArrow() const;
    Box EndArrow() const;
    // The thumb's box for the current value.
    Box Thumb() const;
    // A press at the window point: an arrow steps by one, the track jumps to the place. True
    // when the value changed.
    bool Press(int x, int y);
    // The pointer moved with the button held: after a press on the track or the thumb, the
    // thumb follows it. True when the value changed.
    bool Drag(int x, int y);
    // The button was let go: the thumb stops following.
    void Release() { m_dragging = false; }
    // The wheel: `steps` steps on (negative back), when enabled. True when the value changed.
    bool Scroll(int steps);

    void Draw(Bitmap& target) const;

private:
    // Across the bar: the arrows and the thumb are this many pixels square.
    int Thickness() const;
    // The track between the arrows along the bar: its start and length.
    int TrackStart() const;
    int TrackLength() const;
    // The pointer's place along the bar.
    int Along(int x, int y) const;
    // The value that puts the thumb's leading edge at `thumbStart` along the bar.
    void PlaceThumb(int thumbStart);

    Orientation m_orientation;
    Box m_area;
    int m_max = 0;
    int m_value = 0;
    bool m_enabled = true;
    bool m_dragging = false;
    // Where the thumb was taken, from its leading edge.
    int m_grab = 0;
};

}  // namespace kiv
