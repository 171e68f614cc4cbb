#pragma once
// A rectangle of a texture drawn as one picture: its pivot, its pixels per world unit, and the
// border that stays unscaled when the picture is drawn sliced (left, bottom, right, top pixels).
#include <memory>
#include <string>

#include "engine/math/Vec.h"
#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"

namespace engine {

class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;               // in texture pixels
    Vec2 pivot{0.5f, 0.5f};  // fraction of the rectangle
    float pixelsPerUnit = 100;
    Vec4 border;  // left, bottom, right, top in pixels

    // A picture of a texture region; by default the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                                          Vec4 border = {});
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
    // Texture coordinates of the rectangle (0..1).
    Rect UvRect() const;
    // Size in world units.
    Vec2 Size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }

    // content/sprites/NAME.json ({"texture", "rect", "pivot", "pixelsPerUnit", "border"}), or the
    // whole texture of that name (the rounded built-ins come with a border for slicing).
    static std::shared_ptr<Sprite> Find(const std::string& name);
};

}  // namespace engine
