/*
 * Runs DataModel against a small catalogue built in memory and pins down its rules for lookup,
 * sorting, numbering and loading. The fixture makes a fresh world current, installs the templates
 * and scene and lets them settle, so its tests start with the inventory already loaded. The plain
 * TEST cases build their own worlds, because they need other catalogue fields, two worlds side by
 * side, or a look at the moment before loading ends. Order matters: a world must be current before
 * DataModel's statics are used, Install comes before the scene load, and a listener must be added
 * before the frames that raise the event.
 */
#include <gtest/gtest.h>

#include "TestCatalogue.h"
#include "core/DataModel.h"
#include "core/InventoryItem.h"
#include "core/ShopItem.h"
#include "core/StatisticsManager.h"
#include "core/StorageController.h"

using namespace game;

namespace {

// Shows a missing component as "(none)" in a failed comparison instead of dereferencing null.
// ShopIdOf works on entities, hence the step from the component to its entity.
std::string IdOf(const engine::Component* c) {
    return c ? ShopIdOf(&c->GetEntity()) : "(none)";
}

// GoogleTest builds a new fixture for each test, so each one gets its own world and a newly loaded
// catalogue.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // DataModel::instance, isPrefabsLoaded and PrefabsLoaded belong to the current world, so
        // this has to come before the catalogue is created or read.
        world.MakeCurrent();
        testcatalogue::Install(world);
        testcatalogue::LoadAndSettle(world);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the bodies use
        // dm without a null check.
        ASSERT_TRUE(DataModel::instance);
        dm = DataModel::instance;
    }
    engine::World world;
    DataModel* dm = nullptr;
};

// Positions run on from the first page into the second: skin_c, first of the second page, has
// index 2. An unknown or empty id falls back to the first skin, so index 0 can mean either skin_a
// or "not found".
TEST_F(CatalogueTest, SkinsOfBothPagesFormOneList) {
    struct Case {
        const char* id;
        const char* foundId;
        int index;
    };
    const Case cases[] = {
        {"skin_a", "skin_a", 0}, {"skin_b", "skin_b", 1},  {"skin_c", "skin_c", 2},
        {"skin_d", "skin_d", 3}, {"nothing", "skin_a", 0}, {"", "skin_a", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IdOf(dm->GetSkinById(c.id)), c.foundId) << c.id;
        EXPECT_EQ(dm->SkinIndex(c.id), c.index) << c.id;
    }
    struct IndexCase {
        int index;
        const char* id;
    };
    // With four skins, 4 is the first index past the end. It, the far 200 and the negative -1 all
    // give the first skin rather than null.
    for (IndexCase c : {IndexCase{0, "skin_a"}, IndexCase{1, "skin_b"}, IndexCase{2, "skin_c"},
                        IndexCase{3, "skin_d"}, IndexCase{4, "skin_a"}, IndexCase{200, "skin_a"},
                        IndexCase{-1, "skin_a"}})
        EXPECT_EQ(IdOf(dm->GetSkinByIndex(c.index)), c.id) << c.index;
    EXPECT_EQ(dm->GetSkinById("skin_c")->meshType, Skin::MeshType::Mesh);
}

