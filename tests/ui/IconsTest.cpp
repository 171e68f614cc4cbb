// Every picture the content names exists: the sprites of the interface's images, and the icon of
// every item whose template has a model to draw it from (drawn by --render-icons into
// content/textures). Catalogue records without a model of their own cannot have a drawn icon
// yet and are left out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/render/AssetCache.h"
#include "engine/render/Sprite.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;

struct Named {
    std::string sprite;
    std::string where;  // the file that names it
};

bool HasModel(const engine::JsonValue& object) {
    if (!object.IsObject()) return false;
    if (const engine::JsonValue* components = engine::Json::Find(object, "components");
        components && components->IsArray())
        for (const auto& c : components->GetArray())
            if (const engine::JsonValue* type =
                    c.IsObject() ? engine::Json::Find(c, "type") : nullptr;
                type && type->IsString() && std::string(type->GetString()) == "MeshRenderer")
                return true;
    if (const engine::JsonValue* children = engine::Json::Find(object, "children");
        children && children->IsArray())
        for (const auto& child : children->GetArray())
            if (HasModel(child)) return true;
    return false;
}

// Every "sprite" of an image anywhere in the file, and every item "icon" (a shop entry's) or
// "itemIcon" (an inventory object's) of a drawable template.
void Collect(const engine::JsonValue& value, bool drawable, const std::string& where,
             std::vector<Named>& out) {
    if (value.IsObject()) {
        for (auto m = value.MemberBegin(); m != value.MemberEnd(); ++m) {
            std::string key(m->name.GetString(), m->name.GetStringLength());
            if (m->value.IsString() && m->value.GetStringLength() > 0 &&
                (key == "sprite" || ((key == "icon" || key == "itemIcon") && drawable)))
                out.push_back({m->value.GetString(), where});
            else
                Collect(m->value, drawable, where, out);
        }
    } else if (value.IsArray()) {
        for (const auto& item : value.GetArray()) Collect(item, drawable, where, out);
    }
}

std::vector<Named> NamedSprites(const std::string& contentDir) {
    std::vector<Named> named;
    for (const char* folder : {"templates", "scenes"})
        ForEachContentJson(contentDir, folder,
                           [&](const fs::path& path, const engine::JsonDocument& doc) {
                               bool drawable = std::string(folder) == "templates" && HasModel(doc);
                               Collect(doc, drawable, path.filename().string(), named);
                           });
    return named;
}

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

TEST(Icons, EverySpriteTheContentNamesExists) {
    engine::World world;
    engine::World::Scope scope(world);
    std::vector<Named> named = NamedSprites(engine::CurrentContentDir());
    // The weapons' icons are among them.
    bool rifle = false;
    for (const Named& n : named) rifle = rifle || n.sprite == "Icon_weapon_assault_rifle";
    EXPECT_TRUE(rifle);
    EXPECT_EQ(Missing(world), "");
}

TEST(Icons, ATemplateNamingAMissingSpriteIsFound) {
    fs::path dir = fs::temp_directory_path() / ("tr-icons-" + std::to_string(::getpid()));
    fs::create_directories(dir / "templates");
    std::ofstream(dir / "templates" / "Gun.json")
        << R"({"components": [{"type": "ShopItem", "icon": "Icon_no_such_gun"}],
              "children": [{"name": "Body", "components": [{"type": "MeshRenderer"}]}]})";
    std::ofstream(dir / "templates" / "Record.json")
        << R"({"components": [{"type": "ShopItem", "icon": "Icon_not_drawn_yet"}]})";
    std::ofstream(dir / "templates" / "Panel.json")
        << R"({"components": [{"type": "Image", "sprite": "NoSuchPicture"}]})";
    engine::WorldOptions options;
    options.contentDir = dir.string();
    engine::World world(options);
    std::string missing = Missing(world);
    fs::remove_all(dir);
    EXPECT_NE(missing.find("Icon_no_such_gun (Gun.json)"), std::string::npos) << missing;
    EXPECT_NE(missing.find("NoSuchPicture (Panel.json)"), std::string::npos) << missing;
    EXPECT_EQ(missing.find("Icon_not_drawn_yet"), std::string::npos) << missing;
}

}  // namespace
}  // namespace uitest
