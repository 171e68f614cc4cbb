/*
 * Passes the name, picture and highlight of one map tile on to its UI parts, skipping a part whose
 * reference is empty.
 */
#include "sandbox/MapItemButton.h"

#include "engine/core/Entity.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/MapIcons.h"

namespace game {

TR_REGISTER_COMPONENT(MapItemButton)

void MapItemButton::Reflect(engine::TypeBuilder<MapItemButton>& t) {
    t.Field("icon", &MapItemButton::icon)
        .Field("nameLabel", &MapItemButton::nameLabel)
        .Field("selectionImg", &MapItemButton::selectionImg);
}

void MapItemButton::Select(bool select) {
    if (engine::Image* highlight = selectionImg.Get()) highlight->GetEntity().SetActive(select);
}

// The highlight's own active flag is the only record of the choice, so a tile without a highlight
// reads as not selected even after Select(true).
bool MapItemButton::IsSelected() const {
    engine::Image* highlight = selectionImg.Get();
    return highlight && highlight->GetEntity().ActiveSelf();
}

void MapItemButton::SetName(const std::string& name) {
    if (engine::Text* label = nameLabel.Get()) label->SetText(name);
}

void MapItemButton::SetIcon(MapID mapID) {
    if (engine::Image* picture = icon.Get()) MapIcons::Apply(*picture, mapID);
}

}  // namespace game
