/*
 * Maps the wizard's picture names to files under the program folder and reads or writes them
 * through the folder object, decoding on read and encoding as BMP on write.
 */
#include "personalize/PersonPictures.h"

#include "core/Globals.h"
#include "platform/Diagnostics.h"
#include "platform/ProgramFolder.h"

namespace kiv {

std::string PersonPicturePath(std::string_view name) {
    return g_strAppPath + "\\Info\\GlobalReferences\\" + std::string(name);
}

std::optional<Bitmap> LoadPersonPicture(std::string_view name) {
    std::optional<std::string> bytes = Folder().ReadAll(PersonPicturePath(name));
    // A read failure and a decode failure both end as nothing.
    if (!bytes) return std::nullopt;
    return DecodePicture(*bytes);
}

bool SavePersonPicture(std::string_view name, const Bitmap& picture) {
    std::optional<std::string> bytes = EncodeBmp(picture);
    if (!bytes) {
        ReportDiagnostic("Cannot save an empty picture as " + PersonPicturePath(name));
        return false;
    }
    return Folder().WriteAll(PersonPicturePath(name), *bytes);
}

}  // namespace kiv
