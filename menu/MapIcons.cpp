/*
 * Dresses an image widget as the tile of a map. Apply asks HasImage whether the map's icon can be
 * used; if so CutTo trims it to the widget's shape, otherwise TileColour picks the tint of a plain
 * tile. Both ways look the map up through FindMap.
 */
#include "menu/MapIcons.h"

#include <cmath>
#include <memory>

#include "core/DataModel.h"
#include "engine/core/Entity.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// The catalogue's own lookup goes first, then the physics playground's list. The pointer refers
// into the catalogue's data, so it is not to be deleted or kept.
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
    // The id wraps round the seven colours: id 9 gives index 2, the green. The unsigned cast keeps
    // the index in range even for a negative id.
    return kColours[static_cast<unsigned>(mapID) % std::size(kColours)];
}

// The middle of `picture` in the shape of `box` (width over height).
std::shared_ptr<engine::Sprite> CutTo(const std::shared_ptr<engine::Sprite>& picture,
                                      engine::Vec2 box) {
    if (!picture) return picture;
    engine::Rect r = picture->rect;
    if (box.x <= 0 || box.y <= 0 || r.width <= 0 || r.height <= 0) return picture;
    float shape = box.x / box.y, own = r.width / r.height;
    // Shapes within two per cent of each other count as equal, which avoids a new sprite for a
    // difference nobody sees.
    if (std::abs(shape - own) < 0.02f * own) return picture;
    engine::Rect cut = r;
    // A 200 by 100 picture for a square box keeps its full height and a width of 100, starting 50
    // in from the left. The other branch does the same with the height when the box is the wider
    // one.
    if (shape < own) {
        cut.width = r.height * shape;
        cut.x = r.x + (r.width - cut.width) * 0.5f;
    } else {
        cut.height = r.width / shape;
        cut.y = r.y + (r.height - cut.height) * 0.5f;
    }
    auto part =
        engine::Sprite::Create(picture->texture, cut, picture->pivot, picture->pixelsPerUnit);
    if (part) part->name = picture->name;
    return part ? part : picture;
}

}  // namespace

bool MapIcons::HasImage(MapID mapID) {
    const Map* map = FindMap(mapID);
    return map && !map->icon.Name().empty() && map->icon.Get() != nullptr;
}

void MapIcons::Apply(engine::Image& image, MapID mapID) {
    if (HasImage(mapID)) {
        // HasImage has just found the map, so FindMap cannot return null here.
        std::shared_ptr<engine::Sprite> picture = FindMap(mapID)->icon.Shared();
        auto* rect = image.GetEntity().GetComponent<engine::RectTransform>();
        image.SetSprite(rect ? CutTo(picture, rect->Size()) : picture);
        // Type and colour are set on both paths, because a widget used before may still carry the
        // other path's values; white leaves the picture untinted.
        image.type = engine::ImageType::Simple;
        image.color = engine::Color(1, 1, 1, 1);
        return;
    }
    image.SetSprite("RoundedRect");
    image.type = engine::ImageType::Sliced;
    image.color = TileColour(mapID);
}

}  // namespace game
