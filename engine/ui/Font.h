#pragma once
// A typeface (regular and bold files) and its rasterised sizes. Each size keeps its glyphs in
// one texture atlas, filled on demand as texts ask for characters, so Latin and Cyrillic cost
// only what is shown. Fonts come from content/fonts/NAME.ttf or the system's DejaVu fonts.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct GlyphInfo {
    float advance = 0;  // pixels
    // The bitmap relative to the pen on the baseline, in pixels (y up).
    float offsetX = 0, offsetY = 0;
    float width = 0, height = 0;
    Rect uv;  // in the atlas
};

// One typeface at one pixel size.
class FontFace {
public:
    FontFace(TTF_Font* font, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int PixelSize() const { return pixelSize_; }
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }  // negative
    float LineHeight() const { return lineSkip_; }
    const GlyphInfo& Glyph(char32_t c);
    float Kerning(char32_t previous, char32_t c);
    const Texture* Atlas() const { return atlas_.get(); }
    // Bumped whenever any atlas starts over, so laid-out texts know their glyphs moved.
    static std::uint64_t Generation() { return generation_; }

private:
    bool Rasterise(char32_t c, GlyphInfo& out);
    bool Place(int w, int h, int& x, int& y);
    void Grow();

    TTF_Font* font_;
    int pixelSize_;
    float ascent_, descent_, lineSkip_;
    std::unordered_map<char32_t, GlyphInfo> glyphs_;
    std::shared_ptr<Texture> atlas_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    static inline std::uint64_t generation_ = 1;
};

class Font {
public:
    std::string name;
    std::string regularPath;
    std::string boldPath;

    // The face at a pixel size; none when the file cannot be opened (logged once).
    FontFace* Face(int pixelSize, bool bold);

    // content/fonts/NAME.ttf (bold: NAME-Bold.ttf), or a DejaVu family by name.
    static std::shared_ptr<Font> Find(const std::string& name);
    // DejaVu Sans: Latin and Cyrillic.
    static std::shared_ptr<Font> Default();

private:
    std::map<std::pair<int, bool>, std::unique_ptr<FontFace>> faces_;
    bool reportedMissing_ = false;
};

}  // namespace engine
