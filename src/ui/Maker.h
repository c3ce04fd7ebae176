#pragma once
// Who makes the game and where to reach them: shown in the start-up windows' link labels
// and in the loading window. One place, so the addresses never disagree.

#include <string>

#include "ui/Label.h"

namespace kiv {

inline constexpr const char* kMakerName = "Kiv Doctor team";
// As shown, and as opened.
inline constexpr const char* kMakerWebAddress = "kivdoctor.example";
inline constexpr const char* kMakerWebUrl = "https://kivdoctor.example";
inline constexpr const char* kSupportAddress = "support@kivdoctor.example";

// The maker's name and web address on two lines (9 pt bold).
Label MakerLabel(std::string name, int x, int y);
// That label as a link to the web site.
LinkLabel MakerLink(int x, int y);
// The support address (9 pt bold) as a link that opens a new mail, or, with
// `opensMail` false, one that only highlights.
LinkLabel SupportLink(int x, int y, bool opensMail);

}  // namespace kiv
