#pragma once
// Textures drawn by code, so skins, ground and interface art need no image files. Every
// pattern is deterministic and tiles seamlessly.
#include <memory>
#include <string>

#include "engine/json/Json.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

struct PatternSpec {
    std::string pattern = "checker";  // checker, stripes, dots, grid, noise, gradient, bricks,
                                      // circle, softdot, blob, roundedrect, checkmark, solid
    int size = 64;
    Color32 a{255, 255, 255, 255};
    Color32 b{200, 200, 200, 255};
    int cells = 8;      // checker squares, stripes, dots, grid lines or bricks per side
    int radius = 16;    // rounded rectangle corner
    int border = 0;     // rounded rectangle outline width (0: filled)
    unsigned seed = 1;  // noise
};

class ProceduralTexture {
public:
    static std::shared_ptr<Texture> Make(const PatternSpec& spec);
    // Reads {"pattern", "size", "colors": [a, b], "cells", "radius", "border", "seed"}.
    static bool ParseSpec(const JsonValue& json, PatternSpec& spec, std::string& error);
    // The built-in named patterns ("Checker", "SoftDot", "RoundedRect", ...); none if unknown.
    static std::shared_ptr<Texture> BuiltIn(const std::string& name);
};

}  // namespace engine
