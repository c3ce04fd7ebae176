/*
 * Lays out and draws single-byte text with SDL_ttf, using font files found through fontconfig.
 * Each public call first goes through Open, which looks up the font file for family and style and
 * then the opened face for file, pixel size and underline style, caching both, failures included.
 * Lines splits the text at line breaks and, when asked, wraps it by measured word widths; Measure
 * and Draw both work from those lines. When no face can be opened, heights and widths fall back to
 * estimates from the pixel size and Draw does nothing. The renderer must be built before any of
 * this so SDL_ttf is started.
 */
#include "platform/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

#include "platform/Diagnostics.h"

namespace kiv {

// Owns one SDL_ttf font and closes it when destroyed, so dropping a cache entry releases the font.
struct TextRenderer::Face {
    TTF_Font* font = nullptr;
    ~Face() {
        if (font != nullptr) TTF_CloseFont(font);
    }
};

namespace {

// Single-byte text as UTF-8 (bytes above 127 taken as Latin-1).
std::string ToUtf8(std::string_view text) {
    // Each byte of 0x80 or above becomes two bytes: 0xE9 gives 0xC3 (0xC0 | 3) and then 0xA9 (0x80
    // | 0x29).
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

// Starts with one empty paragraph and opens a new one at each break, so empty text yields one
// empty paragraph and "a\n" yields "a" and "". A "\r\n" pair counts as one break.
std::vector<std::string> SplitParagraphs(std::string_view text) {
    std::vector<std::string> paragraphs(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            paragraphs.emplace_back();
        } else {
            paragraphs.back() += text[i];
        }
    }
    return paragraphs;
}

// Blends the 8-bit channel at `shift` with rounding: under 0, over 255 and alpha 128 give (32640 +
// 127) / 255 = 128.
std::uint8_t Mix(std::uint32_t under, std::uint32_t over, int shift, std::uint32_t alpha) {
    const std::uint32_t a = (under >> shift) & 0xFF;
    const std::uint32_t b = (over >> shift) & 0xFF;
    return static_cast<std::uint8_t>((a * (255 - alpha) + b * alpha + 127) / 255);
}

}  // namespace

int FontPixelSize(double points) {
    // Points are 1/72 inch, so 9.75 pt is 13 px. A zero or negative size still gives 1.
    return std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0)));
}

namespace {

// One fontconfig set-up for the process (scanning the fonts is the slow part), taken down
// at exit so fontconfig's caches go with it.
class FontConfig {
public:
    FontConfig() : m_config(FcInitLoadConfigAndFonts()) {}
    ~FontConfig() {
        if (m_config != nullptr) FcConfigDestroy(m_config);
        FcFini();
    }
    FontConfig(const FontConfig&) = delete;
    FontConfig& operator=(const FontConfig&) = delete;
    FcConfig* Get() const { return m_config; }

private:
    FcConfig* m_config;
};

}  // namespace

