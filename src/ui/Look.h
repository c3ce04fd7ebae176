#pragma once
// The shared look of the start-up windows: their colours, fonts and OK button.

#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/TextRenderer.h"
#include "ui/ButtonArt.h"
#include "ui/Label.h"

namespace kiv {

inline constexpr std::uint32_t kPromptColor = RgbColor(128, 255, 128);
inline constexpr std::uint32_t kDialogColor = RgbColor(255, 192, 128);

// Arial at a size in points, bold or not.
inline FontSpec Arial(double points, bool bold = false) {
    FontSpec font;
    font.points = points;
    font.bold = bold;
    return font;
}

// The photo wizard's windows: light yellow text on black, headings in Arial Black.
inline constexpr std::uint32_t kWizardColor = RgbColor(0, 0, 0);
inline constexpr std::uint32_t kWizardTextColor = RgbColor(255, 255, 192);

inline FontSpec WizardHeadingFont() {
    FontSpec font = Arial(20.25, true);
    font.family = "Arial Black";
    return font;
}

// A label in the wizard's text colour.
inline Label WizardLabel(std::string name, std::string text, FontSpec font, int x, int y,
                         int wrapWidth = 0) {
    Label label(std::move(name), std::move(text), std::move(font), x, y, wrapWidth);
    label.SetColor(kWizardTextColor);
    return label;
}

// The wizard's buttons: a caption on a light blue face.
inline ButtonLook WizardButtonLook(int width, int height, double points) {
    return ButtonLook{width, height, points, RgbColor(150, 200, 255), kWizardColor};
}

// The dialogs' OK button (button 1).
inline ButtonLook OkButtonLook(std::uint32_t background) {
    return ButtonLook{264, 88, 27, RgbColor(130, 220, 130), background};
}

}  // namespace kiv
