#pragma once
// The local player's health bar: a dark cover lies over the coloured bar and slides right by
// the share of health left, so the colour shows from the left as far as the health reaches.
// The bar's parent clips the cover where it leaves the bar.
#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class HipPointsWidget : public engine::Component {
    TR_COMPONENT(HipPointsWidget, engine::Component)
public:
    static inline engine::Instance<HipPointsWidget> instance;

    engine::Ref<engine::Text> hitPointsLabel;  // the caption; the code leaves it alone
    float initHP = 70;  // full health: the local character's maximum once it exists
    engine::Ref<engine::RectTransform> darkBack;

    static void Reflect(engine::TypeBuilder<HipPointsWidget>& t);

    void OnCreate() override;
    void OnDestroy() override;

    void UpdateHP(float value);
};

}  // namespace game
