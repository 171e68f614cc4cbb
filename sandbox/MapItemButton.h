#pragma once
// One map tile of a map list: the map's picture, its name and a highlight while it is chosen.
#include <string>

#include "core/CatalogueEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Entity;
class Image;
class Text;
}  // namespace engine

namespace game {

class MapItemButton : public engine::Component {
    TR_COMPONENT(MapItemButton, engine::Component)
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Image> selectionImg;

    static void Reflect(engine::TypeBuilder<MapItemButton>& t);
    void Select(bool select);
    void SetName(const std::string& name);
    // The map's picture (a coloured tile while the map has no image).
    void SetIcon(MapID mapID);
    bool IsSelected() const;
};

}  // namespace game
