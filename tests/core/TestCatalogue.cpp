/*
 * Builds a small in-memory catalogue for tests of lookups. Install first registers templates,
 * written as JSON by the helpers, then adds a scene whose single DataModel refers to those
 * templates by name. LoadAndSettle then loads that scene and runs it long enough for the inventory
 * to be ready. The data holds ties, repeated ids and unusable entries on purpose, so changing a
 * name, an order or a list position can alter what dependent tests expect.
 */
#include "TestCatalogue.h"

#include <gtest/gtest.h>

namespace testcatalogue {

namespace {
// Pastes the id in unescaped, so it must hold no quotes or backslashes. Shop("hat_1") gives a
// ShopItem with price 100, opening level 1 and isFreeGood false.
std::string Shop(const std::string& id, int price = 100, int level = 1, bool free = false) {
    return R"({"type": "ShopItem", "id": ")" + id + R"(", "price": )" + std::to_string(price) +
           R"(, "openingLevel": )" + std::to_string(level) + R"(, "isFreeGood": )" +
           (free ? "true" : "false") + "}";
}
// `components` is a comma-separated run of JSON objects without brackets; an empty string makes a
// template with no listed components. A failed ASSERT leaves just this helper, so Install carries
// on with the next template.
void Add(engine::World& world, const std::string& name, const std::string& components) {
    ASSERT_TRUE(world.Templates().AddFromJson(name, R"({"components": [)" + components + "]}"))
        << name;
}
std::string Skin(const char* mesh) {
    return std::string(R"({"type": "Skin", "meshType": ")") + mesh + R"(", "canWearHat": true})";
}
std::string Inv(int order) {
    return R"({"type": "InventoryItem", "order": )" + std::to_string(order) + "}";
}
}  // namespace

// Call it once per world and before LoadAndSettle. SkinA is the one free good here, priced 0.
void Install(engine::World& world, const std::string& dataModelFields) {
    Add(world, "SkinA", Skin("Ball") + "," + Shop("skin_a", 0, 1, true));
    Add(world, "SkinB", Skin("Cube") + "," + Shop("skin_b"));
    Add(world, "SkinC", Skin("Mesh") + "," + Shop("skin_c"));
    Add(world, "SkinD", Skin("Disk") + "," + Shop("skin_d"));
    Add(world, "Hat1", Shop("hat_1"));
    Add(world, "Hat2", Shop("hat_2"));
    Add(world, "Hat3", Shop("hat_3"));
    Add(world, "Shoes1", Shop("shoes_1"));
    Add(world, "Shoes2", Shop("shoes_2"));
    Add(world, "Eyes1", Shop("eyes_1"));
    Add(world, "Smile1", Shop("smile_1"));
    Add(world, "Guard1", Shop("guard_1"));
    Add(world, "Guard2", Shop("guard_2"));
    Add(world, "WheelBig", "");
    Add(world, "WheelBig2", "");
    Add(world, "WheelSmall", "");
    Add(world, "Box", Inv(1));
    // Ball and Cone share order 5, which gives sorting a tie to settle.
    Add(world, "Ball", Inv(5));
    Add(world, "Cone", Inv(5));
    Add(world, "Car", Inv(2) + "," + Shop("car_1"));
    Add(world, "Bike", Inv(3) + "," + Shop("bike_1"));
    Add(world, "Dog", Inv(0) + "," + Shop("pet_dog"));
    Add(world, "Cat", Inv(0) + "," + Shop("pet_cat"));
    Add(world, "Duck", Inv(0) + "," + Shop("pet_dog"));  // a second pet id, in another category
    // Has a shop entry but no InventoryItem, and the Props category lists it next to "Missing", a
    // name with no template.
    Add(world, "NotAnItem", Shop("plain"));

    // Several keys occur twice: WheelMonster, the map "City", and "Farm" as both a normal and a
    // zombie map. Extra fields are appended after the built-in ones with the comma supplied here,
    // so callers pass them without a leading one.
    std::string scene = R"({"objects": [{"name": "Catalogue", "components": [{
      "type": "DataModel",
      "allPrefabs": ["Box", "Ball", "Cone"],
      "Skins": ["SkinA", "SkinB"],
      "Skins2": ["SkinC", "SkinD"],
      "Hats": ["Hat1", "Hat2", "Hat3"],
      "Shoes": ["Shoes1", "Shoes2"],
      "Eyes": ["Eyes1"],
      "Smiles": ["Smile1"],
      "Bodyguards": ["Guard1", "Guard2"],
      "Wheels": [{"type": "WheelMonster", "prefab": "WheelBig"},
                 {"type": "Wheel1", "prefab": "WheelSmall"},
                 {"type": "WheelMonster", "prefab": "WheelBig2"}],
      "Maps": [{"mapID": "City", "name": "City", "order": 1},
               {"mapID": "Airport", "name": "Airport", "order": 9},
               {"mapID": "City", "name": "Old City", "order": 1},
               {"mapID": "Farm", "name": "Farm", "order": 4}],
      "ZombieMaps": [{"mapID": "ZArena1", "name": "Arena", "isZombie": true},
                     {"mapID": "Farm", "name": "Zombie Farm", "isZombie": true}],
      "FunPhysicsMaps": [{"mapID": "Stunts", "name": "Stunts", "order": 50}],
      "teamA_Icon": "BadgeA", "teamB_Icon": "BadgeB",
      "InventoryCategories": [
        {"id": 7, "categoryType": "Props", "name": "Props", "items": ["Box", "Ball", "Missing", "NotAnItem", "Cone"]},
        {"id": 9, "categoryType": "Vehicles", "name": "Vehicles", "items": ["Car", "Bike"]},
        {"id": 3, "categoryType": "Pets", "name": "Pets", "items": ["Cat", "Dog"]},
        {"id": 4, "categoryType": "Pets", "name": "More pets", "items": ["Duck"]}
      ])" + (dataModelFields.empty() ? "" : ", " + dataModelFields) +
                        R"(}]}]})";
    world.Scenes().AddScene("Catalogue", scene);
    world.Scenes().AddScene("Map", R"({"objects": [{"name": "Ground"}]})");
}

void LoadAndSettle(engine::World& world) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Catalogue"));
    // Ten frames of 1/60 s make about 0.17 s, past the 0.1 s that the inventory needs.
    world.RunFrames(10);
}

}  // namespace testcatalogue
