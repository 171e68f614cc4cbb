#include "menu/MapIcons.h"

#include "core/DataModel.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

namespace game {

namespace {

const Map* FindMap(MapID mapID) {
    DataModel* data = DataModel::instance;
    if (!data) return nullptr;
    if (const Map* map = data->GetMap(mapID)) return map;
    for (const Map& map : data->FunPhysicsMaps)
        if (map.mapID == mapID) return &map;
    return nullptr;
}

// Bright cartoon colours, one per map, so that neighbouring tiles differ.
engine::Color TileColour(MapID mapID) {
    static const engine::Color kColours[] = {{0.96f, 0.55f, 0.20f, 1}, {0.27f, 0.62f, 0.92f, 1},
                                             {0.35f, 0.75f, 0.38f, 1}, {0.88f, 0.36f, 0.52f, 1},
                                             {0.60f, 0.45f, 0.85f, 1}, {0.95f, 0.78f, 0.25f, 1},
                                             {0.25f, 0.72f, 0.70f, 1}};
    return kColours[static_cast<unsigned>(mapID) % std::size(kColours)];
}

}  // namespace

bool MapIcons::HasImage(MapID mapID) {
    const Map* map = FindMap(mapID);
    return map && !map->icon.Name().empty() && map->icon.Get() != nullptr;
}

void MapIcons::Apply(engine::Image& image, MapID mapID) {
    if (HasImage(mapID)) {
        image.sprite = FindMap(mapID)->icon;
        image.color = engine::Color(1, 1, 1, 1);
        return;
    }
    image.SetSprite("RoundedRect");
    image.type = engine::ImageType::Sliced;
    image.color = TileColour(mapID);
}

}  // namespace game
