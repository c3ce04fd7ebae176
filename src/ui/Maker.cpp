/*
 * Builds the maker and support link labels from the shared constants, all in one 9 pt bold font.
 */
#include "ui/Maker.h"

namespace kiv {

namespace {

FontSpec LinkFont() {
    FontSpec font;
    font.points = 9;
    font.bold = true;
    return font;
}

}  // namespace

Label MakerLabel(std::string name, int x, int y) {
    return Label(std::move(name), std::string(kMakerName) + "\n" + kMakerWebAddress, LinkFont(), x,
                 y);
}

// The link opens the URL form, while the label shows the shorter address.
LinkLabel MakerLink(int x, int y) { return LinkLabel(MakerLabel("Label2", x, y), kMakerWebUrl); }

LinkLabel SupportLink(int x, int y, bool opensMail) {
    // With opensMail false the address is empty, so the label only highlights.
    return LinkLabel(Label("Label3", kSupportAddress, LinkFont(), x, y),
                     opensMail ? std::string("mailto:") + kSupportAddress : std::string());
}

}  // namespace kiv
