// The catalogue that ships with the game, loaded from the real menu scene.
#include <gtest/gtest.h>

#include <set>

#include "core/DataModel.h"
#include "core/InventoryItem.h"
#include "core/ShopItem.h"
#include "core/StorageController.h"

using namespace game;

namespace {

// Runs the same DataModel on the game's real content, so a failure here can come from an edit to
// the data as well as from one to the code.
class ShippedCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeCurrent();
        ASSERT_TRUE(world.Scenes().LoadSceneNow("MainMenu"));
        // Ten frames of 1/60 s make 0.167 s, enough for the inventory, which loads 0.1 s after the
        // catalogue's creation.
        world.RunFrames(10);
        ASSERT_TRUE(DataModel::instance);
        ASSERT_TRUE(StorageController::instance);
        dm = DataModel::instance;
    }
    // Gives null both for a template that does not exist and for one without a ShopItem, so one
    // null check in the caller covers both.
    const ShopItem* Shop(const engine::TemplateRef& ref) {
        const engine::Entity* e = world.Templates().Get(ref.Name());
        return e ? e->GetComponent<ShopItem>() : nullptr;
    }
    // Every entry resolves to a shop item with a unique id and a sensible price and level.
    void CheckShopList(const DataModel::TemplateList& list, const char* name,
                       std::set<std::string>& ids) {
        // An empty list would pass the loop below without a single check, so it counts as a
        // failure itself.
        ASSERT_FALSE(list.empty()) << name;
        for (const auto& ref : list) {
            const ShopItem* item = Shop(ref);
            ASSERT_NE(item, nullptr) << name << ": " << ref.Name();
            // insert reports false in second when the id is already there. The caller owns the set
            // and so decides how far uniqueness reaches: one set passed for two lists forbids an
            // id shared between them.
            EXPECT_TRUE(ids.insert(item->id).second) << name << ": duplicate id " << item->id;
            EXPECT_GE(item->openingLevel, 1) << item->id;
            EXPECT_LE(item->openingLevel, 30) << item->id;
            EXPECT_GE(item->price, 0) << item->id;
            EXPECT_LE(item->price, 5000) << item->id;
            // The flag and the price have to agree: free goods cost exactly 0 and the others 100
            // to 5000. A price of 50 fails with either flag.
            if (item->isFreeGood) {
                EXPECT_EQ(item->price, 0) << item->id;
            } else {
                EXPECT_GE(item->price, 100) << item->id;
            }
            EXPECT_GE(item->experience, 0) << item->id;
        }
    }
    engine::World world;
    DataModel* dm = nullptr;
};

TEST_F(ShippedCatalogue, LoadsWithoutErrors) {
    for (const auto& line : world.Logs().Lines()) {
        // Other errors logged by the menu are left alone here. The search text "emplate" matches
        // both "Template" and "template".
        bool aboutCatalogue = line.text.find("Catalogue") != std::string::npos ||
                              line.text.find("emplate") != std::string::npos;
        EXPECT_FALSE(line.level == engine::LogLevel::Error && aboutCatalogue) << line.text;
    }
    EXPECT_TRUE(*DataModel::isPrefabsLoaded);
}

TEST_F(ShippedCatalogue, BothSkinPagesOfferEveryBodyKind) {
    // One id set serves both pages, because they form a single list that is searched by id.
    std::set<std::string> ids;
    for (const auto* page : {&dm->Skins, &dm->Skins2}) {
        CheckShopList(*page, page == &dm->Skins ? "Skins" : "Skins2", ids);
        // Declared inside the loop, so each page must offer all four kinds by itself and cannot
        // lean on the other.
        std::set<SkinMeshType> kinds;
        for (const auto& ref : *page) {
            const Skin* skin = world.Templates().Get(ref.Name())->GetComponent<Skin>();
            ASSERT_NE(skin, nullptr) << ref.Name();
            kinds.insert(skin->meshType);
            // A Ball skin also names a template in MeshSkin, and that name has to resolve as well.
            if (skin->meshType == SkinMeshType::Ball) {
                EXPECT_TRUE(world.Templates().Exists(skin->MeshSkin.Name())) << ref.Name();
            }
        }
        EXPECT_EQ(kinds.size(), 4u);
    }
}