TEST_F(CatalogueTest, AccessoriesByIndexAndId) {
    EXPECT_EQ(ShopIdOf(dm->GetHatByIndex(2)), "hat_3");
    EXPECT_EQ(ShopIdOf(dm->GetShoesByIndex(1)), "shoes_2");
    EXPECT_EQ(ShopIdOf(dm->GetEyeByIndex(0)), "eyes_1");
    EXPECT_EQ(ShopIdOf(dm->GetSmileByIndex(0)), "smile_1");
    // Both ways must lead to the same entity, so pointers are compared here and not just ids.
    EXPECT_EQ(dm->GetHatById("hat_2"), dm->GetHatByIndex(1));
    EXPECT_EQ(dm->GetShoesById("shoes_2"), dm->GetShoesByIndex(1));
    EXPECT_EQ(dm->GetEyeById("eyes_1"), dm->GetEyeByIndex(0));
    EXPECT_EQ(dm->GetSmileById("smile_1"), dm->GetSmileByIndex(0));
    EXPECT_EQ(dm->HatIndex("hat_3"), 2);
    EXPECT_EQ(dm->ShoesIndex("shoes_2"), 1);
    EXPECT_EQ(dm->EyeIndex("eyes_1"), 0);
    EXPECT_EQ(dm->SmileIndex("smile_1"), 0);
    // The index lookup has no value for "missing": an unknown id gives 0, the same as hat_1. Code
    // that must tell them apart has to use GetHatById, which gives null.
    EXPECT_EQ(dm->HatIndex("no_such_hat"), 0);
    EXPECT_EQ(dm->HatsDic.size(), 3u);
    // A bad index or id is a caller's mistake: it is logged and gives none instead of crashing.
    EXPECT_EQ(dm->GetHatByIndex(3), nullptr);
    EXPECT_EQ(dm->GetHatById("no_such_hat"), nullptr);
    EXPECT_TRUE(world.Logs().Contains("Catalogue: Hats has no item \"no_such_hat\""));
}

// The reported index has to fit in a byte, so positions beyond 255 are all reported as 255.
// Wrapping would turn position 256 into 0 and quietly name the first item.
TEST(Catalogue, AnIndexPastTheLastByteSaturatesRatherThanWrappingRound) {
    engine::World world;
    world.MakeCurrent();
    // 300 hats and 300 more skins on the second page.
    std::string hats, skins;
    for (int i = 0; i < 300; ++i) {
        std::string n = std::to_string(i);
        // The raw strings close around the number, so i = 7 yields {"type": "ShopItem", "id":
        // "big_hat_7"}.
        std::string hat = R"({"type": "ShopItem", "id": "big_hat_)" + n + R"("})";
        std::string skin = R"({"type": "ShopItem", "id": "big_skin_)" + n + R"("})";
        ASSERT_TRUE(
            world.Templates().AddFromJson("BigHat" + n, R"({"components": [)" + hat + "]}"));
        ASSERT_TRUE(world.Templates().AddFromJson(
            "BigSkin" + n,
            R"({"components": [{"type": "Skin", "meshType": "Ball"}, )" + skin + "]}"));
        // JSON allows no comma before the first element, so i = 0 adds just the quoted name and
        // later rounds put a comma in front.
        hats += (i ? ", \"BigHat" : "\"BigHat") + n + "\"";
        skins += (i ? ", \"BigSkin" : "\"BigSkin") + n + "\"";
    }
    // These fields replace the default Hats and Skins2 lists, while Skins keeps its two entries.
    // Skin positions are therefore shifted by 2: big_skin_253 sits at exactly 255, and
    // big_skin_254 would be 256 and is capped.
    testcatalogue::Install(world, "\"Hats\": [" + hats + "], \"Skins2\": [" + skins + "]");
    testcatalogue::LoadAndSettle(world);
    DataModel* dm = DataModel::instance;
    ASSERT_NE(dm, nullptr);
    // The list itself keeps all 300 entries; the cap applies to the index that is reported, not to
    // what is stored.
    ASSERT_EQ(dm->Hats.size(), 300u);
    struct Case {
        const char* id;
        int index;
    };
    for (Case c : {Case{"big_hat_0", 0}, Case{"big_hat_254", 254}, Case{"big_hat_255", 255},
                   Case{"big_hat_256", 255}, Case{"big_hat_299", 255}})
        EXPECT_EQ(dm->HatIndex(c.id), c.index) << c.id;
    // The two skins of the first page come first: the second page's 253rd is the 255th skin.
    for (Case c : {Case{"big_skin_0", 2}, Case{"big_skin_253", 255}, Case{"big_skin_254", 255},
                   Case{"big_skin_299", 255}})
        EXPECT_EQ(dm->SkinIndex(c.id), c.index) << c.id;
}

