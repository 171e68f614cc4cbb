#pragma once
// One button of the inventory window: an item's (or a category's) picture and name, and a lock
// over items the player has not bought yet.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class InventaryItemButton : public engine::Component {
    TR_COMPONENT(InventaryItemButton, engine::Component)
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> lockImg;

    static void Reflect(engine::TypeBuilder<InventaryItemButton>& t);

    void SetIcon(const std::string& spriteName);
    void SetTitle(const std::string& text);
    void SetLocked();
    bool IsLocked() const;
    std::string Title() const;
};

}  // namespace game