std::optional<std::string> FindFontFile(std::string_view family, bool bold, bool italic) {
    // Built on the first lookup and shared by all later ones. When fontconfig could not load,
    // every lookup returns nothing.
    static const FontConfig fonts;
    FcConfig* config = fonts.Get();
    if (config == nullptr) return std::nullopt;

    FcPattern* pattern = FcPatternCreate();
    const std::string name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Only outline fonts are wanted, since the face is opened at arbitrary pixel sizes.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The config's and default substitutions fill in aliases and unset properties before matching.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    std::optional<std::string> file;
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match != nullptr) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr) {
            // The path is copied before the match that owns it is destroyed.
            file = reinterpret_cast<const char*>(path);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

TextRenderer::TextRenderer() {
    if (TTF_Init() == 0) {
        // Open checks this flag, so without SDL_ttf every face lookup fails and callers fall back
        // to estimates.
        m_started = true;
    } else {
        ReportDiagnostic(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
    }
}

TextRenderer::~TextRenderer() {
    // Faces close their fonts here, before SDL_ttf is shut down.
    m_faces.clear();
    if (m_started) TTF_Quit();
}

TextRenderer::Face* TextRenderer::Open(const FontSpec& font) {
    if (!m_started) return nullptr;
    auto fileKey = std::make_tuple(font.family, font.bold, font.italic);
    auto file = m_files.find(fileKey);
    if (file == m_files.end()) {
        // A failed lookup is stored as nothing, so the diagnostic is reported once per family and
        // style.
        file = m_files.emplace(fileKey, FindFontFile(font.family, font.bold, font.italic)).first;
        if (!file->second) ReportDiagnostic("text: no font found for " + font.family);
    }
    if (!file->second) return nullptr;

    const int pixels = FontPixelSize(font.points);
    const int style = font.underline ? TTF_STYLE_UNDERLINE : TTF_STYLE_NORMAL;
    // Underline is part of the key because the style is set on the shared font object.
    auto key = std::make_tuple(*file->second, pixels, style);
    auto found = m_faces.find(key);
    if (found == m_faces.end()) {
        auto face = std::make_unique<Face>();
        // SDL_ttf's sizes are points at 72 dpi, which makes them pixels.
        face->font = TTF_OpenFont(file->second->c_str(), pixels);
        if (face->font == nullptr) {
            ReportDiagnostic("text: cannot open " + *file->second + ": " + TTF_GetError());
            // A null face is stored too, so a file that fails to open is not retried or reported
            // again.
            face.reset();
        } else {
            TTF_SetFontStyle(face->font, style);
            TTF_SetFontHinting(face->font, TTF_HINTING_LIGHT);
        }
        found = m_faces.emplace(key, std::move(face)).first;
    }
    return found->second.get();
}

bool TextRenderer::CanRender(const FontSpec& font) { return Open(font) != nullptr; }

int TextRenderer::LineHeight(const FontSpec& font) {
    if (Face* face = Open(font)) return TTF_FontLineSkip(face->font);
    // Estimate: 13 px gives 13 × 115 / 100 = 14.
    return FontPixelSize(font.points) * 115 / 100;
}

int TextRenderer::LineWidth(const std::string& line, const FontSpec& font) {
    if (line.empty()) return 0;
    if (Face* face = Open(font)) {
        int width = 0;
        int height = 0;
        if (TTF_SizeUTF8(face->font, ToUtf8(line).c_str(), &width, &height) == 0) return width;
    }
    // Also used when sizing fails: ten bytes at 13 px estimate 10 × 13 / 2 = 65.
    return static_cast<int>(line.size()) * FontPixelSize(font.points) / 2;
}

std::vector<std::string> TextRenderer::Lines(std::string_view text, const FontSpec& font,
                                             int wrapWidth) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : SplitParagraphs(text)) {
        if (wrapWidth <= 0) {
            lines.push_back(paragraph);
            continue;
        }
        std::string line;
        bool lineHasWord = false;
        std::size_t start = 0;
        // `<=` lets a last word with no space after it, or an empty paragraph, go through the loop
        // once.
        while (start <= paragraph.size()) {
            // Words are cut at single spaces, so two spaces in a row give an empty word and keep
            // the extra space.
            std::size_t end = paragraph.find(' ', start);
            if (end == std::string::npos) end = paragraph.size();
            const std::string word = paragraph.substr(start, end - start);
            const std::string longer = lineHasWord ? line + " " + word : word;
            // The first word of a line is never tested, so a word wider than `wrapWidth` stays on
            // a line of its own.
            if (lineHasWord && LineWidth(longer, font) > wrapWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            lineHasWord = true;
            start = end + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

TextExtent TextRenderer::Measure(std::string_view text, const FontSpec& font, int wrapWidth) {
    const std::vector<std::string> lines = Lines(text, font, wrapWidth);
    TextExtent extent;
    for (const std::string& line : lines)
        extent.width = std::max(extent.width, LineWidth(line, font));
    // Every line counts, empty ones included, so text ending in a break is one line taller.
    extent.height = static_cast<int>(lines.size()) * LineHeight(font);
    return extent;
}

void TextRenderer::Draw(Bitmap& target, int x, int y, std::string_view text, const FontSpec& font,
                        std::uint32_t color, int wrapWidth) {
    Face* face = Open(font);
    if (face == nullptr) return;

    // `color` keeps red in its low byte and blue in bits 16 to 23. The ink is opaque because the
    // blended surface carries coverage in its alpha.
    const SDL_Color ink{static_cast<Uint8>(color & 0xFF), static_cast<Uint8>((color >> 8) & 0xFF),
                        static_cast<Uint8>((color >> 16) & 0xFF), 255};
    const int lineHeight = LineHeight(font);
    int top = y;
    for (const std::string& line : Lines(text, font, wrapWidth)) {
        if (!line.empty()) {
            SDL_Surface* rendered = TTF_RenderUTF8_Blended(face->font, ToUtf8(line).c_str(), ink);
            // Converting to ARGB8888 lets each pixel be read as a 32-bit word with alpha in its
            // top byte.
            SDL_Surface* argb = rendered == nullptr ? nullptr
                                                    : SDL_ConvertSurfaceFormat(
                                                          rendered, SDL_PIXELFORMAT_ARGB8888, 0);
            if (argb != nullptr && SDL_LockSurface(argb) == 0) {
                for (int row = 0; row < argb->h; ++row) {
                    const auto* pixels = reinterpret_cast<const std::uint32_t*>(
                        static_cast<const std::uint8_t*>(argb->pixels) + row * argb->pitch);
                    for (int col = 0; col < argb->w; ++col) {
                        const std::uint32_t alpha = pixels[col] >> 24;
                        // Skipping pixels outside the bitmap clips text that runs past its edges.
                        if (alpha == 0 || !target.Contains(x + col, top + row)) continue;
                        const std::uint32_t under = target.GetPixel(x + col, top + row);
                        target.SetPixel(
                            x + col, top + row,
                            RgbColor(Mix(under, color, 0, alpha), Mix(under, color, 8, alpha),
                                     Mix(under, color, 16, alpha)));
                    }
                }
                SDL_UnlockSurface(argb);
            }
            if (argb != nullptr) SDL_FreeSurface(argb);
            if (rendered != nullptr) SDL_FreeSurface(rendered);
        }
        // Empty lines render nothing but still move down one line.
        top += lineHeight;
    }
}

TextRenderer& Text() {
    // Built on the first call; SDL_ttf starts then and is shut down at program exit.
    static TextRenderer renderer;
    return renderer;
}

}  // namespace kiv
