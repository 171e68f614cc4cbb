#pragma once
// One line of the free-for-all end table: place, name, frags and reward; the local player's line
// stands out in the highlight colour.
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

class FinalTableRow : public engine::Component {
    TR_COMPONENT(FinalTableRow, engine::Component)
public:
    engine::Ref<engine::Text> orderLabel;
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Text> fragsLabel;
    engine::Ref<engine::Text> rewardLabel;
    engine::Ref<engine::Image> icon;
    engine::Color highlightColor{1, 0.85f, 0.3f, 1};

    static void Reflect(engine::TypeBuilder<FinalTableRow>& t);

    void Fill(int order, const std::string& name, int frags, int reward);
    // The row's background takes the highlight colour.
    void Highlight();
};

}  // namespace game