// GetMap looks in the sorted Maps and falls back to the zombie maps. Arena is not among the four
// sorted names, so it can only be found through that fallback.
TEST_F(CatalogueTest, MapsAreSortedAndZombieMapsAreTheFallback) {
    ASSERT_EQ(dm->Maps.size(), 4u);
    EXPECT_EQ(dm->Maps[0].name, "Airport");
    EXPECT_EQ(dm->Maps[1].name, "Farm");
    EXPECT_EQ(dm->Maps[2].name, "City");  // equal orders keep their configured order
    EXPECT_EQ(dm->Maps[3].name, "Old City");
    struct Case {
        MapID id;
        const char* name;
    };
    for (Case c :
         {Case{MapID::City, "City"}, Case{MapID::Farm, "Farm"}, Case{MapID::ZArena1, "Arena"},
          Case{MapID::Stunts, nullptr}, Case{MapID::Port, nullptr}}) {
        const Map* map = dm->GetMap(c.id);
        // A null name in the table marks an id for which GetMap must give null.
        if (c.name) {
            ASSERT_NE(map, nullptr) << engine::EnumName(c.id);
            EXPECT_EQ(map->name, c.name);
        } else {
            EXPECT_EQ(map, nullptr) << engine::EnumName(c.id);
        }
    }
}

// Loading sorts a category by falling order and then writes each item's position into its id.
// Sorting has to come first, or the ids would follow the configured order instead of the displayed
// one.
TEST_F(CatalogueTest, InventoryIsSortedNumberedAndAnnouncedOnce) {
    EXPECT_TRUE(*DataModel::isPrefabsLoaded);
    EXPECT_TRUE(world.Logs().Contains("Done loading prefab 3"));
    EXPECT_TRUE(dm->allPrefabs.empty());
    const InventoryCategory& props = dm->InventoryCategories[0];
    // Ball and Cone (order 5) before Box (1); equal orders keep their configured order; the
    // missing template and the object without inventory part are left out.
    ASSERT_EQ(props.items.size(), 3u);
    const char* expected[] = {"Ball", "Cone", "Box"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(props.items[k].Name(), expected[k]);
        // The numbering is written to the InventoryItem of the template itself, not to the list
        // entry, which is how copies made later come to carry it.
        auto* item = world.Templates().Get(expected[k])->GetComponent<InventoryItem>();
        EXPECT_EQ(item->id, k);
        EXPECT_EQ(item->categoryId, 7);
        EXPECT_EQ(item->category, InventoryCategoryType::Props);
        EXPECT_EQ(item->prefabName(), expected[k]);
    }
    EXPECT_TRUE(world.Logs().Contains(
        "Catalogue: inventory item \"NotAnItem\" of category \"Props\" is no inventory object"));
    auto* bike = world.Templates().Get("Bike")->GetComponent<InventoryItem>();
    EXPECT_EQ(bike->id, 0);
    // Positions start again at 0 in this category, so an id identifies an item only together with
    // its categoryId. That is the configured number, here 9 and above 7, not the category's place
    // in the list.
    EXPECT_EQ(bike->categoryId, 9);
    EXPECT_EQ(bike->category, InventoryCategoryType::Vehicles);

    // Copies carry the numbering, and their template name without "(Clone)".
    engine::Entity* copy = world.InstantiateTemplate("Box");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<InventoryItem>()->id, 2);
    EXPECT_EQ(copy->GetComponent<InventoryItem>()->prefabName(), "Box");

    // SetUp has already loaded the inventory, so this listener can hear nothing but a second
    // raise. Updating the list again must neither raise the event nor log another line.
    int raised = 0;
    DataModel::PrefabsLoaded->Add([&] { ++raised; });
    dm->UpdateInventoryItemsList();
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(world.Logs().Count("Done loading prefab"), 1);
}

