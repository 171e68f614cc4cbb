#pragma once
// Promotes one other game of ours named by the remote configuration, until the player tries it
// or hides the banner ("HasTried" + its id is kept for good, so a newly promoted game shows).
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Entity;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class NewGameBanner : public engine::Component {
    TR_COMPONENT(NewGameBanner, engine::Component)
public:
    std::string gameId;
    std::string gameUrl;
    engine::Ref<engine::Image> previewImage;
    engine::Ref<engine::Text> gameTitle;
    engine::Ref<engine::Entity> window;
    // The downloaded preview, kept for the run.
    static inline engine::PerWorld<std::shared_ptr<engine::Sprite>> cachedSprite;
    static constexpr const char* kTriedKeyPrefix = "HasTried";

    static void Reflect(engine::TypeBuilder<NewGameBanner>& t);
    void OnCreate() override;
    void OnConfigsLoaded(const std::string& document);
    void OnTryBtn();
    void OnHideBtn();

private:
    void ShowPreview();
    void Dismiss();
};

}  // namespace game
