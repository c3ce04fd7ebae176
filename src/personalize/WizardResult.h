#pragma once
// What a step of the photo wizard came to. Anything but Done means the step was refused and
// nothing changed; the window shows the short text WizardMessage gives.

#include <string_view>

enum class WizardResult {
    Done,
    NoPicture,    // a picture is needed and none was chosen
    Unreadable,   // the file is missing, not a picture, cut short or too large
    OffPhoto,     // a point outside the photo
    OutlineFull,  // the outline already has its most points
    NoPoints,     // the face cannot be cut out without a point
    SaveFailed,   // the picture file could not be written
};

// The text a window shows for a refused step; empty for Done.
std::string_view WizardMessage(WizardResult result);
