#pragma once
// The wizard's picture files under the program folder's "\Info\GlobalReferences\": the face
// it cuts out, the doctor's suit the game ships, and the figure it composes from the two.
// Reads see the user root first, so the game picks up what the wizard wrote.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Bitmap.h"

namespace kiv {

inline constexpr std::string_view kFacePicture = "images\\person\\face.bmp";
inline constexpr std::string_view kSuitPicture = "images\\person\\doctorsuit.bmp";
inline constexpr std::string_view kDoctorPicture = "images\\person\\doctor.bmp";

// The program-folder path of one of those names.
std::string PersonPicturePath(std::string_view name);
// The decoded picture; nothing when it is missing or does not decode.
std::optional<Bitmap> LoadPersonPicture(std::string_view name);
// Writes the picture as a BMP file, replacing any earlier one only once it is complete.
bool SavePersonPicture(std::string_view name, const Bitmap& picture);

}  // namespace kiv
