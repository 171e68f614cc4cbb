/*
 * Keeps one prototype entity tree per template name and copies it on request. Get serves from
 * prototypes_ or loads the file through Load, which runs SceneLoader; that in turn calls back into
 * Get and CopyInto for nested templates. loading_ and failed_ steer this recursion: the first
 * holds names being built, the second names not to try again.
 */
#include "engine/scene/TemplateLibrary.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

const Entity* TemplateLibrary::Get(std::string_view name) {
    if (auto it = prototypes_.find(name); it != prototypes_.end()) {
        // A prototype may have been destroyed since it was stored. Such an entry is dropped, and
        // the template is loaded again from its file.
        if (Ref<Entity>(it->second)) return it->second;
        prototypes_.erase(it);
    }
    if (failed_.count(name)) return nullptr;
    std::string key(name);
    if (!IsSafeContentName(name)) {
        Log::Error(Format("Template name '{0}' is not valid", name));
        failed_.insert(key);
        return nullptr;
    }
    // If A places B and B places A, the inner Get("A") ends here. B's build then fails, and A's
    // after it, and the outer Get calls record both names in failed_.
    if (loading_.count(name)) {
        Log::Error(Format("Template '{0}' contains itself", name));
        return nullptr;
    }
    std::string file = world_.ContentDir() + "/templates/" + key + ".json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(Format("Template '{0}' not found ({1})", name, file));
        failed_.insert(key);
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!Load(key, file, text.str())) {
        failed_.insert(key);
        return nullptr;
    }
    return prototypes_[key];
}

bool TemplateLibrary::Exists(std::string_view name) {
    return Get(name) != nullptr;
}

bool TemplateLibrary::AddFromJson(std::string_view name, std::string_view json) {
    // Forgets an earlier failure, so that Get can find the template once this text has loaded.
    failed_.erase(std::string(name));
    return Load(std::string(name), "template " + std::string(name), json);
}

bool TemplateLibrary::Load(const std::string& name, const std::string& file,
                           std::string_view text) {
    JsonDocument doc;
    std::string error;
    if (!Json::Parse(text, doc, &error)) {
        Log::Error(file + ": " + error);
        return false;
    }
    if (!doc.IsObject()) {
        Log::Error(file + ": a template is one JSON object");
        return false;
    }
    // Wrap the single object in a list for the loader.
    JsonValue list(rapidjson::kArrayType);
    // PushBack moves its argument, so a copy goes into the list and `doc` keeps its members for
    // the "name" check below.
    JsonValue copy(doc, doc.GetAllocator());
    list.PushBack(copy, doc.GetAllocator());
    loading_.insert(name);
    BuiltTree tree;
    bool ok = SceneLoader::Build(world_, list, file, true, tree, error);
    loading_.erase(name);
    if (!ok) {
        Log::Error(error);
        return false;
    }
    Entity* root = tree.roots.front();
    // Without its own "name" the root would be called "GameObject", or after the template it was
    // copied from.
    if (!Json::Find(doc, "name")) root->name = name;
    // An older prototype of this name goes only now that the new one has been built, so a refused
    // text leaves it in use.
    if (auto it = prototypes_.find(name); it != prototypes_.end() && it->second != root)
        world_.DestroyImmediate(it->second);
    prototypes_[name] = root;
    return true;
}

// Unlike Load, this replaces any older prototype with an empty entity at once. The caller fills it
// in through the returned pointer, while the library keeps it under the name.
Entity* TemplateLibrary::Define(std::string_view name) {
    Entity* root = world_.NewEntity(std::string(name));
    root->SetPrototypeFlag(true);
    if (auto it = prototypes_.find(name); it != prototypes_.end())
        world_.DestroyImmediate(it->second);
    prototypes_[std::string(name)] = root;
    failed_.erase(std::string(name));
    return root;
}

Entity* TemplateLibrary::AddChild(Entity& parent, std::string_view name) {
    Entity* child = world_.NewEntity(std::string(name));
    child->SetPrototypeFlag(true);
    child->GetTransform().AttachTo(&parent.GetTransform());
    return child;
}

Entity* TemplateLibrary::CopyInto(const Entity& prototype, Transform* parent, bool asPrototype,
                                  std::vector<Entity*>& created) {
    // `created` may already hold entities from the caller's build; only those added by this copy
    // get the flag.
    size_t first = created.size();
    Entity* root = world_.CopyTree(prototype, parent, asPrototype, created);
    for (size_t i = first; i < created.size(); ++i) created[i]->SetPrototypeFlag(asPrototype);
    return root;
}

}  // namespace engine
