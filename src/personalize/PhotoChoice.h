#pragma once
// The photo the parent picked, with its small preview. A file that cannot be read whole
// leaves the earlier choice in place.

#include <optional>
#include <string>

#include "personalize/WizardResult.h"
#include "platform/Bitmap.h"

class PhotoChoice {
public:
    static constexpr int kPreviewWidth = 160;
    static constexpr int kPreviewHeight = 120;

    // Decodes a photo file (JPEG, BMP or GIF); nothing when it is missing, not a picture,
    // cut short or larger than the decoder takes.
    static std::optional<kiv::Bitmap> LoadPhoto(const std::string& path);

    // Makes `path` the chosen photo and its stretched picture the preview; refused, with
    // the earlier choice kept, when the file cannot be read.
    WizardResult Choose(const std::string& path);
    // "Next" needs a chosen photo.
    WizardResult CanGoNext() const {
        return HasPicture() ? WizardResult::Done : WizardResult::NoPicture;
    }

    bool HasPicture() const { return !m_strPicturePath.empty(); }
    // The chosen file's full path; empty until a file is chosen.
    const std::string& PicturePath() const { return m_strPicturePath; }
    // kPreviewWidth × kPreviewHeight once a photo is chosen, empty before.
    const kiv::Bitmap& Preview() const { return m_preview; }

private:
    std::string m_strPicturePath;
    kiv::Bitmap m_preview;
};
