#include "core/GeneralUtils.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/ImageRequest.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"

namespace game::GeneralUtils {

std::uint8_t ByteIt(float value) {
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
    char text[7];
    std::snprintf(text, sizeof text, "%02X%02X%02X", color.r, color.g, color.b);
    return text;
}

namespace {
std::string FailureText(const ImageResponse& response) {
    if (!response.error.empty()) return response.error;
    if (response.networkError) return "network error";
    return "HTTP status " + std::to_string(response.status);
}
}  // namespace

engine::Routine LoadSprite(std::string url, SpriteResponse response) {
    std::unique_ptr<ImageRequest> request;
    if (auto& factory = *imageRequestFactory) request = factory(url);
    if (!request) {
        engine::Log::Error(
            engine::Format("error request [{0}, {1}]", url, "web requests are not available"));
        if (response) response(nullptr);
        co_return;
    }
    ImageRequest* pending = request.get();
    co_await engine::WaitUntil([pending] { return pending->IsDone(); });

    const ImageResponse& result = request->Response();
    std::shared_ptr<engine::Sprite> sprite;
    if (result.networkError || result.status >= 400) {
        engine::Log::Error(engine::Format("error request [{0}, {1}]", url, FailureText(result)));
    } else if (result.texture) {
        const auto& texture = result.texture;
        engine::Rect whole{0, 0, static_cast<float>(texture->Width()),
                           static_cast<float>(texture->Height())};
        sprite = engine::Sprite::Create(texture, whole, {0, 0}, 100);
    }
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
