/*
 * Turns a percentage read as text into a clamped bar width and draws that width as a rounded bar.
 */
#include "ui/LoadingBar.h"

#include <algorithm>

#include "ui/Paint.h"
#include "util/Numbers.h"

namespace kiv {

int LoadingBar::WidthFor(std::string_view percentage) {
    double value = 0;
    if (!ParseDecimal(percentage, value)) value = 0;
    // For example "50.5" gives 252.5, which rounds to 252; "150" gives 750, which is clamped to
    // 500.
    const std::int64_t width = RoundHalfEven(kFullWidth * value / 100.0);
    return static_cast<int>(std::clamp<std::int64_t>(width, 0, kFullWidth));
}

void LoadingBar::Draw(Bitmap& target) const {
    FillRoundedRect(target, kX, kY, m_width, kHeight, 12, RgbColor(0, 0, 255), RgbColor(0, 0, 128));
}

}  // namespace kiv
