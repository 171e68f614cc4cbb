// Every picture the content names exists: the sprites of the interface's images and scenes, the
// icon of every shop and inventory record (with a model or not: skins and catalogue-only items
// are drawn too), and the catalogue's map, category and team pictures. The tool
// --render-icons draws them into content/textures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "NamedPictures.h"
#include "core/DataModel.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/render/AssetCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "menu/MapIcons.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;

std::string Missing(engine::World& world) {
    engine::World::Scope scope(world);
    std::string missing;
    std::set<std::string> seen;
    for (const Named& n : NamedSprites(engine::CurrentContentDir())) {
        if (!seen.insert(n.sprite).second) continue;
        if (!engine::Sprite::Find(n.sprite)) missing += " " + n.sprite + " (" + n.where + ")";
    }
    return missing;
}

bool Names(const std::vector<Named>& named, const std::string& sprite) {
    for (const Named& n : named)
        if (n.sprite == sprite) return true;
    return false;
}

TEST(Icons, EverySpriteTheContentNamesExists) {
    engine::World world;
    engine::World::Scope scope(world);
    std::vector<Named> named = NamedSprites(engine::CurrentContentDir());
    // Each kind of picture is among those looked for: a gun's, a skin's without a model of its
    // own, a catalogue-only vehicle's, an object only the inventory has, a map's and a team's.
    for (const char* sprite :
         {"Icon_weapon_assault_rifle", "Icon_skin_classic", "Icon_car_bus", "Icon_fun_gardengnome",
          "MapIcon_City", "MapIcon_ZArena1", "MapIcon_Stunts", "TeamIcon_A"})
        EXPECT_TRUE(Names(named, sprite)) << sprite;
    EXPECT_EQ(Missing(world), "");
}

// Maps' pictures are wide, like the tiles and rows that show them, and every map of the
// catalogue has one: the tiles show the map, not a plain colour.
TEST(Icons, EveryMapOfTheCatalogueShowsItsOwnWidePicture) {
    engine::World world;
    engine::World::Scope scope(world);
    ASSERT_NE(world.InstantiateTemplate("DataModel"), nullptr);
    game::DataModel* data = game::DataModel::instance;
    ASSERT_NE(data, nullptr);
    int maps = 0;
    for (const auto* list : {&data->Maps, &data->ZombieMaps, &data->FunPhysicsMaps})
        for (const game::Map& map : *list) {
            ++maps;
            SCOPED_TRACE(map.icon.Name());
            EXPECT_TRUE(game::MapIcons::HasImage(map.mapID));
            std::shared_ptr<engine::Sprite> picture = engine::Sprite::Find(map.icon.Name());
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->rect.width, 2 * picture->rect.height);
        }
    EXPECT_EQ(maps, 28);
}

// A content folder of one file, looked through as the game's own is.
struct NamingCase {
    const char* name;
    const char* file;  // under templates/ or scenes/
    const char* json;
    const char* sprite;  // the picture it names, missing from this content
    bool reported;       // whether that name counts as a picture
};

void PrintTo(const NamingCase& c, std::ostream* os) {
    *os << c.name;
}

class NamedPicture : public ::testing::TestWithParam<NamingCase> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tr-icons-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::path file = dir / GetParam().file;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << GetParam().json;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(NamedPicture, IsLookedForWhereItNamesAPicture) {
    engine::WorldOptions options;
    options.contentDir = dir.string();
    engine::World world(options);
    std::string missing = Missing(world);
    std::string expected =
        std::string(GetParam().sprite) + " (" + fs::path(GetParam().file).filename().string() + ")";
    if (GetParam().reported)
        EXPECT_NE(missing.find(expected), std::string::npos) << missing;
    else
        EXPECT_EQ(missing, "");
}

INSTANTIATE_TEST_SUITE_P(
    Icons, NamedPicture,
    ::testing::Values(
        NamingCase{"GunWithModel", "templates/Gun.json",
                   R"({"components": [{"type": "ShopItem", "icon": "Icon_no_such_gun"}],
                       "children": [{"name": "Body", "components": [{"type": "MeshRenderer"}]}]})",
                   "Icon_no_such_gun", true},
        NamingCase{"RecordWithoutModel", "templates/Skin_Plain.json",
                   R"({"components": [{"type": "Skin"},
                                      {"type": "ShopItem", "icon": "Icon_skin_plain"}]})",
                   "Icon_skin_plain", true},
        NamingCase{"InventoryObjectsOwn", "templates/Prop_Box.json",
                   R"({"components": [{"type": "InventoryObject", "itemIcon": "Icon_box"}]})",
                   "Icon_box", true},
        NamingCase{"MapOfTheCatalogue", "templates/DataModel.json",
                   R"({"components": [{"type": "DataModel",
                       "Maps": [{"mapID": "City", "icon": "MapIcon_Nowhere"}]}]})",
                   "MapIcon_Nowhere", true},
        NamingCase{"InventoryCategory", "templates/DataModel.json",
                   R"({"components": [{"type": "DataModel",
                       "InventoryCategories": [{"id": 0, "icon": "CategoryIcon_Nothing"}]}]})",
                   "CategoryIcon_Nothing", true},
        NamingCase{"TeamBadge", "templates/DataModel.json",
                   R"({"components": [{"type": "DataModel", "teamB_Icon": "TeamIcon_C"}]})",
                   "TeamIcon_C", true},
        NamingCase{"PanelImage", "templates/Panel.json",
                   R"({"components": [{"type": "Image", "sprite": "NoSuchPicture"}]})",
                   "NoSuchPicture", true},
        NamingCase{"MenuSceneImage", "scenes/MainMenu.json",
                   R"({"objects": [{"name": "Logo",
                       "components": [{"type": "Image", "sprite": "NoSuchLogo"}]}]})",
                   "NoSuchLogo", true},
        // A button's "icon" is the path of its image child, not a picture.
        NamingCase{"ButtonsImageChild", "templates/ItemButton.json",
                   R"({"components": [{"type": "ShopItemButton", "icon": "Icon"}]})", "Icon",
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace uitest
