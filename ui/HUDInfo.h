#pragma once
// The name and armour strip over a car: the strip slides left by the share of armour lost and
// turns from green to orange below a half and to red below a quarter.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class HUDInfo : public engine::Component {
    TR_COMPONENT(HUDInfo, engine::Component)
public:
    engine::Ref<engine::Text> item_name;
    engine::Ref<engine::Image> armorCountImage;

    static void Reflect(engine::TypeBuilder<HUDInfo>& t);

    void UpdateView(float curHP, float maxHP);
    void SetName(const std::string& name);
    void Show(bool show);

    // The strip's colour for a share of armour left.
    static engine::Color ArmorColor(float k);
};

}  // namespace game