TEST_F(ShippedCatalogue, WearablesAndGuardsAreShopItemsAndTheFirstOfEachIsFree) {
    struct List {
        const char* name;
        const DataModel::TemplateList* items;
        bool firstIsFree;
    };
    // Bodyguards are exempt from the free first entry, since the loadout checked in these tests
    // includes no guard.
    for (List list :
         {List{"Hats", &dm->Hats, true}, List{"Shoes", &dm->Shoes, true},
          List{"Eyes", &dm->Eyes, true}, List{"Smiles", &dm->Smiles, true},
          List{"Skins", &dm->Skins, true}, List{"Bodyguards", &dm->Bodyguards, false}}) {
        // A new set for each list: ids must be unique within a list, and a repeat between two
        // lists is not checked here.
        std::set<std::string> ids;
        CheckShopList(*list.items, list.name, ids);
        // The first-launch loadout wears the first of each list, so it must be owned.
        if (list.firstIsFree) {
            EXPECT_TRUE(Shop(list.items->front())->IsBought()) << list.name;
        }
    }
    // A repeated id adds no entry to the dictionary, so equal sizes mean that no item is hidden
    // behind another.
    EXPECT_EQ(dm->HatsDic.size(), dm->Hats.size());
    EXPECT_EQ(dm->SmilesDic.size(), dm->Smiles.size());
}

TEST_F(ShippedCatalogue, EveryWheelTypeHasAModel) {
    // Walks the enum rather than a list written out here, so a wheel type added without a model
    // fails at once.
    for (WheelType type : engine::EnumInfo<WheelType>::Values())
        EXPECT_NE(dm->GetWheelByType(type), nullptr) << engine::EnumName(type);
    EXPECT_EQ(engine::EnumInfo<WheelType>::Values().size(), 11u);
}

TEST_F(ShippedCatalogue, EveryMapIsOfferedInOneOfTheThreeLists) {
    // A set counts a map once even if two lists offer it, so 28 is the number of distinct maps on
    // offer.
    std::set<MapID> offered;
    for (const auto* list : {&dm->Maps, &dm->ZombieMaps, &dm->FunPhysicsMaps})
        for (const auto& map : *list) {
            offered.insert(map.mapID);
            EXPECT_FALSE(map.name.empty());
            // The flag and the list must agree in both directions: zombie maps appear in
            // ZombieMaps and nowhere else.
            EXPECT_EQ(map.isZombie, list == &dm->ZombieMaps) << map.name;
        }
    EXPECT_EQ(offered.size(), 28u);
    // Compares neighbours, hence the start at 1. Equal orders are allowed, a rise is not.
    for (size_t i = 1; i < dm->Maps.size(); ++i) {
        EXPECT_GE(dm->Maps[i - 1].order, dm->Maps[i].order);
    }
    EXPECT_EQ(dm->GetMap(MapID::Stunts), nullptr);  // a fun-physics map only
    // GetMap searches Maps and then the zombie maps, which is why this arena is found while the
    // fun-physics map above is not.
    ASSERT_NE(dm->GetMap(MapID::ZArena1), nullptr);
}

