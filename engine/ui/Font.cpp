/*
 * Opens TrueType fonts through SDL_ttf and packs glyphs into an atlas as they are first asked for.
 * Font::Find() turns a name into file paths, looking in the content's fonts directory before the
 * system's; Face() keeps one FontFace per pixel size and boldness; Glyph() fills its cache through
 * Rasterise() and Place(). When Place() runs out of room, Grow() empties the atlas and the cache,
 * so glyph data fetched before that no longer matches the texture.
 */
#include "engine/ui/Font.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/AssetCache.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {

constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";
constexpr int kInitialAtlasSize = 512;
constexpr int kMaxAtlasSize = 4096;

bool EnsureTtf() {
    // Tried once per run: a failure is logged a single time and remembered.
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::Error(std::string("Text rendering unavailable: ") + TTF_GetError());
        return false;
    }();
    return ok;
}

}  // namespace

// Takes over the font, which the destructor closes. The atlas starts white with zero alpha, so
// smooth filtering at glyph edges blends in no dark colour.
FontFace::FontFace(TTF_Font* font, int pixelSize) : font_(font), pixelSize_(pixelSize) {
    TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(font_, 1);
    ascent_ = static_cast<float>(TTF_FontAscent(font_));
    descent_ = static_cast<float>(TTF_FontDescent(font_));
    lineSkip_ = static_cast<float>(TTF_FontLineSkip(font_));
    atlas_ =
        std::make_shared<Texture>(kInitialAtlasSize, kInitialAtlasSize, Color32(255, 255, 255, 0));
    atlas_->name = "glyphs";
    atlas_->filter = FilterMode::Bilinear;
    atlas_->mipmaps = false;  // redone on every new glyph; text is drawn at its own size
    atlas_->wrap = WrapMode::Clamp;
}

FontFace::~FontFace() {
    TTF_CloseFont(font_);
}

float FontFace::Kerning(char32_t previous, char32_t c) {
    // A previous character of 0 means there is none to kern against.
    if (!previous) return 0;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font_, previous, c));
}

const GlyphInfo& FontFace::Glyph(char32_t c) {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    GlyphInfo info;
    // A character the font lacks is drawn as a question mark but cached under its own code.
    char32_t shown = TTF_GlyphIsProvided32(font_, c) ? c : U'?';
    if (!Rasterise(shown, info)) info = {};
    // Stored only now, because rasterising can call Grow(), which clears the map. Failures are
    // stored too, as blanks, and are not tried again.
    return glyphs_[c] = info;
}

void FontFace::Grow() {
    int size = std::min(atlas_->Width() * 2, kMaxAtlasSize);
    // Start over in a larger atlas; glyphs come back as texts ask for them.
    atlas_->Resize(size, size, Color32(255, 255, 255, 0));
    glyphs_.clear();
    ++generation_;
    // Packing starts one pixel in, leaving a border at the atlas edge.
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
}

