#pragma once
// The cross-promotion panel of the main menu: one button per other game of ours that the remote
// configuration lists with a store address for this platform, with its name and icon. Closed,
// it stays closed for the rest of the run.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Entity;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

class AdsWidget : public engine::Component {
    TR_COMPONENT(AdsWidget, engine::Component)
public:
    std::string AdsBtnPrefab = "AdsAppButton";  // the template of one button
    engine::Ref<engine::Transform> container;
    engine::Ref<engine::Entity> window;
    static inline engine::PerWorld<bool> dontShowOnThisSession;
    // Downloaded icons by app id, for the run.
    static inline engine::PerWorld<std::map<std::string, std::shared_ptr<engine::Sprite>>>
        cachedImages;

    static void Reflect(engine::TypeBuilder<AdsWidget>& t);
    void OnCreate() override;
    void OnConfigsLoaded(const std::string& document);
    void Close();
};

}  // namespace game