TEST_F(ShippedCatalogue, SevenInventoryCategoriesWithVehiclesSecond) {
    // Fatal, because the next line reads element 1.
    ASSERT_EQ(dm->InventoryCategories.size(), 7u);
    EXPECT_EQ(dm->InventoryCategories[1].categoryType, InventoryCategoryType::Vehicles);
    std::set<InventoryCategoryType> types;
    std::set<int> categoryIds;
    // Lives outside the category loop, so a shop id may occur once in the whole inventory.
    // GetInvObjectByShopId is given nothing but the id and could not tell two such items apart.
    std::set<std::string> shopIds;
    for (const auto& category : dm->InventoryCategories) {
        types.insert(category.categoryType);
        categoryIds.insert(category.id);
        EXPECT_FALSE(category.name.empty());
        ASSERT_FALSE(category.items.empty()) << category.name;
        // The largest value lets the first item pass whatever its order; from then on the order
        // may stay level or fall.
        int previousOrder = INT32_MAX;
        for (size_t k = 0; k < category.items.size(); ++k) {
            const engine::Entity* e = world.Templates().Get(category.items[k].Name());
            ASSERT_NE(e, nullptr) << category.items[k].Name();
            const auto* item = e->GetComponent<InventoryItem>();
            ASSERT_NE(item, nullptr) << category.items[k].Name();
            EXPECT_EQ(item->id, k);
            EXPECT_EQ(item->categoryId, category.id);
            EXPECT_EQ(item->category, category.categoryType);
            EXPECT_LE(item->order, previousOrder);
            previousOrder = item->order;
            // The shop part is optional: an inventory item without one is still numbered but has
            // no shop id to look up.
            if (const ShopItem* shop = e->GetComponent<ShopItem>()) {
                EXPECT_TRUE(shopIds.insert(shop->id).second) << shop->id;
            }
        }
    }
    // Seven distinct types and seven distinct ids among seven categories mean that no two
    // categories share either.
    EXPECT_EQ(types.size(), 7u);
    EXPECT_EQ(categoryIds.size(), 7u);
    // Everything the shop sells in the inventory can be found again by its shop id.
    for (const auto& id : shopIds) {
        EXPECT_NE(dm->GetInvObjectByShopId(id), nullptr) << id;
    }
    EXPECT_FALSE(dm->Vehicles().empty());
    EXPECT_NE(dm->GetPetByShopId("pet_dog"), nullptr);
}

TEST_F(ShippedCatalogue, AFreshPlayerGetsTheFreeLoadoutOnce) {
    // The menu's start gave it; it is given once.
    StorageController* storage = StorageController::instance;
    EXPECT_FALSE(storage->IsFirstLaunch());
    // Must change nothing although it names another gun; the next line would show gun_other
    // otherwise.
    EXPECT_FALSE(storage->GiveFirstLaunchLoadout("gun_other"));
    EXPECT_EQ(storage->SelectedGun(), "pistol");  // the first gun the character carries
    // Compares with the front of the list instead of a fixed id, so the content may change its
    // first hat without breaking this test.
    EXPECT_EQ(dm->GetHatById(storage->SelectedHat()), dm->GetHatByIndex(0));
    EXPECT_EQ(dm->GetShoesById(storage->SelectedShoes()), dm->GetShoesByIndex(0));
    EXPECT_EQ(dm->GetEyeById(storage->SelectedEyes()), dm->GetEyeByIndex(0));
    EXPECT_EQ(dm->GetSmileById(storage->SelectedSmile()), dm->GetSmileByIndex(0));
    EXPECT_EQ(dm->GetSkinById(storage->SelectedSkin()), dm->GetSkinByIndex(0));
    // GetSkinById returns a component, unlike the other four lookups, so its entity is taken to
    // fit the list.
    for (const engine::Entity* worn : std::initializer_list<const engine::Entity*>{
             dm->GetHatById(storage->SelectedHat()), dm->GetShoesById(storage->SelectedShoes()),
             dm->GetEyeById(storage->SelectedEyes()), dm->GetSmileById(storage->SelectedSmile()),
             &dm->GetSkinById(storage->SelectedSkin())->GetEntity()}) {
        ASSERT_NE(worn, nullptr);
        EXPECT_TRUE(worn->GetComponent<ShopItem>()->IsBought()) << worn->name;
    }
}

TEST_F(ShippedCatalogue, AReloadedMenuKeepsOneCatalogueAndOneStorage) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("MainMenu"));
    // The reloaded menu brings its own catalogue and storage. Destroying the surplus copies takes
    // effect at a frame's end, so frames must pass before the objects are counted.
    world.RunFrames(10);
    EXPECT_EQ(world.FindObjectsOfType<DataModel>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<StorageController>().size(), 1u);
    EXPECT_EQ(DataModel::instance.Get(), dm);
}

}  // namespace
