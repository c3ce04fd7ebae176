/*
 * Lays out a scroll bar from its area and orientation and turns pointer and wheel input into value
 * changes. All geometry is derived on each call from m_area. The thickness is the size across the
 * bar, each arrow is a square of that size at one end, and the track is what remains between them.
 * Thumb maps the value onto the track and PlaceThumb maps a thumb position back to a value. Press
 * sets m_grab and m_dragging, which Drag uses until Release. Every change goes through SetValue,
 * which clamps to 0 … m_max.
 */
#include "ui/ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "ui/Paint.h"

namespace kiv {

namespace {

constexpr std::uint32_t kTrack = RgbColor(224, 224, 224);
constexpr std::uint32_t kFace = RgbColor(192, 192, 192);
constexpr std::uint32_t kEdge = RgbColor(64, 64, 64);
constexpr std::uint32_t kInk = RgbColor(0, 0, 0);
constexpr std::uint32_t kGreyInk = RgbColor(128, 128, 128);

// Filled first, then outlined, so the edge stays visible on top.
void DrawButton(Bitmap& target, const Box& box) {
    FillRect(target, box.x, box.y, box.width, box.height, kFace);
    DrawRect(target, box.x, box.y, box.width, box.height, kEdge);
}

}  // namespace

ScrollBar::ScrollBar(Orientation orientation, Box area)
    : m_orientation(orientation), m_area(area) {}

void ScrollBar::SetMax(int max) {
    m_max = std::max(0, max);
    // Shrinking the range pulls the value in: value 8 with a new max of 5 becomes 5.
    m_value = std::clamp(m_value, 0, m_max);
}

void ScrollBar::SetValue(int value) { m_value = std::clamp(value, 0, m_max); }

int ScrollBar::Thickness() const {
    return m_orientation == Orientation::Horizontal ? m_area.height : m_area.width;
}

int ScrollBar::TrackStart() const {
    return (m_orientation == Orientation::Horizontal ? m_area.x : m_area.y) + Thickness();
}

int ScrollBar::TrackLength() const {
    const int length = m_orientation == Orientation::Horizontal ? m_area.width : m_area.height;
    // Example: a vertical bar 16 wide and 100 tall has its track start at y+16 with length 100-32
    // = 68. A bar shorter than its two arrows has a track length of 0.
    return std::max(0, length - 2 * Thickness());
}

Box ScrollBar::StartArrow() const { return Box{m_area.x, m_area.y, Thickness(), Thickness()}; }

Box ScrollBar::EndArrow() const {
    const int t = Thickness();
    return m_orientation == Orientation::Horizontal
               ? Box{m_area.x + m_area.width - t, m_area.y, t, t}
               : Box{m_area.x, m_area.y + m_area.height - t, t, t};
}

Box ScrollBar::Thumb() const {
    const int t = Thickness();
    // The room excludes the thumb, so the thumb never passes the end of the track. Example: track
    // 68 and thickness 16 give room 52; value 5 of max 10 puts the thumb at track start + 26.
    const int room = std::max(0, TrackLength() - t);
    const int along =
        TrackStart() +
        (m_max == 0 ? 0 : static_cast<int>(std::lround(double(room) * m_value / m_max)));
    return m_orientation == Orientation::Horizontal ? Box{along, m_area.y, t, t}
                                                    : Box{m_area.x, along, t, t};
}

int ScrollBar::Along(int x, int y) const {
    return m_orientation == Orientation::Horizontal ? x : y;
}

void ScrollBar::PlaceThumb(int thumbStart) {
    // This is the inverse of Thumb: with room 52 and max 10, a thumb 26 past the track start gives
    // value 5. A position off the track gives a value outside the range, which SetValue clamps.
    // With no room the value is left as it is.
    const int room = TrackLength() - Thickness();
    if (room > 0)
        SetValue(static_cast<int>(std::lround(double(thumbStart - TrackStart()) * m_max / room)));
}

bool ScrollBar::Press(int x, int y) {
    // Cleared on every press, so a press on an arrow or outside the bar ends any drag.
    m_dragging = false;
    if (!m_enabled || !m_area.Contains(x, y)) return false;
    const int before = m_value;
    if (StartArrow().Contains(x, y)) {
        SetValue(m_value - 1);
    } else if (EndArrow().Contains(x, y)) {
        SetValue(m_value + 1);
    } else {
        // Taken by the thumb: it stays and follows from where it was taken. On the track:
        // the thumb's middle goes to the place pressed.
        const Box thumb = Thumb();
        const int thumbStart = m_orientation == Orientation::Horizontal ? thumb.x : thumb.y;
        // On the thumb, the offset is kept so the thumb does not jump under the pointer. On the
        // track, half the thickness puts the thumb's middle at the pointer.
        m_grab = thumb.Contains(x, y) ? Along(x, y) - thumbStart : Thickness() / 2;
        m_dragging = true;
        // A press on the thumb itself changes nothing yet, so Press returns false for it.
        if (!thumb.Contains(x, y)) PlaceThumb(Along(x, y) - m_grab);
    }
    return m_value != before;
}

bool ScrollBar::Drag(int x, int y) {
    // Disabling the bar in mid-drag stops the thumb from following.
    if (!m_dragging || !m_enabled) return false;
    const int before = m_value;
    PlaceThumb(Along(x, y) - m_grab);
    return m_value != before;
}

bool ScrollBar::Scroll(int steps) {
    if (!m_enabled) return false;
    const int before = m_value;
    SetValue(m_value + steps);
    return m_value != before;
}

void ScrollBar::Draw(Bitmap& target) const {
    FillRect(target, m_area.x, m_area.y, m_area.width, m_area.height, kTrack);
    DrawRect(target, m_area.x, m_area.y, m_area.width, m_area.height, kEdge);
    const Box start = StartArrow();
    const Box end = EndArrow();
    DrawButton(target, start);
    DrawButton(target, end);
    const std::uint32_t ink = m_enabled ? kInk : kGreyInk;
    const int t = Thickness();
    // These are the insets of the arrow triangles inside each square: with thickness 16, a = 4, b
    // = 12 and mid = 8.
    const int a = t / 4, b = t - t / 4, mid = t / 2;
    if (m_orientation == Orientation::Horizontal) {
        const PixelPoint left[] = {
            {start.x + a, start.y + mid}, {start.x + b, start.y + a}, {start.x + b, start.y + b}};
        const PixelPoint right[] = {
            {end.x + a, end.y + a}, {end.x + b, end.y + mid}, {end.x + a, end.y + b}};
        target.FillPolygon(left, ink);
        target.FillPolygon(right, ink);
    } else {
        const PixelPoint up[] = {
            {start.x + mid, start.y + a}, {start.x + b, start.y + b}, {start.x + a, start.y + b}};
        const PixelPoint down[] = {
            {end.x + a, end.y + a}, {end.x + b, end.y + a}, {end.x + mid, end.y + b}};
        target.FillPolygon(up, ink);
        target.FillPolygon(down, ink);
    }
    // The thumb is drawn only when the track is at least one thumb long.
    if (m_enabled && TrackLength() >= t) DrawButton(target, Thumb());
}

}  // namespace kiv
