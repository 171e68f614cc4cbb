/*
 * Builds sprites from a texture and values given in code, or by name from the content directory. A
 * lookup by name passes through the asset cache with MakeSprite as the maker, which prefers a JSON
 * description and otherwise wraps the whole texture of that name. Both routes end in the
 * five-argument Create, so they start from the same defaults. A static object registers the lookup
 * under the Sprite type for generic asset loading.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Assets.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/render/AssetCache.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit, Vec4 border) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    // Read before the move below, which leaves `texture` empty.
    sprite->name = texture->name;
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->pivot = pivot;
    // Size() divides by this, so zero or a negative value becomes 100.
    sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    sprite->border = border;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Create(std::move(texture), whole);
}

// For a 256 x 128 texture the rectangle {64, 32, 128, 64} gives {0.25, 0.25, 0.5, 0.5}. With no
// texture, or one without width or height, the full 0..1 range is returned and the division is
// skipped.
Rect Sprite::UvRect() const {
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

namespace {

std::shared_ptr<Sprite> FromJson(const std::string& name, const std::string& path) {
    std::string text;
    if (!ReadWholeFile(path, text)) return nullptr;
    JsonDocument doc;
    std::string error;
    if (!Json::Parse(text, doc, &error) || !doc.IsObject()) {
        // An empty message means that the text parsed but its top level is not an object.
        Log::Error("Sprite " + name + ": " + path + ": " +
                   (error.empty() ? "not an object" : error));
        return nullptr;
    }
    std::string textureName = name;
    if (doc.HasMember("texture") && doc["texture"].IsString())
        textureName = doc["texture"].GetString();
    auto texture = Texture::Find(textureName);
    if (!texture) return nullptr;
    auto sprite = Sprite::Create(texture);
    sprite->name = name;
    FieldReadContext ctx;
    Vec4 rect;
    bool ok = true;
    // A missing field leaves ok true and keeps the default. The first failed read stops the later
    // ones, so ctx.error still belongs to that field.
    if (doc.HasMember("rect") && (ok = FieldTraits<Vec4>::Read(doc["rect"], rect, ctx)))
        sprite->rect = {rect.x, rect.y, rect.z, rect.w};
    if (ok && doc.HasMember("pivot"))
        ok = FieldTraits<Vec2>::Read(doc["pivot"], sprite->pivot, ctx);
    if (ok && doc.HasMember("border"))
        ok = FieldTraits<Vec4>::Read(doc["border"], sprite->border, ctx);
    if (ok && doc.HasMember("pixelsPerUnit"))
        ok = FieldTraits<float>::Read(doc["pixelsPerUnit"], sprite->pixelsPerUnit, ctx);
    if (!ok) {
        Log::Error("Sprite " + name + ": " + path + ": " + ctx.error);
        return nullptr;
    }
    // The read above writes the field directly, past the check in Create.
    if (sprite->pixelsPerUnit <= 0) sprite->pixelsPerUnit = 100;
    return sprite;
}

std::shared_ptr<Sprite> MakeSprite(const std::string& name) {
    if (!IsSafeContentName(name)) {
        Log::Error("Sprite name \"" + name + "\" is not a plain name");
        return nullptr;
    }
    std::string path = CurrentContentDir() + "/sprites/" + name + ".json";
    // Once the file exists its result is final: a broken description gives no sprite, not the
    // whole texture.
    if (IsRegularFile(path)) return FromJson(name, path);
    auto sprite = Sprite::Create(Texture::Find(name));
    if (!sprite) return nullptr;
    sprite->name = name;
    // The rounded built-ins slice around their corners.
    if (name == "RoundedRect" || name == "RoundedFrame") sprite->border = {20, 20, 20, 20};
    return sprite;
}

struct RegisterSpriteLoader {
    RegisterSpriteLoader() {
        AssetLoaders::Register(typeid(Sprite), [](const std::string& name) {
            return std::static_pointer_cast<void>(Sprite::Find(name));
        });
    }
} registerSpriteLoader;

}  // namespace

std::shared_ptr<Sprite> Sprite::Find(const std::string& name) {
    return AssetCache<Sprite>::Get(name, MakeSprite);
}

}  // namespace engine
