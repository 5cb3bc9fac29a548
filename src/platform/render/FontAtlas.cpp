/*
 * Turns text into textured quads by rasterising each code point once with SDL_ttf and packing its
 * trimmed bitmap into shelves of one atlas. Create picks the font and raster size, starts SDL_ttf
 * and warms the glyph cache; Layout then asks GlyphFor for each character, which calls Rasterise
 * only on a cache miss. The atlas exists twice, as a CPU image and as a device texture, and
 * Rasterise writes new pixels to both. The device is held by reference and used again in the
 * destructor, so it must outlive the atlas.
 */
#include "platform/render/FontAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/ClampToInt.h"
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/render/internal/FontLookup.h"

namespace platform {

namespace {
constexpr int PADDING = 2;  // transparent texels around every glyph (linear filtering)
// The atlas's area in square ems of the raster size: printable ASCII and the signs take about
// 62 with the gaps their shelves leave, so this holds them one and a half times over. Making
// and uploading the texture costs by its area (a 2048 x 2048 one took 40 ms of a phone's
// start in the browser), and the game draws far fewer glyphs.
constexpr int ATLAS_SQUARE_EMS = 96;
// Atlas heights are whole multiples of this.
constexpr int ATLAS_ROWS_STEP = 64;
}  // namespace

Result<FontAtlas> FontAtlas::Create(RenderDevice& device, const FontAtlasDef& def) {
    // Where the font package puts it is taken at once when the font is there: fontconfig reads
    // its whole XML configuration first, a millisecond and more of every start.
    std::error_code ec;
    const std::string path =
        !def.fontPath.empty() ? def.fontPath
        : std::filesystem::is_regular_file(def.fallbackPath, ec)
            ? def.fallbackPath
            : FindFontFile({.pattern = def.fontPattern, .fallbackPath = def.fallbackPath});
    if (!std::filesystem::is_regular_file(path, ec)) {
        std::string message =
            "Font not found: " + path + " (install fonts-dejavu-core); text will not be drawn";
        LogError(message);
        return Result<FontAtlas>::Error(message);
    }
    // TTF_Init counts its calls, so each success needs one TTF_Quit: below if the font fails to
    // open, otherwise in the destructor.
    if (TTF_Init() != 0) {
        std::string message = std::string("Cannot start SDL_ttf: ") + TTF_GetError();
        LogError(message);
        return Result<FontAtlas>::Error(message);
    }
    const float density = def.density > 0.0f ? def.density : 1.0f;
    // Density 2 with the default base of 64 gives 128 pixels, and density 3 gives 192, cut to the
    // default limit of 128. The inner max keeps the upper bound from falling below 8, as
    // std::clamp is undefined when its bounds cross.
    const int pixelSize = std::clamp(ClampToInt(std::round(def.basePixelSize * density)), 8,
                                     std::max(8, def.maxPixelSize));
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (font == nullptr) {
        std::string message = "Cannot open font " + path + ": " + TTF_GetError();
        LogError(message);
        TTF_Quit();
        return Result<FontAtlas>::Error(message);
    }
    auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas(device, font, pixelSize));
    if (!atlas->texture_.valid()) {
        return Result<FontAtlas>::Error("Cannot create the glyph atlas texture");
    }
    for (char32_t cp : DecodeUtf8(def.warmUp)) {
        atlas->GlyphFor(cp);
    }
    return Result<FontAtlas>(std::move(atlas));
}

FontAtlas::FontAtlas(RenderDevice& device, TTF_Font* font, int pixelSize)
    : device_(device), font_(font), pixelSize_(pixelSize) {
    // At 64 pixels this gives 96 * 64 * 64 / 1024 = 384 rows, and the step rounding makes 448,
    // since a whole multiple still gains one step. The height is capped at the width.
    const int width = pixelSize <= 72 ? 1024 : 2048;
    const int rows = ATLAS_SQUARE_EMS * pixelSize * pixelSize / width;
    const int height = std::min(width, (rows / ATLAS_ROWS_STEP + 1) * ATLAS_ROWS_STEP);
    atlas_ = Image(width, height);
    texture_ = device_.CreateTexture(atlas_);
    cursor_ = {PADDING, PADDING};
}

