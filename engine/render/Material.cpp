/*
 * Finds materials by name, reads them from JSON and copies them. Find hands MakeMaterial to the
 * asset cache as the maker; it checks the name, answers "Default" from the shared built-in and
 * otherwise parses the content file through FromJson. A loader registered at static initialization
 * lets generic asset code reach the same Find by type.
 */
#include "engine/render/Material.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/render/AssetCache.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>();
    *copy = *this;
    copy->name = name + " (Instance)";
    return copy;
}

std::shared_ptr<Material> Material::Default() {
    // One instance shared by all callers, so a change to it shows everywhere it is used; Clone it
    // first.
    static auto material = [] {
        auto m = std::make_shared<Material>();
        m->name = "Default";
        return m;
    }();
    return material;
}

std::shared_ptr<Material> Material::FromJson(const std::string& name, const JsonValue& j,
                                             std::string& error) {
    if (!j.IsObject()) {
        error = "expected an object";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->name = name;
    FieldReadContext ctx;
    auto read = [&](const char* key, auto& field) {
        // An absent key counts as success and leaves the field at its class default, so a file
        // need list just what differs.
        if (!j.HasMember(key)) return true;
        if (ReadField(j[key], field, ctx)) return true;
        error = std::string("\"") + key + "\": " + ctx.error;
        return false;
    };
    // The chain stops at the first bad field, so `error` names that key, and the half-filled
    // material is dropped.
    if (!read("color", m->color) || !read("texture", m->texture) || !read("tiling", m->tiling) ||
        !read("offset", m->offset) || !read("blend", m->blend) || !read("unlit", m->unlit) ||
        !read("doubleSided", m->doubleSided) || !read("smoothness", m->smoothness) ||
        !read("emission", m->emission))
        return nullptr;
    return m;
}

namespace {

std::shared_ptr<Material> MakeMaterial(const std::string& name) {
    // Checked before the name becomes part of a path, so that it cannot lead out of the materials
    // folder.
    if (!IsSafeContentName(name)) {
        Log::Error("Material name \"" + name + "\" is not a plain name");
        return nullptr;
    }
    // Answered before the disk is looked at, so a Default.json in the folder has no effect.
    if (name == "Default") return Material::Default();
    std::string path = CurrentContentDir() + "/materials/" + name + ".json";
    // A missing file gives null without a log line, unlike a file that fails to parse.
    if (!IsRegularFile(path)) return nullptr;
    JsonDocument doc;
    std::string error;
    if (!Json::ParseFile(path, doc, &error)) {
        Log::Error("Material " + name + ": " + error);
        return nullptr;
    }
    auto m = Material::FromJson(name, doc, error);
    if (!m) Log::Error("Material " + name + ": " + path + ": " + error);
    return m;
}

struct RegisterMaterialLoader {
    RegisterMaterialLoader() {
        AssetLoaders::Register(typeid(Material), [](const std::string& name) {
            return std::static_pointer_cast<void>(Material::Find(name));
        });
    }
} registerMaterialLoader;

}  // namespace

std::shared_ptr<Material> Material::Find(const std::string& name) {
    return AssetCache<Material>::Get(name, MakeMaterial);
}

}  // namespace engine
