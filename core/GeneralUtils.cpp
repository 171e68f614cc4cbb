/*
 * Implements the number clamps, colour text, sprite download and object-tree helpers, none of
 * which keeps state between calls.
 */
#include "core/GeneralUtils.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/web/WebRequest.h"

namespace game::GeneralUtils {

std::uint8_t ByteIt(float value) {
    // Tested before the cast, since converting NaN or an out-of-range float to an integer is
    // undefined in C++. So 300 gives 255, -4 gives 0 and 7.9 gives 7.
    if (std::isnan(value) || value <= 0) return 0;
    if (value > 255) return 255;
    return static_cast<std::uint8_t>(value);
}

std::int16_t ShortIt(float value) {
    if (std::isnan(value)) return 0;
    if (value > 32767) return 32767;
    if (value < -32768) return -32768;
    return static_cast<std::int16_t>(value);
}

std::string ColorToHex(engine::Color32 color) {
    // Six digits and the terminating zero; red 255, green 128, blue 0 gives "FF8000".
    char text[7];
    std::snprintf(text, sizeof text, "%02X%02X%02X", color.r, color.g, color.b);
    return text;
}

// Takes both arguments by value because the routine is suspended during the download and may
// outlive the caller's variables.
engine::Routine LoadSprite(std::string url, SpriteResponse response) {
    auto request = engine::WebRequest::Get(url)->Send();
    co_await request->Wait();

    std::shared_ptr<engine::Sprite> sprite;
    auto result = request->Result();
    if (result == engine::WebResult::ConnectionError ||
        result == engine::WebResult::ProtocolError) {
        engine::Log::Error(engine::Format("error request [{0}, {1}]", url, request->Error()));
    } else if (auto texture = request->GetTexture()) {
        engine::Rect whole{0, 0, static_cast<float>(texture->Width()),
                           static_cast<float>(texture->Height())};
        sprite = engine::Sprite::Create(texture, whole, {0, 0}, 100);
    }
    // Reached on failure too, with a null sprite, so the receiver must check it.
    if (response) response(sprite);
    // The request is released when the routine ends.
}

void SetLayerRecursively(engine::Entity& obj, int layer) {
    obj.SetLayerRecursively(layer);
}

void RemoveAllChilds(engine::Transform& parent) {
    // Collected first: the list of children must not change while we walk it.
    std::vector<engine::Entity*> children;
    for (engine::Transform* child : parent.Children()) children.push_back(&child->GetEntity());
    for (engine::Entity* child : children) parent.GetWorld().Destroy(child);
}

}  // namespace game::GeneralUtils
