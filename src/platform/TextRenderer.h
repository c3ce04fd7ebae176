#pragma once
// Text in the start-up windows: fonts found by family name through fontconfig ("Arial"
// resolves to a metric-compatible face such as Liberation Sans), sizes in points at 96 dots
// per inch, drawn anti-aliased onto a Bitmap with SDL2_ttf. Text is single-byte
// (Windows-1252, read as Latin-1).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/Bitmap.h"

namespace kiv {

struct FontSpec {
    std::string family = "Arial";
    double points = 9.75;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct TextExtent {
    int width = 0;
    int height = 0;
};

// The font's pixel height for a size in points on a 96-dpi screen (20.25 pt is 27 px).
int FontPixelSize(double points);

// The file of the installed face that best matches the family and style, or nothing when
// fontconfig finds none.
std::optional<std::string> FindFontFile(std::string_view family, bool bold, bool italic);

class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // True when a face for the font can be opened; without one, text measures by an
    // estimate and draws nothing.
    bool CanRender(const FontSpec& font);
    // The distance between two lines' tops.
    int LineHeight(const FontSpec& font);
    // The text cut into lines: at each line break ("\n", "\r\n" or "\r"), and, when
    // `wrapWidth` > 0, before a word that would end past it (a single longer word keeps its
    // own line).
    std::vector<std::string> Lines(std::string_view text, const FontSpec& font, int wrapWidth = 0);
    // The size of the laid-out text: its widest line by the lines' height.
    TextExtent Measure(std::string_view text, const FontSpec& font, int wrapWidth = 0);
    // Draws the laid-out text with its top-left corner at (x, y), blended over what the
    // bitmap holds and clipped to it.
    void Draw(Bitmap& target, int x, int y, std::string_view text, const FontSpec& font,
              std::uint32_t color, int wrapWidth = 0);

private:
    struct Face;
    Face* Open(const FontSpec& font);
    int LineWidth(const std::string& line, const FontSpec& font);

    bool m_started = false;
    // Opened faces by (file, pixel size, style); a failed open is kept as nullptr.
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<Face>> m_faces;
    // Font files by (family, bold, italic).
    std::map<std::tuple<std::string, bool, bool>, std::optional<std::string>> m_files;
};

// The process-wide renderer the windows draw with, made on first use.
TextRenderer& Text();

}  // namespace kiv
