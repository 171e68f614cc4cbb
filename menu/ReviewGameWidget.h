#pragma once
// Asks for a rating in the store every few launches of the main menu, until the player rates
// the game or says never ("NeverAskRate"); the launches are counted in "MenuLaunchesCount".
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Entity;
}

namespace game {

class ReviewGameWidget : public engine::Component {
    TR_COMPONENT(ReviewGameWidget, engine::Component)
public:
    engine::Ref<engine::Entity> window;
    int askingLauchPeriod = 5;
    static constexpr const char* kNeverAskKey = "NeverAskRate";
    static constexpr const char* kLaunchesKey = "MenuLaunchesCount";

    static void Reflect(engine::TypeBuilder<ReviewGameWidget>& t);
    void Start() override;
    void OnBtnYes();
    void OnBtnLater();
    void OnBtnNever();

private:
    void Show(bool show);
};

}  // namespace game
