#pragma once
// Text for the scene layer: one TrueType font (SDL2_ttf), each glyph rasterised once, in white,
// at a fixed high pixel size into one atlas texture, then reused. Layout turns a UTF-8 string
// into glyph quads around a pivot, in the caller's units, so the caller can place them through
// any transform and tint them.
//
// Supports: UTF-8 with "\n" line breaks, kerning, left/centre/right alignment.
// Does not: shape complex scripts, wrap lines, fall back to a second font. Glyphs that do not
// fit into the atlas any more are left out (logged once).

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Status.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

/// Where the pivot lies horizontally; vertically the pivot is always the middle of the block.
enum class TextAlign { Left, Center, Right };

struct FontAtlasDef {
    /// The font: at fallbackPath (where Debian's fonts-dejavu-core puts it) when it is there,
    /// else looked up through fontconfig, else fallbackPath all the same.
    std::string fontPattern = "DejaVu Sans:bold";
    std::string fallbackPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    /// A font file to open instead of looking one up; empty: look up fontPattern.
    std::string fontPath{};
    /// Pixels per point of the screen; the raster size is basePixelSize * density.
    float density = 1.0f;
    int basePixelSize = 64;
    /// Upper bound of the raster size in pixels (keeps the atlas within 2048 x 2048).
    int maxPixelSize = 128;
    /// Rasterised at creation so ordinary text never rasterises during play.
    std::string warmUp =
        " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
        "abcdefghijklmnopqrstuvwxyz{|}~×÷−";
};

/// One glyph of a layout: a rectangle relative to the pivot (caller's units, y up) and its
/// texture rectangle in the atlas (uvMin is the top-left corner).
struct GlyphQuad {
    char32_t codepoint = 0;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;  ///< blanks (spaces) have no quad
    float width = 0.0f;             ///< widest line's advance
    float height = 0.0f;            ///< from the first line's ascent to the last line's descent
    float lineHeight = 0.0f;        ///< baseline to baseline
    int lines = 0;
};

class FontAtlas {
public:
    /// Opens the font and rasterises the warm-up set. A missing or unreadable font is an error
    /// (logged, naming the path); the caller then draws no text.
    static Result<FontAtlas> Create(RenderDevice& device, const FontAtlasDef& def = {});
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Lays out `utf8` with an em size of `fontSize` (caller's units). The pivot is the block's
    /// vertical middle and, horizontally, the left edge, centre or right edge of each line.
    /// Rasterises glyphs it has not seen yet (see rasterisations()).
    TextLayout Layout(std::string_view utf8, float fontSize, TextAlign align = TextAlign::Center);

    /// Rasterises the code point's glyph unless it already is, so that a text's first frame
    /// need not (a start warms its first scene's glyphs a few at a time).
    void Prepare(char32_t codepoint) { GlyphFor(codepoint); }
    /// True when the font itself has a glyph for the code point.
    bool HasGlyph(char32_t codepoint) const;
    /// Glyphs rasterised since creation (warm-up included); stays put once text is cached.
    int rasterisations() const { return rasterisations_; }
    TextureId texture() const { return texture_; }
    /// Raster size in pixels (the em size glyphs are drawn at).
    int pixelSize() const { return pixelSize_; }
    const Image& atlas() const { return atlas_; }

private:
    struct Glyph {
        bool hasBitmap = false;
        glm::ivec2 atlasPos{0};
        glm::ivec2 size{0};
        glm::vec2 offset{0.0f};  // bitmap's top-left from the pen, pixels, y up
        float advance = 0.0f;
    };
    FontAtlas(RenderDevice& device, TTF_Font* font, int pixelSize);
    const Glyph& GlyphFor(char32_t codepoint);
    Glyph Rasterise(char32_t codepoint);

    RenderDevice& device_;
    TTF_Font* font_ = nullptr;
    int pixelSize_ = 0;
    TextureId texture_;
    Image atlas_;
    glm::ivec2 cursor_{0};
    int shelfHeight_ = 0;
    bool fullLogged_ = false;
    int rasterisations_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace platform
