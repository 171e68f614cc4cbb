#pragma once
// The picture of a map on the menus' tiles and rows: the catalogue's icon of the map when there
// is an image for it, else a plain rounded tile in a colour of the map's own. The picture is cut
// to the shape of the image (its middle), never squeezed.
#include "core/CatalogueEnums.h"

namespace engine {
class Image;
}

namespace game {

class MapIcons {
public:
    MapIcons() = delete;
    static void Apply(engine::Image& image, MapID mapID);
    // True when the catalogue's icon of the map has an image.
    static bool HasImage(MapID mapID);
};

}  // namespace game
