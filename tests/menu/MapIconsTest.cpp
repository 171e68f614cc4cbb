// The menus' map pictures: each map's own picture, cut to the shape of the image that shows it
// (a square row icon shows the middle of the map, not the whole map squeezed), and a plain
// coloured tile for a map without one.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "core/DataModel.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/MapIcons.h"

namespace menutest {
namespace {

// One image size and the cut expected from it. The cut keeps the image's proportions, takes as
// much of the picture as fits and is centred.
struct ShapeCase {
    const char* name;
    engine::Vec2 size;          // of the image
    float width, height, x, y;  // the part of the 256x128 picture shown
};

// GoogleTest calls this to print a parameter, so a failure shows the case's name instead of raw
// bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds a world with the map catalogue loaded and one image that starts as a sliced RoundedRect,
// so a test can see Apply() change both the sprite and the type.
class MapPicture : public ::testing::TestWithParam<ShapeCase> {
protected:
    void SetUp() override {
        ASSERT_NE(world.InstantiateTemplate("DataModel"), nullptr);
        engine::Entity* e = world.CreateEntity("Icon");
        rect = e->AddComponent<engine::RectTransform>();
        image = e->AddComponent<engine::Image>();
        image->SetSprite("RoundedRect");
        image->type = engine::ImageType::Sliced;
    }
    engine::World world;
    // Declared after `world`, so it is destroyed first and never outlives the world it refers to.
    engine::World::Scope scope{world};
    engine::RectTransform* rect = nullptr;
    engine::Image* image = nullptr;
};

TEST_P(MapPicture, IsCutToTheImagesShape) {
    // The size has to be set before Apply(), which works out the cut from the image's shape at
    // that moment.
    rect->sizeDelta = GetParam().size;
    game::MapIcons::Apply(*image, game::MapID::City);
    engine::Sprite* shown = image->sprite.Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name, "MapIcon_City");
    EXPECT_EQ(image->type, engine::ImageType::Simple);
    EXPECT_NEAR(shown->rect.width, GetParam().width, 0.5f);
    EXPECT_NEAR(shown->rect.height, GetParam().height, 0.5f);
    EXPECT_NEAR(shown->rect.x, GetParam().x, 0.5f);
    EXPECT_NEAR(shown->rect.y, GetParam().y, 0.5f);
}

// The picture is twice as wide as high. A 20x20 icon takes the full height and 128 of the 256
// width, starting at (256 - 128) / 2 = 64. For 30x22 the width is 128 * 30 / 22, about 174.5,
// starting near 40.7. A 256x64 tile is wider than the picture, so it keeps the full width and 64
// rows from y = 32.
INSTANTIATE_TEST_SUITE_P(
    Menu, MapPicture,
    ::testing::Values(
        ShapeCase{"SameShapeShowsItWhole", {200, 100}, 256, 128, 0, 0},
        ShapeCase{"SquareRowIconShowsTheMiddle", {20, 20}, 128, 128, 64, 0},
        ShapeCase{"RoomRowIcon", {30, 22}, 128 * 30 / 22.0f, 128, (256 - 128 * 30 / 22.0f) / 2, 0},
        ShapeCase{"WiderTileLosesTopAndBottom", {256, 64}, 256, 64, 0, 32}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MapPictureMissing, AMapWithoutPictureIsAPlainTileOfItsOwnColour) {
    engine::World world;
    engine::World::Scope scope(world);
    engine::Entity* data = world.InstantiateTemplate("DataModel");
    ASSERT_NE(data, nullptr);
    game::DataModel* catalogue = game::DataModel::instance;
    ASSERT_FALSE(catalogue->Maps.empty());
    // Points the first map at a sprite name that does not resolve, which makes HasImage() false
    // and sends Apply() to the plain tile.
    catalogue->Maps.front().icon = engine::AssetRef<engine::Sprite>("MapIcon_NotDrawn");
    engine::Entity* e = world.CreateEntity("Icon");
    e->AddComponent<engine::RectTransform>()->sizeDelta = {20, 20};
    auto* image = e->AddComponent<engine::Image>();
    game::MapID id = catalogue->Maps.front().mapID;
    EXPECT_FALSE(game::MapIcons::HasImage(id));
    game::MapIcons::Apply(*image, id);
    EXPECT_EQ(image->sprite.Name(), "RoundedRect");
    EXPECT_EQ(image->type, engine::ImageType::Sliced);
    // White has all three channels at 1, a sum of 3, so any other sum means the tile was tinted.
    EXPECT_NE(image->color.r + image->color.g + image->color.b, 3.0f) << "a colour, not white";
}

}  // namespace
}  // namespace menutest
