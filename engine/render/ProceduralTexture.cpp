/*
 * Computes square textures pixel by pixel from a small pattern description. Make clamps the size
 * and asks Shade for each pixel; Shade picks a formula by pattern name and leans on the helpers
 * before it for blending, noise and edge coverage. BuiltIn fills a description from a fixed name
 * and calls Make itself, while ParseSpec only fills one from JSON and leaves drawing to its
 * caller. A new pattern needs both a branch in Shade and an entry in ParseSpec's list.
 */
#include "engine/render/ProceduralTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldTraits.h"

namespace engine {

namespace {

// Blends all four channels from a at t = 0 to b at t = 1. The difference is taken in int, so
// falling channels work: 200 to 100 at 0.25 gives 175.
Color32 Mix(Color32 a, Color32 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto m = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Scales the alpha already there instead of replacing it: 128 at 0.5 becomes 64.
Color32 WithAlpha(Color32 c, float alpha) {
    c.a = static_cast<std::uint8_t>(std::lround(c.a * std::clamp(alpha, 0.0f, 1.0f)));
    return c;
}

// Smooth value noise on a lattice that wraps at `period`, so the texture tiles.
float LatticeValue(int x, int y, int period, unsigned seed) {
    // Adding the period folds negative remainders back: with period 4, x = -1 gives 3 and x = 4
    // gives 0.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // Unsigned overflow wraps by definition, which the hash relies on. Its low 16 bits become a
    // value from 0 to 1.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Blends the values at the four corners of the lattice cell around the point, first along x and
// then along y.
float ValueNoise(float x, float y, int period, unsigned seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // Smoothstep flattens the slope at both ends of a cell so its borders don't show; 0.25 becomes
    // about 0.156.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float v00 = LatticeValue(x0, y0, period, seed), v10 = LatticeValue(x0 + 1, y0, period, seed);
    float v01 = LatticeValue(x0, y0 + 1, period, seed);
    float v11 = LatticeValue(x0 + 1, y0 + 1, period, seed);
    return (v00 + (v10 - v00) * fx) + ((v01 + (v11 - v01) * fx) - (v00 + (v10 - v00) * fx)) * fy;
}

// Coverage of a rounded rectangle filling the texture, one pixel of soft edge.
float RoundedRectCoverage(float px, float py, float size, float radius) {
    // Folds the square onto one quarter and measures the distance to the edge. With size 64 and
    // radius 16, the pixel at (0.5, 32) has qx = 15.5 and distance -0.5, so it is fully covered;
    // the corner pixel at (0.5, 0.5) is about 5.9 outside and gets 0.
    float half = size / 2;
    float qx = std::abs(px - half) - (half - radius);
    float qy = std::abs(py - half) - (half - radius);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    float inside = std::min(std::max(qx, qy), 0.0f);
    float distance = outside + inside - radius;  // negative inside
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float DistanceToSegment(float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    // Clamping t makes points beyond an end measure to that end. The two ends must differ, or this
    // divides by zero.
    float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

Color32 Shade(const PatternSpec& s, int x, int y) {
    const float n = static_cast<float>(s.size);
    // Samples at pixel centres, so u and v stay strictly between 0 and 1.
    const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
    // Several patterns divide by the cell count, so it is at least 1.
    const int cells = std::max(1, s.cells);
    const std::string& p = s.pattern;
    if (p == "solid") return s.a;
    if (p == "checker") {
        int cx = static_cast<int>(u * cells), cy = static_cast<int>(v * cells);
        // With size 64 and 8 cells, pixel (8, 0) lies in cell (1, 0); the sum is odd, so it gets
        // b.
        return ((cx + cy) % 2 == 0) ? s.a : s.b;
    }
    if (p == "stripes") {
        // Diagonal stripes tile when the count divides the texture evenly.
        float t = (u + v) * cells;
        // With 8 cells, one texture width adds 8 to t, which keeps the parity and hides the seam.
        return (static_cast<int>(std::floor(t)) % 2 == 0) ? s.a : s.b;
    }
    if (p == "dots") {
        float fx = u * cells - std::floor(u * cells) - 0.5f;
        float fy = v * cells - std::floor(v * cells) - 0.5f;
        // Distances are turned into pixels so the edge fades over one pixel: size 64 with 4 cells
        // gives 16 pixel cells and a radius of 4.8.
        float d = std::hypot(fx, fy) * (n / cells);
        float r = 0.3f * (n / cells);
        return Mix(s.b, s.a, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
    }
    if (p == "grid") {
        float cell = n / cells;
        float fx = std::fmod(x + 0.5f, cell), fy = std::fmod(y + 0.5f, cell);
        // Pixel centres sit at 0.5, 1.5 and so on, so this marks one pixel per cell when the cell
        // is a whole number of pixels.
        bool line = fx < 1.5f || fy < 1.5f;
        return line ? s.b : s.a;
    }
    if (p == "bricks") {
        int rows = cells;
        float rowHeight = n / rows;
        int row = static_cast<int>((y + 0.5f) / rowHeight);
        // Odd rows shift by half a brick. With size 128 and 8 rows, bricks are 16 high and 32
        // wide, and odd rows have their joints at x = 16, 48 and so on.
        float offset = (row % 2) ? rowHeight : 0.0f;
        float brickWidth = rowHeight * 2;
        float fx = std::fmod(x + 0.5f + offset, brickWidth);
        float fy = std::fmod(y + 0.5f, rowHeight);
        bool mortar = fx < 1.5f || fy < 1.5f;
        return mortar ? s.b : s.a;
    }
    if (p == "noise") {
        float value = 0, amplitude = 0.5f, total = 0;
        int period = 4;
        for (int octave = 0; octave < 4; ++octave) {
            // The lattice wraps at the same period that spans the texture, so each octave tiles by
            // itself. Each one is twice as fine and half as strong as the last.
            value += amplitude * ValueNoise(u * period, v * period, period, s.seed + octave);
            total += amplitude;
            amplitude *= 0.5f;
            period *= 2;
        }
        // The weights add up to 0.9375; dividing by them brings the noise back to the full 0 to 1
        // range.
        return Mix(s.a, s.b, value / total);
    }
    if (p == "gradient") return Mix(s.b, s.a, v);  // b at the bottom, a at the top
    if (p == "circle") {
        float d = std::hypot(x + 0.5f - n / 2, y + 0.5f - n / 2);
        // The radius stops one pixel short of the border, leaving room for the soft edge: at size
        // 64, alpha is full up to 30.5 pixels and gone at 31.5.
        return WithAlpha(s.a, std::clamp(n / 2 - 1 - d + 0.5f, 0.0f, 1.0f));
    }
    if (p == "softdot") {
        // Doubled so that d is 1 at the middle of each side; the corners lie beyond that and clamp
        // to transparent.
        float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
        float a = std::clamp(1 - d, 0.0f, 1.0f);
        return WithAlpha(s.a, a * a * (3 - 2 * a));
    }
    if (p == "blob") {
        float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
        float a = std::clamp(1 - d, 0.0f, 1.0f);
        // An exponent below 1 keeps the middle denser than softdot: at a = 0.5 this gives about
        // 0.57 instead of 0.5.
        return WithAlpha(s.a, std::pow(a, 0.8f));
    }
    if (p == "roundedrect") {
        float px = x + 0.5f, py = y + 0.5f;
        float radius = static_cast<float>(s.radius);
        float outer = RoundedRectCoverage(px, py, n, radius);
        if (s.border <= 0) return WithAlpha(s.a, outer);
        // The same shape in its own coordinates, shrunk by the border on each side. The radius
        // shrinks too, 16 with border 4 becoming 12, so the outline stays even around the corners.
        float inner = RoundedRectCoverage(px - s.border, py - s.border, n - 2.0f * s.border,
                                          std::max(1.0f, radius - s.border));
        bool inInner = px > s.border && py > s.border && px < n - s.border && py < n - s.border;
        if (!inInner) inner = 0;
        // The inner shape chooses fill a over outline b, then the outer one cuts the silhouette.
        Color32 c = Mix(s.b, s.a, inner);
        return WithAlpha(c, outer);
    }
    if (p == "checkmark") {
        // Laid out on a 10 by 10 grid with v pointing up: a short stroke down to (4.2, 3), then a
        // long one up to the right.
        float px = u * 10, py = v * 10;
        float d = std::min(DistanceToSegment(px, py, 2, 5.2f, 4.2f, 3),
                           DistanceToSegment(px, py, 4.2f, 3, 8.2f, 7.6f));
        // 0.85 is half the stroke width in grid units; n / 10 converts to pixels, so the edge
        // stays one pixel soft at any size.
        return WithAlpha(s.a, std::clamp((0.85f - d) * n / 10 + 0.5f, 0.0f, 1.0f));
    }
    // Reached only by names that ParseSpec would refuse, from a spec filled in directly.
    return s.a;
}

}  // namespace

std::shared_ptr<Texture> ProceduralTexture::Make(const PatternSpec& spec) {
    // Out-of-range sizes are clamped here, whereas ParseSpec rejects them.
    int size = std::clamp(spec.size, 1, 2048);
    PatternSpec s = spec;
    s.size = size;
    std::vector<Color32> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) pixels[static_cast<size_t>(y) * size + x] = Shade(s, x, y);
    auto texture = std::make_shared<Texture>();
    texture->SetPixels(size, size, std::move(pixels));
    texture->name = spec.pattern;
    return texture;
}

// Keys that are absent keep what spec already held, so callers can preset defaults. Fields are
// written as they are read, so after a failure spec may be partly changed.
bool ProceduralTexture::ParseSpec(const JsonValue& json, PatternSpec& spec, std::string& error) {
    if (!json.IsObject()) {
        error = "expected an object with a \"pattern\"";
        return false;
    }
    FieldReadContext ctx;
    auto intField = [&](const char* key, int& out) {
        if (!json.HasMember(key)) return true;
        if (!json[key].IsInt()) {
            error = std::string("\"") + key + "\" must be an integer";
            return false;
        }
        out = json[key].GetInt();
        return true;
    };
    if (json.HasMember("pattern")) {
        if (!json["pattern"].IsString()) {
            error = "\"pattern\" must be a string";
            return false;
        }
        spec.pattern = json["pattern"].GetString();
    }
    // Must match the names Shade tests. The check also covers a pattern the caller preset.
    static const char* known[] = {"checker",     "stripes",   "dots",   "grid",    "noise",
                                  "gradient",    "bricks",    "circle", "softdot", "blob",
                                  "roundedrect", "checkmark", "solid"};
    if (std::none_of(std::begin(known), std::end(known),
                     [&](const char* k) { return spec.pattern == k; })) {
        error = "unknown pattern \"" + spec.pattern + "\"";
        return false;
    }
    if (!intField("size", spec.size) || !intField("cells", spec.cells) ||
        !intField("radius", spec.radius) || !intField("border", spec.border))
        return false;
    // Goes through int because intField writes ints; a negative seed is accepted and wraps to a
    // large unsigned value.
    int seed = static_cast<int>(spec.seed);
    if (!intField("seed", seed)) return false;
    spec.seed = static_cast<unsigned>(seed);
    if (spec.size < 1 || spec.size > 2048) {
        error = "\"size\" must be between 1 and 2048";
        return false;
    }
    if (json.HasMember("colors")) {
        const JsonValue& colors = json["colors"];
        if (!colors.IsArray() || colors.Size() < 1 || colors.Size() > 2) {
            error = "\"colors\" must list one or two colours";
            return false;
        }
        // The limit of two above keeps the index inside this array. A single colour sets a and
        // leaves b alone.
        Color32* slots[] = {&spec.a, &spec.b};
        for (rapidjson::SizeType i = 0; i < colors.Size(); ++i) {
            if (!FieldTraits<Color32>::Read(colors[i], *slots[i], ctx)) {
                error = "colour " + std::to_string(i) + ": " + ctx.error;
                return false;
            }
        }
    }
    return true;
}

std::shared_ptr<Texture> ProceduralTexture::BuiltIn(const std::string& name) {
    // The lists below fill fields in declaration order: pattern, size, a, b, cells, radius,
    // border. Those left out take the struct's defaults, so reordering PatternSpec would break
    // them.
    PatternSpec s;
    if (name == "White") {
        s = {"solid", 4, {255, 255, 255, 255}};
    } else if (name == "Black") {
        s = {"solid", 4, {0, 0, 0, 255}};
    } else if (name == "Checker") {
        s = {"checker", 64, {255, 255, 255, 255}, {190, 190, 190, 255}, 8};
    } else if (name == "Stripes") {
        s = {"stripes", 64, {255, 255, 255, 255}, {170, 170, 170, 255}, 8};
    } else if (name == "Dots") {
        s = {"dots", 64, {255, 255, 255, 255}, {200, 200, 200, 255}, 4};
    } else if (name == "Grid") {
        s = {"grid", 128, {255, 255, 255, 255}, {170, 170, 170, 255}, 4};
    } else if (name == "Bricks") {
        s = {"bricks", 128, {255, 255, 255, 255}, {150, 150, 150, 255}, 8};
    } else if (name == "Noise") {
        s = {"noise", 128, {255, 255, 255, 255}, {160, 160, 160, 255}};
    } else if (name == "Gradient") {
        s = {"gradient", 64, {255, 255, 255, 255}, {128, 128, 128, 255}};
    } else if (name == "Circle") {
        s = {"circle", 64, {255, 255, 255, 255}};
    } else if (name == "SoftDot") {
        s = {"softdot", 64, {255, 255, 255, 255}};
    } else if (name == "Blob") {
        s = {"blob", 64, {0, 0, 0, 255}};
    } else if (name == "RoundedRect") {
        s = {"roundedrect", 64, {255, 255, 255, 255}, {255, 255, 255, 255}, 8, 16};
    } else if (name == "RoundedFrame") {
        // A fill with zero alpha leaves only the 4 pixel outline visible.
        s = {"roundedrect", 64, {255, 255, 255, 0}, {255, 255, 255, 255}, 8, 16, 4};
    } else if (name == "Checkmark") {
        s = {"checkmark", 64, {255, 255, 255, 255}};
    } else {
        return nullptr;
    }
    auto texture = Make(s);
    // Replaces the pattern name set by Make, which RoundedRect and RoundedFrame share.
    texture->name = name;
    // These are single shapes or plain colour, so filtering at an edge must not pick up the
    // opposite side.
    if (name == "White" || name == "Circle" || name == "SoftDot" || name == "Blob" ||
        name == "RoundedRect" || name == "RoundedFrame" || name == "Checkmark")
        texture->wrap = WrapMode::Clamp;
    return texture;
}

}  // namespace engine
