/*
 * Loads animator controllers and clips by name from JSON files and keeps them in two caches, so
 * repeated requests share one object. Controller and Clip both go through Load, which looks in the
 * cache, then checks the name, reads the file and parses it. Parsing a controller can request
 * clips from the same library, so these land in the clip cache on the way. The AddFromJson methods
 * put parsed text straight into the caches, and the loaders registered at startup connect asset
 * references to the current world's library.
 */
#include "engine/anim/AnimationLibrary.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {

// Asset references (AssetRef<AnimatorController>, AssetRef<AnimationClip>) load through the
// library of the world that is current.
AnimationLibrary* CurrentLibrary() {
    // Looked up on each load rather than remembered, so the result follows whichever world is
    // current. Null when there is no world or it has no AnimationSystem; the loaders then return a
    // null asset.
    World* world = World::Current();
    AnimationSystem* system = world ? world->System<AnimationSystem>() : nullptr;
    return system ? &system->Library() : nullptr;
}

// The initialiser runs during static initialisation for its side effect, the two registrations;
// the bool exists only to give it a place to run.
[[maybe_unused]] const bool registered = [] {
    AssetLoaders::Register(typeid(AnimatorController),
                           [](const std::string& name) -> std::shared_ptr<void> {
                               AnimationLibrary* library = CurrentLibrary();
                               return library ? library->Controller(name) : nullptr;
                           });
    AssetLoaders::Register(typeid(AnimationClip),
                           [](const std::string& name) -> std::shared_ptr<void> {
                               AnimationLibrary* library = CurrentLibrary();
                               return library ? library->Clip(name) : nullptr;
                           });
    return true;
}();

}  // namespace

template <class T, class Parse>
std::shared_ptr<T> AnimationLibrary::Load(
    std::map<std::string, std::shared_ptr<T>, std::less<>>& cache, std::string_view folder,
    std::string_view name, Parse&& parse) {
    // A null entry counts as a hit: an asset that failed before returns null again, without
    // another read or log line.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<T> asset;
    // Tested before the name becomes part of a file path. For the clip "Run" the path is
    // contentDir_ followed by "/anim/clips/Run.json".
    if (!IsSafeContentName(name)) {
        Log::Error("Animation asset name \"" + std::string(name) + "\" is not a valid name");
    } else {
        std::string file =
            contentDir_ + "/anim/" + std::string(folder) + "/" + std::string(name) + ".json";
        JsonDocument doc;
        std::string error;
        if (!Json::ParseFile(file, doc, &error))
            Log::Error("Animation asset not loaded: " + error);
        else if (!(asset = parse(doc, std::string(name), error)))
            Log::Error("Animation asset not loaded: " + file + ": " + error);
    }
    // Stored on failure too, which is what makes the null entries above. Loading a controller may
    // have added clips by now, but those go to the other map, not to this one.
    cache.emplace(std::string(name), asset);
    return asset;
}

std::shared_ptr<AnimatorController> AnimationLibrary::ParseController(const JsonValue& json,
                                                                      const std::string& name,
                                                                      std::string& error) {
    // The callback resolves clip names through Clip, so controllers that name the same clip share
    // one object. It captures this library, which must be alive while FromJson runs.
    return AnimatorController::FromJson(
        json, name, [this](const std::string& clip) { return Clip(clip); }, error);
}

std::shared_ptr<AnimatorController> AnimationLibrary::Controller(std::string_view name) {
    return Load(controllers_, "controllers", name,
                [this](const JsonValue& j, const std::string& n, std::string& e) {
                    return ParseController(j, n, e);
                });
}

std::shared_ptr<AnimationClip> AnimationLibrary::Clip(std::string_view name) {
    return Load(clips_, "clips", name,
                [](const JsonValue& j, const std::string& n, std::string& e) {
                    return AnimationClip::FromJson(j, n, e);
                });
}

bool AnimationLibrary::AddControllerFromJson(std::string_view name, std::string_view json,
                                             std::string* error) {
    JsonDocument doc;
    std::string reason;
    std::shared_ptr<AnimatorController> controller;
    // `reason` is filled by whichever step fails, the JSON parse or the controller's own checks;
    // both leave `controller` null.
    if (Json::Parse(json, doc, &reason))
        controller = ParseController(doc, std::string(name), reason);
    if (!controller) {
        if (error) *error = reason;
        return false;
    }
    // Assignment replaces an entry of that name, including a null left by a failed load, so later
    // lookups find this one. Anyone still holding the old pointer keeps the old controller. A
    // failure returns earlier and leaves the cache unchanged.
    controllers_[std::string(name)] = std::move(controller);
    return true;
}

bool AnimationLibrary::AddClipFromJson(std::string_view name, std::string_view json,
                                       std::string* error) {
    JsonDocument doc;
    std::string reason;
    std::shared_ptr<AnimationClip> clip;
    if (Json::Parse(json, doc, &reason))
        clip = AnimationClip::FromJson(doc, std::string(name), reason);
    if (!clip) {
        if (error) *error = reason;
        return false;
    }
    // Replaces the entry for later lookups only: a controller that already holds the previous
    // clip's shared pointer still has that clip, so add clips before the controllers that should
    // use them.
    clips_[std::string(name)] = std::move(clip);
    return true;
}

}  // namespace engine
