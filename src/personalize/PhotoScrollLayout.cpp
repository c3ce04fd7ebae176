/*
 * Works out whether the photo needs scroll bars, how many steps each bar has, where the bars sit
 * in the window and where the photo's corner lands for a bar value.
 */
#include "personalize/PhotoScrollLayout.h"

#include <algorithm>
#include <cstdint>

#include "util/Numbers.h"

namespace {

// The steps that scroll `excess` pixels, rounded half to even.
int Steps(std::int64_t excess) {
    return static_cast<int>(
        kiv::RoundHalfEven(static_cast<double>(excess) / PhotoScrollLayout::m_nScrollStep));
}

}  // namespace

PhotoScrollLayout::PhotoScrollLayout(int photoWidth, int photoHeight, const Window& window)
    : m_window(window) {
    // Excess in 64 bits so the int sums cannot overflow; the vertical one also counts the
    // horizontal bar and text rows.
    const std::int64_t wide =
        std::int64_t{photoWidth} + window.verticalBarWidth - window.innerWidth;
    const std::int64_t tall = std::int64_t{photoHeight} + window.horizontalBarHeight +
                              window.textRowsHeight - window.innerHeight;
    m_bHorizontal = wide > 0;
    m_bVertical = tall > 0;
    // Without excess the maximum keeps its initial value.
    if (m_bHorizontal) m_nHorizontalMax = Steps(wide);
    if (m_bVertical) m_nVerticalMax = Steps(tall);
}

PixelRect PhotoScrollLayout::HorizontalBar() const {
    const Window& w = m_window;
    return {4, w.innerHeight - 4 - w.horizontalBarHeight, w.innerWidth - w.verticalBarWidth - 8,
            w.horizontalBarHeight};
}

PixelRect PhotoScrollLayout::VerticalBar() const {
    const Window& w = m_window;
    const int bottom = HorizontalBar().top - 4;
    return {w.innerWidth - 4 - w.verticalBarWidth, w.textRowsHeight, w.verticalBarWidth,
            bottom - w.textRowsHeight};
}

int PhotoScrollLayout::PhotoLeft(int horizontalValue) const {
    // Values outside 0 … maximum are clamped, so the photo never scrolls past its last step.
    return -m_nScrollStep * std::clamp(horizontalValue, 0, m_nHorizontalMax);
}

// The top starts below the text rows and a band the bar's height, then moves up one step per
// value.
int PhotoScrollLayout::PhotoTop(int verticalValue) const {
    return m_window.horizontalBarHeight + m_window.textRowsHeight -
           m_nScrollStep * std::clamp(verticalValue, 0, m_nVerticalMax);
}
