#pragma once
// Small stateless helpers used all over the game: the clamps every byte and 16-bit network value
// passes through, chat colours, image downloads and object-tree operations.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/math/Color.h"

namespace engine {
class Entity;
class Sprite;
class Transform;
}  // namespace engine

namespace game::GeneralUtils {

// Saturating conversions: out-of-range values stick to the nearest end, the rest are truncated
// toward zero; a value that is not a number gives 0.
std::uint8_t ByteIt(float value);
std::int16_t ShortIt(float value);

// "RRGGBB" in upper-case hexadecimal, without alpha or prefix (for chat rich text).
std::string ColorToHex(engine::Color32 color);

using SpriteResponse = std::function<void(std::shared_ptr<engine::Sprite>)>;
// Downloads the image at `url` and calls `response` with a sprite of the whole image (pivot at
// its lower-left corner, 100 pixels per unit); with none after logging a failed request, or
// when the answer is no image.
// Start it on a component: StartRoutine(GeneralUtils::LoadSprite(url, onSprite)).
engine::Routine LoadSprite(std::string url, SpriteResponse response);

void SetLayerRecursively(engine::Entity& obj, int layer);
// Destroys every child object of `parent` (at the end of the frame, like every destroy).
void RemoveAllChilds(engine::Transform& parent);

}  // namespace game::GeneralUtils
