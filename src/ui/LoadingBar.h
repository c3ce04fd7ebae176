#pragma once
// The loading window's bar: a rounded blue rectangle whose width follows the percentage of
// the loading done, 500 pixels at 100 %.

#include <string_view>

#include "platform/Bitmap.h"

namespace kiv {

class LoadingBar {
public:
    static constexpr int kX = 24;
    static constexpr int kY = 72;
    static constexpr int kHeight = 41;
    static constexpr int kFullWidth = 500;

    // The width for a percentage given as text: 500 × percentage / 100 pixels, rounded to
    // the nearest (halves to even). Text that is no number counts as 0; the width stays
    // within 0 … 500, so a bad line in the data cannot push the bar out of its window.
    static int WidthFor(std::string_view percentage);

    int Width() const { return m_width; }
    void SetWidth(int width) { m_width = width; }

    // Nothing at width 0.
    void Draw(Bitmap& target) const;

private:
    int m_width = 0;
};

}  // namespace kiv