bool FontFace::Place(int w, int h, int& x, int& y) {
    int size = atlas_->Width();
    if (w + 2 > size || h + 2 > size) return false;
    // Glyphs fill rows from left to right, one pixel apart. In a 512 atlas, a glyph 20 wide at
    // shelfX_ 500 would need 521, so it opens a new row below the tallest glyph of the current
    // one.
    if (shelfX_ + w + 1 > size) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > size) {
        if (size >= kMaxAtlasSize) return false;
        Grow();
        // The retry starts in an empty atlas, and the glyph already passed the size test for the
        // smaller one, so it fits without growing again.
        return Place(w, h, x, y);
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

// Returns false only when the metrics cannot be read. Every other early exit returns true with
// just the advance set, so the character takes up its width but draws nothing.
bool FontFace::Rasterise(char32_t c, GlyphInfo& out) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, c, &minX, &maxX, &minY, &maxY, &advance) != 0) return false;
    out.advance = static_cast<float>(advance);
    if (c == U' ' || c == U'\t' || maxX <= minX || maxY <= minY) return true;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, c, SDL_Color{255, 255, 255, 255});
    if (!rendered) return true;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return true;
    // Trim to the inked pixels so the atlas holds no empty margins.
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    // The box starts inside out; if no pixel has any alpha, x1 stays -1.
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (pixels[y * surface->pitch + x * 4 + 3] > 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) {
        SDL_FreeSurface(surface);
        return true;
    }
    int w = x1 - x0 + 1, h = y1 - y0 + 1;
    int ax = 0, ay = 0;
    if (!Place(w, h, ax, ay)) {
        SDL_FreeSurface(surface);
        return true;
    }
    // The surface's rows run top down from the ascent line; the atlas's rows run bottom up.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t alpha = pixels[(y0 + y) * surface->pitch + (x0 + x) * 4 + 3];
            atlas_->SetPixel(ax + x, ay + (h - 1 - y), Color32(255, 255, 255, alpha));
        }
    SDL_FreeSurface(surface);
    // Read after Place(), which may have enlarged the atlas; the old size would give wrong UVs.
    float size = static_cast<float>(atlas_->Width());
    // For a glyph reaching left of the pen, minX is negative and the surface begins there, so the
    // trimmed offset shifts by it.
    out.offsetX = static_cast<float>(x0 + std::min(0, minX));
    // Bottom edge relative to the baseline, upwards positive: with ascent 20, a last inked row of
    // 19 gives 0 and one of 23 gives -4.
    out.offsetY = ascent_ - static_cast<float>(y1 + 1);
    out.width = static_cast<float>(w);
    out.height = static_cast<float>(h);
    out.uv = {ax / size, ay / size, w / size, h / size};
    return true;
}

FontFace* Font::Face(int pixelSize, bool bold) {
    // Clamped before the lookup, so sizes 512 and 600 share one face.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(pixelSize, bold);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second.get();
    if (!EnsureTtf()) return nullptr;
    const std::string& path = bold && !boldPath.empty() ? boldPath : regularPath;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        // Logged once per font, though each later call tries the file again.
        if (!reportedMissing_) Log::Error("Font " + name + ": cannot open " + path);
        reportedMissing_ = true;
        return nullptr;
    }
    auto face = std::make_unique<FontFace>(font, pixelSize);
    FontFace* raw = face.get();
    faces_[key] = std::move(face);
    // The font keeps ownership; callers get a plain pointer.
    return raw;
}

namespace {

std::shared_ptr<Font> MakeFont(const std::string& name) {
    // The name becomes part of a file path, so anything but a plain name is refused.
    if (!IsSafeContentName(name)) {
        Log::Error("Font name \"" + name + "\" is not a plain name");
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->name = name;
    std::string own = CurrentContentDir() + "/fonts/" + name;
    if (IsRegularFile(own + ".ttf")) {
        font->regularPath = own + ".ttf";
        // Without a bold file, bold text uses the regular one.
        font->boldPath = IsRegularFile(own + "-Bold.ttf") ? own + "-Bold.ttf" : font->regularPath;
        return font;
    }
    std::string system = std::string(kSystemFontDir) + name;
    if (IsRegularFile(system + ".ttf")) {
        font->regularPath = system + ".ttf";
        font->boldPath =
            IsRegularFile(system + "-Bold.ttf") ? system + "-Bold.ttf" : font->regularPath;
        return font;
    }
    return nullptr;
}

// The constructor of the global object below registers the loader during static initialisation.
struct RegisterFontLoader {
    RegisterFontLoader() {
        AssetLoaders::Register(typeid(Font), [](const std::string& name) {
            return std::static_pointer_cast<void>(Font::Find(name));
        });
    }
} registerFontLoader;

}  // namespace

std::shared_ptr<Font> Font::Find(const std::string& name) {
    return AssetCache<Font>::Get(name, MakeFont);
}

// Built on first use without checking the files; a missing one shows only when Face() tries to
// open it.
std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = [] {
        auto f = std::make_shared<Font>();
        f->name = "DejaVuSans";
        f->regularPath = std::string(kSystemFontDir).append("DejaVuSans.ttf");
        f->boldPath = std::string(kSystemFontDir).append("DejaVuSans-Bold.ttf");
        return f;
    }();
    return font;
}

}  // namespace engine
