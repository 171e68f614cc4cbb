/*
 * Swaps the current scene for another. A load is either queued by LoadScene and carried out by
 * ProcessPendingLoad, or done at once by LoadSceneNow; both end in the same steps. The text is
 * read, parsed and built beside the old scene, and only when that has worked are the old roots
 * destroyed and the new ones brought up.
 */
#include "engine/scene/SceneManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

void SceneManager::LoadScene(std::string_view name) {
    // A later request in the same frame replaces an earlier one. An empty name counts as no
    // request.
    pending_ = std::string(name);
}

void SceneManager::AddScene(std::string_view name, std::string json) {
    inline_[std::string(name)] = std::move(json);
}

bool SceneManager::Exists(std::string_view name) const {
    if (inline_.count(name)) return true;
    if (!IsSafeContentName(name)) return false;
    return std::filesystem::exists(world_.ContentDir() + "/scenes/" + std::string(name) + ".json");
}

bool SceneManager::ReadScene(std::string_view name, std::string& text, std::string& file) const {
    // Inline scenes are looked up before the name check, so their names need not be valid file
    // names. `file` then holds a label for error messages.
    if (auto it = inline_.find(name); it != inline_.end()) {
        text = it->second;
        file = "scene " + std::string(name);
        return true;
    }
    if (!IsSafeContentName(name)) {
        Log::Error(Format("Scene name '{0}' is not valid", name));
        return false;
    }
    file = world_.ContentDir() + "/scenes/" + std::string(name) + ".json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(Format("Scene '{0}' not found ({1})", name, file));
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

void SceneManager::ProcessPendingLoad() {
    if (pending_.empty()) return;
    std::string name;
    // Emptied before loading, so a LoadScene call made while this scene comes up is kept for the
    // next round instead of being wiped.
    name.swap(pending_);
    LoadSceneNow(name);
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    World::Scope scope(world_);
    std::string text, file, error;
    if (!ReadScene(name, text, file)) return false;
    JsonDocument doc;
    if (!Json::Parse(text, doc, &error)) {
        Log::Error(file + ": " + error);
        return false;
    }
    const JsonValue* objects = doc.IsArray() ? &doc : Json::Find(doc, "objects");
    if (!objects) {
        Log::Error(file + ": a scene has a list \"objects\"");
        return false;
    }
    // Collected before Build adds its own roots to the world; otherwise the new scene would be
    // destroyed with the old.
    std::vector<Entity*> old;
    for (Entity* root : world_.RootEntities())
        if (!root->IsKeptAcrossScenes()) old.push_back(root);
    // Build first: a scene that is refused leaves the current one as it was.
    BuiltTree tree;
    if (!SceneLoader::Build(world_, *objects, file, false, tree, error)) {
        Log::Error(error);
        return false;
    }
    // Systems hear of the unloading while the old objects still exist. The scene name and load
    // time are set before BringUp, so code that runs there already sees the new values.
    world_.ForEachSystem([](WorldSystem& s) { s.OnSceneUnloading(); });
    world_.DestroyRoots(old);
    active_ = std::string(name);
    world_.GetTime().sceneLoadTime = world_.GetTime().time;
    world_.BringUp(tree.roots, tree.all);
    world_.ForEachSystem([this](WorldSystem& s) { s.OnSceneLoaded(active_); });
    sceneLoaded.Invoke(active_);
    return true;
}

}  // namespace engine
