#include "IconStages.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/render/AssetCache.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ModelBounds.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "menu/PlayerClothingManager.h"

namespace {

constexpr float kPi = 3.14159265f;
// The item stages' lens: narrow, so a thing is seen with little perspective.
constexpr float kItemFieldOfView = 30;
// The screen shape the maps' overview cameras are placed for.
constexpr float kOverviewAspect = 16.0f / 9.0f;

bool IsArena(const engine::JsonValue& component) {
    return component.IsObject() && engine::Json::GetString(component, "type") == "ArenaScript";
}

// A camera that fits the box from `lo` to `hi` into the frame from direction `view` (towards the
// camera), and a sun over it.
void FrameItem(engine::World& world, engine::Vec3 lo, engine::Vec3 hi, engine::Vec3 view) {
    engine::Vec3 centre = (lo + hi) * 0.5f;
    float radius = std::max(0.05f, (hi - lo).Magnitude() * 0.5f);
    engine::Entity* cam = world.CreateEntity("IconCamera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = kItemFieldOfView;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor =
        engine::Color(kIconKey[0] / 255.0f, kIconKey[1] / 255.0f, kIconKey[2] / 255.0f, 1);
    camera->nearClipPlane = radius * 0.05f;
    camera->farClipPlane = radius * 20;
    float distance = radius / std::sin(kItemFieldOfView * 0.5f * kPi / 180) * 1.05f;
    cam->GetTransform().SetPosition(centre + view.Normalized() * distance);
    cam->GetTransform().LookAt(centre);
    engine::Entity* sun = world.CreateEntity("IconLight");
    sun->AddComponent<engine::Light>();
    sun->GetTransform().SetEulerAngles({40, 150, 0});
}

StageOutcome ModelStage(engine::World& world, const IconJob& job, std::string& error) {
    engine::Entity* item = world.InstantiateTemplate(job.source);
    if (!item) {
        error = "no template " + job.source;
        return StageOutcome::Failed;
    }
    // Some items wait inactive in their holder until chosen; on the stage they show.
    if (!item->ActiveSelf()) item->SetActive(true);
    engine::Vec3 lo, hi;
    if (!engine::ModelBounds(*item, lo, hi)) return StageOutcome::Nothing;
    // From the left side and a little from the front and above, where a gun shows its
    // outline; a flat thing worn on the face (eyes, a smile) is seen from the front.
    engine::Vec3 size = hi - lo;
    bool flat = size.z < 0.5f * std::max(size.x, size.y);
    FrameItem(world, lo, hi, flat ? engine::Vec3{-0.3f, 0.2f, 1} : engine::Vec3{-1, 0.35f, 0.35f});
    return StageOutcome::Ready;
}

// The shop's preview character (the player's own model, nothing of a match) in the skin.
StageOutcome WornStage(engine::World& world, const IconJob& job, std::string& error) {
    if (!world.InstantiateTemplate("DataModel")) {
        error = "no template DataModel";
        return StageOutcome::Failed;
    }
    engine::Entity* character = world.InstantiateTemplate("PlayerShopPreview");
    auto* clothes =
        character ? character->GetComponentInChildren<game::PlayerClothingManager>(true) : nullptr;
    if (!clothes) {
        error = "no character to wear " + job.source;
        return StageOutcome::Failed;
    }
    // The shadow under its feet is see-through: over the key colour it would stay, tinted.
    if (engine::Transform* shadow = character->GetTransform().Find("Shadow"))
        shadow->GetEntity().SetActive(false);
    clothes->ApplySkin(job.shopId);
    if (!clothes->currentSkin) {
        error = "the catalogue has no skin " + job.shopId;
        return StageOutcome::Failed;
    }
    engine::Vec3 lo, hi;
    if (!engine::ModelBounds(*character, lo, hi)) {
        error = "the character has no model";
        return StageOutcome::Failed;
    }
    // Its face and a little of its left side: the character looks along +z.
    FrameItem(world, lo, hi, {-0.45f, 0.25f, 1});
    return StageOutcome::Ready;
}

// The map's scene without the match: with its arena the scene would go to the loading scene,
// and the game window would cover it with its connection panel.
StageOutcome MapStage(engine::World& world, const IconJob& job, std::string& error) {
    engine::JsonDocument scene;
    std::string file = engine::CurrentContentDir() + "/scenes/" + job.source + ".json";
    if (!engine::IsSafeContentName(job.source) || !engine::Json::ParseFile(file, scene, &error) ||
        !scene.IsObject()) {
        if (error.empty()) error = "no scene " + job.source;
        return StageOutcome::Failed;
    }
    if (engine::JsonValue* objects = scene.HasMember("objects") ? &scene["objects"] : nullptr;
        objects && objects->IsArray()) {
        for (auto o = objects->Begin(); o != objects->End();) {
            if (o->IsObject() && engine::Json::GetString(*o, "template") == "GameWindow") {
                o = objects->Erase(o);
                continue;
            }
            if (o->IsObject() && o->HasMember("components") && (*o)["components"].IsArray()) {
                engine::JsonValue& components = (*o)["components"];
                for (auto c = components.Begin(); c != components.End();)
                    c = IsArena(*c) ? components.Erase(c) : c + 1;
            }
            ++o;
        }
    }
    world.Scenes().AddScene(job.source, engine::Json::Write(scene));
    if (!world.Scenes().LoadSceneNow(job.source)) {
        error = "the scene " + job.source + " does not load";
        return StageOutcome::Failed;
    }
    engine::Entity* cam = world.FindWithTag("MainCamera");
    auto* camera = cam ? cam->GetComponent<engine::Camera>() : nullptr;
    if (!camera) {
        error = "the scene " + job.source + " has no overview camera";
        return StageOutcome::Failed;
    }
    // The picture keeps the middle rows of the square frame. It shows from side to side what
    // the overview shows on a wide screen, so the square frame's lens is that wide upwards too.
    float half = camera->fieldOfView * 0.5f * kPi / 180;
    camera->fieldOfView = 2 * std::atan(std::tan(half) * kOverviewAspect) * 180 / kPi;
    return StageOutcome::Ready;
}

}  // namespace

StageOutcome SetUpStage(engine::World& world, const IconJob& job, std::string& error) {
    switch (job.stage) {
        case IconStage::Worn:
            return WornStage(world, job, error);
        case IconStage::Map:
            return MapStage(world, job, error);
        case IconStage::Model:
            break;
    }
    return ModelStage(world, job, error);
}
