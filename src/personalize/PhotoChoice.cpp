#include "personalize/PhotoChoice.h"

#include <filesystem>

std::optional<kiv::Bitmap> PhotoChoice::LoadPhoto(const std::string& path) {
    if (path.empty()) return std::nullopt;
    // A photo cut short would come out with a grey or garbled part: refuse it whole.
    return kiv::LoadPictureFile(std::filesystem::path(path), kiv::CutShortPicture::Refuse);
}

WizardResult PhotoChoice::Choose(const std::string& path) {
    std::optional<kiv::Bitmap> photo = LoadPhoto(path);
    if (!photo) return WizardResult::Unreadable;
    m_strPicturePath = path;
    m_preview = photo->Stretched(kPreviewWidth, kPreviewHeight);
    return WizardResult::Done;
}