TEST(Catalogue, TheInventoryLoadsATenthOfASecondAfterCreationAndRaisesItsEventOnce) {
    engine::World world;
    world.MakeCurrent();
    testcatalogue::Install(world);
    int raised = 0;
    // Added before the scene loads, so that the one raise cannot be missed. The scene is then
    // loaded directly, since LoadAndSettle would run past the moment under test.
    DataModel::PrefabsLoaded->Add([&] { ++raised; });
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Catalogue"));
    world.RunFrames(5);  // 0.083 s
    EXPECT_FALSE(*DataModel::isPrefabsLoaded);
    EXPECT_EQ(raised, 0);
    // Frames last 1/60 s, so these three bring the total to 8 frames or 0.133 s, past the 0.1 s
    // delay.
    world.RunFrames(3);
    EXPECT_TRUE(*DataModel::isPrefabsLoaded);
    EXPECT_EQ(raised, 1);
    // Half a second more, several times the delay, would show a timer that repeats.
    world.RunFrames(30);
    EXPECT_EQ(raised, 1);
}

// Lookups by kind stay within their kind: pet_dog exists but is no vehicle, and car_1 is no pet.
// GetInvObjectByShopId searches across categories and finds both pets and vehicles. Results are
// compared with Templates().Get because the lookups return the template itself, not a copy in the
// scene.
TEST_F(CatalogueTest, LookupsByTypeAndShopId) {
    ASSERT_EQ(dm->Vehicles().size(), 2u);
    EXPECT_EQ(dm->Vehicles()[0].Name(), "Bike");
    EXPECT_EQ(dm->GetVehicleId("car_1"), world.Templates().Get("Car"));
    EXPECT_EQ(dm->GetVehicleId("pet_dog"), nullptr);
    EXPECT_EQ(dm->GetWheelByType(WheelType::WheelMonster), world.Templates().Get("WheelBig"));
    EXPECT_EQ(dm->GetWheelByType(WheelType::Wheel1), world.Templates().Get("WheelSmall"));
    EXPECT_EQ(dm->GetWheelByType(WheelType::WoodWheel), nullptr);
    EXPECT_EQ(dm->GetInvCategory(InventoryCategoryType::Pets)->name, "Pets");
    EXPECT_EQ(dm->GetInvCategory(InventoryCategoryType::Food), nullptr);
    EXPECT_EQ(dm->GetPetByShopId("pet_cat"), world.Templates().Get("Cat"));
    EXPECT_EQ(dm->GetPetByShopId("pet_dog"), world.Templates().Get("Dog"));  // first Pets only
    EXPECT_EQ(dm->GetPetByShopId("car_1"), nullptr);
    EXPECT_EQ(dm->GetInvObjectByShopId("pet_dog"), world.Templates().Get("Dog"));
    EXPECT_EQ(dm->GetInvObjectByShopId("bike_1"), world.Templates().Get("Bike"));
    EXPECT_EQ(dm->GetInvObjectByShopId("nothing"), nullptr);
    EXPECT_EQ(dm->GetGuardByShopId("guard_2"), world.Templates().Get("Guard2"));
    EXPECT_EQ(dm->GetGuardByShopId("nothing"), nullptr);
    EXPECT_EQ(dm->BodyguardPrefabName("guard_2"), "Guard2");
    // Misses differ by return type: the name lookup gives an empty string and TeamIcon an empty
    // reference, while the entity lookups give null.
    EXPECT_EQ(dm->BodyguardPrefabName("nothing"), "");
    EXPECT_EQ(dm->TeamIcon(TeamID::TeamA).Name(), "BadgeA");
    EXPECT_EQ(dm->TeamIcon(TeamID::TeamB).Name(), "BadgeB");
    EXPECT_TRUE(dm->TeamIcon(TeamID::None).Empty());
}

TEST_F(CatalogueTest, CreationSetsTheApplicationUp) {
    EXPECT_TRUE(world.Application().runInBackground);
    EXPECT_EQ(world.Application().targetFrameRate, 60);
    EXPECT_TRUE(world.Application().keepScreenOn);
    EXPECT_TRUE(DataModel::isAndroid);
    EXPECT_FALSE(DataModel::isIOS);
}

