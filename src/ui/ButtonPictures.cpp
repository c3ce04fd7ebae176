/*
 * Gives each button a normal and a lit picture, taken from files under kFolder where they can be
 * used and drawn by ButtonArt otherwise. Load keeps each file's result, a failure included, in
 * m_files, so each file is read and reported at most once. A missing file or a wrong size is also
 * recorded in m_unusable, while a decode failure only goes to stderr. Button and TitleButton build
 * the file names and lay a found picture over the window's colour.
 */
#include "ui/ButtonPictures.h"

#include <cstdio>

#include "core/Globals.h"
#include "platform/ProgramFolder.h"

namespace kiv {

namespace {

// The picture on the window's colour: its key-coloured corners take the window's colour,
// so one file serves windows of any colour.
Bitmap OnBackground(const Bitmap& picture, std::uint32_t background) {
    Bitmap laid(picture.Width(), picture.Height(), background);
    // Pixels of kKeyColor are not copied, so the background shows through them.
    laid.TransparentCopy(0, 0, picture.Width(), picture.Height(), picture, 0, 0, kKeyColor);
    return laid;
}

const char* GlyphName(TitleGlyph glyph) {
    switch (glyph) {
        case TitleGlyph::Minimise:
            return "minimise";
        case TitleGlyph::Maximise:
            return "maximise";
        case TitleGlyph::Close:
            break;
    }
    // Close, and any value outside the enum, ends up here.
    return "close";
}

void Report(const std::string& file, const std::string& problem) {
    std::fprintf(stderr, "kivdoctor: the button picture %s%s %s; the plain button is drawn\n",
                 ButtonPictures::kFolder, file.c_str(), problem.c_str());
}

}  // namespace

const std::optional<Bitmap>& ButtonPictures::Load(const std::string& file, int width, int height) {
    // A cached result is returned as it is, an empty one included, so a failed file is not read
    // again.
    if (auto known = m_files.find(file); known != m_files.end()) return known->second;
    // The empty entry is made before reading, so a failure stays cached under this name.
    std::optional<Bitmap>& picture = m_files[file];
    const std::optional<std::string> bytes = Folder().ReadAll(g_strAppPath + kFolder + file);
    if (!bytes) {
        Report(file, "is not found");
        m_unusable.push_back(file + " is not found");
        return picture;
    }
    picture = DecodeGamePicture(*bytes);
    if (!picture) {
        Report(file, "does not decode");
    } else if (picture->Width() != width || picture->Height() != height) {
        const std::string size = "is " + std::to_string(picture->Width()) + " x " +
                                 std::to_string(picture->Height()) + ", not " +
                                 std::to_string(width) + " x " + std::to_string(height);
        Report(file, size);
        m_unusable.push_back(file + " " + size);
        // A picture of the wrong size is dropped, and the plain drawing is used from then on.
        picture.reset();
    }
    return picture;
}

ButtonPair ButtonPictures::Button(std::string_view name, std::string_view caption,
                                  const ButtonLook& look) {
    const auto one = [&](bool highlighted) {
        // For "start" the files are "start.png" and "startlit.png".
        const std::string file = std::string(name) + (highlighted ? "lit" : "") + ".png";
        const std::optional<Bitmap>& picture = Load(file, look.width, look.height);
        // Each state falls back on its own: a missing lit file gives a drawn lit picture beside a
        // loaded normal one.
        return picture ? OnBackground(*picture, look.background)
                       : ButtonPicture(caption, look, highlighted);
    };
    return ButtonPair{one(false), one(true)};
}

ButtonPair ButtonPictures::TitleButton(TitleGlyph glyph, std::uint32_t background) {
    const auto one = [&](bool highlighted) {
        const std::string file =
            std::string(GlyphName(glyph)) + (highlighted ? "lit" : "") + ".png";
        const std::optional<Bitmap>& picture = Load(file, kTitleButtonWidth, kTitleButtonHeight);
        return picture ? OnBackground(*picture, background)
                       : TitleButtonPicture(glyph, background, highlighted);
    };
    return ButtonPair{one(false), one(true)};
}

}  // namespace kiv
