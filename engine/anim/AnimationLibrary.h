#pragma once
// The animation assets of one world, loaded by name from its content folder the first time they
// are asked for and shared by every animator and clip player after that:
// content/anim/controllers/NAME.json and content/anim/clips/NAME.json. Tests add assets from
// JSON text instead.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimationLibrary {
public:
    explicit AnimationLibrary(std::string contentDir) : contentDir_(std::move(contentDir)) {}

    // None (and one error line for each missing or malformed asset) when it cannot be loaded.
    std::shared_ptr<AnimatorController> Controller(std::string_view name);
    std::shared_ptr<AnimationClip> Clip(std::string_view name);

    // Replace any asset of that name; false (and the reason in `error`) when malformed.
    bool AddControllerFromJson(std::string_view name, std::string_view json,
                               std::string* error = nullptr);
    bool AddClipFromJson(std::string_view name, std::string_view json,
                         std::string* error = nullptr);

private:
    template <class T, class Parse>
    std::shared_ptr<T> Load(std::map<std::string, std::shared_ptr<T>, std::less<>>& cache,
                            std::string_view folder, std::string_view name, Parse&& parse);
    std::shared_ptr<AnimatorController> ParseController(const JsonValue& json,
                                                        const std::string& name,
                                                        std::string& error);

    std::string contentDir_;
    // A failed load is remembered as none, so it is reported once.
    std::map<std::string, std::shared_ptr<AnimatorController>, std::less<>> controllers_;
    std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> clips_;
};

}  // namespace engine