FontAtlas::~FontAtlas() {
    device_.DestroyTexture(texture_);
    TTF_CloseFont(font_);
    TTF_Quit();
}

bool FontAtlas::HasGlyph(char32_t codepoint) const {
    return TTF_GlyphIsProvided32(font_, static_cast<Uint32>(codepoint)) != 0;
}

// Results are stored even when Rasterise failed or the atlas was full, so such a glyph is not
// tried again. Entries are not erased and unordered_map keeps references valid through rehashing,
// so the returned reference lasts as long as the atlas.
const FontAtlas::Glyph& FontAtlas::GlyphFor(char32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it == glyphs_.end()) {
        it = glyphs_.emplace(codepoint, Rasterise(codepoint)).first;
    }
    return it->second;
}

// Each early return hands back what is known so far: a zero advance if the metrics fail, otherwise
// the advance without a bitmap, so the rest of the line keeps its spacing.
FontAtlas::Glyph FontAtlas::Rasterise(char32_t codepoint) {
    ++rasterisations_;
    Glyph glyph;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy,
                           &advance) != 0) {
        LogWarning("No metrics for U+" + std::to_string(static_cast<unsigned>(codepoint)) + ": " +
                   TTF_GetError());
        return glyph;
    }
    glyph.advance = static_cast<float>(advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, static_cast<Uint32>(codepoint),
                                                      SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        // Blank glyphs (space) may render to nothing; they still advance.
        return glyph;
    }
    // ARGB8888 puts alpha in the top byte of each 32-bit value, the layout Image uses, which the
    // shifts and masks below rely on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (argb == nullptr || SDL_LockSurface(argb) != 0) {
        LogError(std::string("Cannot read a rendered glyph: ") + SDL_GetError());
        SDL_FreeSurface(argb);
        return glyph;
    }
    // Trim the transparent margin: less to blend per drawn glyph.
    auto pixelAt = [&](int x, int row) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                               row * argb->pitch)[x];
    };
    // The box starts inside out, so the first covered texel sets all four sides and x1 stays -1 if
    // there is none.
    int x0 = argb->w, x1 = -1, y0 = argb->h, y1 = -1;
    for (int row = 0; row < argb->h; ++row) {
        for (int x = 0; x < argb->w; ++x) {
            if ((pixelAt(x, row) >> 24) != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, row), y1 = std::max(y1, row);
            }
        }
    }
    if (x1 < 0) {
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
        return glyph;
    }
    Image bitmap(x1 - x0 + 1, y1 - y0 + 1);
    for (int row = y0; row <= y1; ++row) {
        for (int x = x0; x <= x1; ++x) {
            // White with the coverage as alpha, whatever colour SDL_ttf left in the texel.
            bitmap.data()[(row - y0) * bitmap.width() + (x - x0)] =
                (pixelAt(x, row) & 0xFF000000u) | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);

    // With a 1024 wide atlas, a 30 pixel glyph at x = 1000 would need 1032, so it opens a new
    // shelf below the tallest glyph of the current one.
    if (cursor_.x + bitmap.width() + PADDING > atlas_.width()) {
        cursor_ = {PADDING, cursor_.y + shelfHeight_ + PADDING};
        shelfHeight_ = 0;
    }
    if (cursor_.y + bitmap.height() + PADDING > atlas_.height()) {
        if (!fullLogged_) {
            LogWarning("Glyph atlas is full; further new glyphs are not drawn");
            fullLogged_ = true;
        }
        return glyph;
    }
    for (int row = 0; row < bitmap.height(); ++row) {
        std::copy_n(
            bitmap.data() + row * bitmap.width(), bitmap.width(),
            atlas_.data() + static_cast<size_t>(cursor_.y + row) * atlas_.width() + cursor_.x);
    }
    if (!device_.UpdateTexture(texture_, cursor_.x, cursor_.y, bitmap)) {
        return glyph;
    }
    glyph.hasBitmap = true;
    glyph.atlasPos = cursor_;
    glyph.size = {bitmap.width(), bitmap.height()};
    // SDL_ttf puts the pen at x = max(0, -minx) and the baseline at row = ascent.
    const int penX = std::max(0, -minx);
    // Example: minx = -3 puts the pen at column 3, so ink from column 0 starts 3 pixels left of
    // the pen. With an ascent of 60 and y0 = 14 the top edge lies 46 above the baseline.
    glyph.offset = {static_cast<float>(x0 - penX), static_cast<float>(TTF_FontAscent(font_) - y0)};
    cursor_.x += bitmap.width() + PADDING;
    shelfHeight_ = std::max(shelfHeight_, bitmap.height());
    return glyph;
}