TEST_F(CatalogueTest, OneCatalogueSurvivesSceneLoadsAndDestroysLaterCopies) {
    // A Ref turns false once its object is destroyed, so the survival check below does not rest on
    // a dangling pointer.
    engine::Ref<DataModel> first(dm);
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Map"));
    world.RunFrames(2);
    ASSERT_TRUE(first);
    EXPECT_EQ(DataModel::instance.Get(), dm);
    // This scene brings a second DataModel, which has to give way to the first one.
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Catalogue"));
    // Ten frames are 0.167 s, longer than the loading delay, so a later copy that still loaded its
    // inventory would have logged a second line by now.
    world.RunFrames(10);
    EXPECT_EQ(DataModel::instance.Get(), dm);
    EXPECT_EQ(world.FindObjectsOfType<DataModel>().size(), 1u);
    EXPECT_EQ(world.Logs().Count("Done loading prefab"), 1);
}

TEST(Catalogue, ASecondTemplateWithTheSameShopIdIsAReportedConfigurationError) {
    engine::World world;
    world.MakeCurrent();
    // Three entries with two distinct ids: the repeat is logged and adds nothing to HatsDic, and
    // hat_1 still leads to Hat1.
    testcatalogue::Install(world, R"("Hats": ["Hat1", "Hat2", "Hat1"])");
    testcatalogue::LoadAndSettle(world);
    EXPECT_TRUE(world.Logs().Contains("Catalogue: Hats lists the shop id \"hat_1\" twice"));
    EXPECT_EQ(DataModel::instance->HatsDic.size(), 2u);
    EXPECT_EQ(DataModel::instance->GetHatById("hat_1"), world.Templates().Get("Hat1"));
}

TEST(Catalogue, EveryWorldHasItsOwnLoadingStateAndEvent) {
    engine::World a(engine::WorldOptions{.name = "a"});
    engine::World b(engine::WorldOptions{.name = "b"});
    int raisedInA = 0, raisedInB = 0;
    {
        // Makes the world current for this block, so the listener and the catalogue below belong
        // to it.
        engine::World::Scope in(a);
        testcatalogue::Install(a);
        DataModel::PrefabsLoaded->Add([&] { ++raisedInA; });
        testcatalogue::LoadAndSettle(a);
    }
    {
        engine::World::Scope in(b);
        testcatalogue::Install(b);
        DataModel::PrefabsLoaded->Add([&] { ++raisedInB; });
        // World a has finished loading by now, so a false flag and an empty instance show that b
        // shares neither with it.
        EXPECT_FALSE(*DataModel::isPrefabsLoaded);
        EXPECT_FALSE(DataModel::instance);
        testcatalogue::LoadAndSettle(b);
    }
    // Checked after both loads: a count of 2 would mean that b's event had reached a's listener.
    EXPECT_EQ(raisedInA, 1);
    EXPECT_EQ(raisedInB, 1);
}

// The loadout takes the front of each list, so reordering a list changes what a new player wears.
// The storage is added by hand because the test scene holds just a DataModel.
TEST_F(CatalogueTest, TheFirstLaunchLoadoutWearsTheFirstOfEveryList) {
    engine::Entity* e = world.CreateEntity("Storage");
    StorageController* storage = e->AddComponent<StorageController>();
    ASSERT_TRUE(storage->GiveFirstLaunchLoadout("gun_pistol"));
    EXPECT_EQ(storage->SelectedGun(), "gun_pistol");
    EXPECT_EQ(storage->SelectedHat(), "hat_1");
    EXPECT_EQ(storage->SelectedShoes(), "shoes_1");
    EXPECT_EQ(storage->SelectedEyes(), "eyes_1");
    EXPECT_EQ(storage->SelectedSmile(), "smile_1");
    EXPECT_EQ(storage->SelectedSkin(), "skin_a");
    EXPECT_FALSE(storage->IsFirstLaunch());
    // A second start keeps what the player chose since.
    storage->SetSelectedHat("hat_3");
    // A different gun id is passed on purpose: had the call written anything, the selected gun
    // would no longer be gun_pistol.
    EXPECT_FALSE(storage->GiveFirstLaunchLoadout("gun_other"));
    EXPECT_EQ(storage->SelectedHat(), "hat_3");
    EXPECT_EQ(storage->SelectedGun(), "gun_pistol");
}

}  // namespace