TextLayout FontAtlas::Layout(std::string_view utf8, float fontSize, TextAlign align) {
    TextLayout layout;
    const float scale = fontSize / static_cast<float>(pixelSize_);
    const float ascent = static_cast<float>(TTF_FontAscent(font_)) * scale;
    const float descent = static_cast<float>(TTF_FontDescent(font_)) * scale;  // negative
    layout.lineHeight = static_cast<float>(TTF_FontLineSkip(font_)) * scale;

    const std::u32string text = DecodeUtf8(utf8);
    // Starting with one line means an empty string still has one line's height, and a trailing
    // newline adds an empty line. Dropping "\r" makes "\r\n" a single break.
    std::vector<std::u32string> lines(1);
    for (char32_t cp : text) {
        if (cp == U'\n') {
            lines.emplace_back();
        } else if (cp != U'\r') {
            lines.back().push_back(cp);
        }
    }
    layout.lines = static_cast<int>(lines.size());
    layout.height = ascent - descent + layout.lineHeight * static_cast<float>(lines.size() - 1);
    const float texW = static_cast<float>(atlas_.width());
    const float texH = static_cast<float>(atlas_.height());
    // With ascent 0.9, descent -0.2 and line height 1.2, two lines are 2.3 high: the first
    // baseline is at 0.25, the last at -0.95, and the block spans 1.15 to -1.15.
    float baseline = 0.5f * layout.height - ascent;
    for (const std::u32string& line : lines) {
        const size_t first = layout.glyphs.size();
        float pen = 0.0f;
        char32_t previous = 0;
        for (char32_t cp : line) {
            if (previous != 0) {
                pen += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(
                           font_, static_cast<Uint32>(previous), static_cast<Uint32>(cp))) *
                       scale;
            }
            const Glyph& g = GlyphFor(cp);
            if (g.hasBitmap) {
                GlyphQuad q;
                q.codepoint = cp;
                q.min = {pen + g.offset.x * scale, baseline + (g.offset.y - g.size.y) * scale};
                q.max = {q.min.x + g.size.x * scale, baseline + g.offset.y * scale};
                q.uvMin = {g.atlasPos.x / texW, g.atlasPos.y / texH};
                q.uvMax = {(g.atlasPos.x + g.size.x) / texW, (g.atlasPos.y + g.size.y) / texH};
                layout.glyphs.push_back(q);
            }
            pen += g.advance * scale;
            previous = cp;
        }
        // The line's width is known only once the pen has reached its end, so its quads are laid
        // from x = 0 and shifted afterwards; first marks where they begin.
        const float shift = align == TextAlign::Left     ? 0.0f
                            : align == TextAlign::Center ? -0.5f * pen
                                                         : -pen;
        for (size_t i = first; i < layout.glyphs.size(); ++i) {
            layout.glyphs[i].min.x += shift;
            layout.glyphs[i].max.x += shift;
        }
        layout.width = std::max(layout.width, pen);
        baseline -= layout.lineHeight;
    }
    return layout;
}

}  // namespace platform
