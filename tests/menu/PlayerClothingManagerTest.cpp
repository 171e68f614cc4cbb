// The clothing of a character model beyond what a match sends: the bitten face, the model's own
// face and shoes giving way to worn ones, the stored face on a skin that shows one, and the
// display gun of the shop's preview.
#include <gtest/gtest.h>

#include "ShopRig.h"
#include "core/DataModel.h"
#include "core/ShopItem.h"
#include "core/StorageController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "menu/PlayerClothingManager.h"
#include "menu/PlayerShopPreview.h"
#include "weapons/BaseWeaponScript.h"

using namespace game;

namespace {

// Dresses the shop's preview character directly through its PlayerClothingManager and checks which
// pieces are worn and which are visible. SetUp launches the shop first, so the preview already
// wears the stored loadout when a test begins, and a test that needs a known look applies its own
// skin before anything else. Worn pieces are read from the manager's references, while the model's
// built-in parts are looked up by path. The two can differ, since a piece may be worn yet hidden
// behind a bitten one.
class PlayerClothingManagerTest : public economytest::ShopTest {
protected:
    void SetUp() override {
        LaunchShop();
        clothes = &PreviewClothes();
    }
    // Gives null for a path the model does not have, so callers must check before use.
    engine::Entity* Part(const std::string& path) {
        engine::Transform* t = Preview().GetTransform().Find(path);
        return t ? &t->GetEntity() : nullptr;
    }
    // An empty reference counts as not shown. The whole hierarchy matters here, unlike in
    // OwnShown, which looks at the part's own switch alone.
    bool Shown(const engine::Ref<engine::Entity>& piece) { return piece && piece->ActiveInHierarchy(); }
    // A missing part also reads as false, so EXPECT_FALSE on this cannot tell a hidden part from
    // an absent one.
    bool OwnShown(const std::string& path) {
        engine::Entity* e = Part(path);
        return e && e->ActiveSelf();
    }
    PlayerClothingManager* clothes = nullptr;
};

TEST_F(PlayerClothingManagerTest, TheBittenFaceTakesThePlaceOfTheEyesAndSmileUntilUndone) {
    clothes->ApplySkin(std::string_view("skin_classic"));
    clothes->WearEyes(std::string_view("eyes_star"));
    clothes->WearSmile(std::string_view("smile_grin"));
    clothes->ApplyBittedSmileAndEyes();
    ASSERT_TRUE(clothes->BittedEyes);
    ASSERT_TRUE(clothes->BittedSmile);
    // The bitten pieces hang on the same pivots as the normal ones, which is why the normal ones
    // must be hidden.
    EXPECT_EQ(clothes->BittedEyes->GetTransform().Parent(), clothes->eyesPivot.Get());
    EXPECT_EQ(clothes->BittedSmile->GetTransform().Parent(), clothes->smilePivot.Get());
    EXPECT_TRUE(Shown(clothes->BittedEyes));
    EXPECT_FALSE(Shown(clothes->Eyes));
    EXPECT_FALSE(Shown(clothes->Smile));
    // Eyes chosen while bitten wait behind the bitten ones.
    clothes->WearEyes(std::string_view("eyes_heart"));
    EXPECT_FALSE(Shown(clothes->Eyes));
    clothes->UndoBittedSmileAndEyes();
    EXPECT_FALSE(clothes->BittedEyes);
    EXPECT_FALSE(clothes->BittedSmile);
    EXPECT_TRUE(Shown(clothes->Eyes));
    EXPECT_TRUE(Shown(clothes->Smile));
    // The eyes chosen while bitten are the ones that come back, not the star eyes worn before.
    EXPECT_EQ(ShopIdOf(clothes->Eyes.Get()), "eyes_heart");
    // One step passes before the children are counted. Two may remain, the model's own eyes and
    // the heart eyes; a leftover star or bitten piece would make three.
    install.Step();
    EXPECT_EQ(clothes->eyesPivot->Children().size(), 2u) << "own eyes and the worn ones";
}

TEST_F(PlayerClothingManagerTest, ASkinWithoutAFaceGetsNoBittenFace) {
    // The ninja wears eyes but no smile; the robot neither.
    clothes->ApplySkin(std::string_view("skin_ninja"));
    clothes->ApplyBittedSmileAndEyes();
    EXPECT_TRUE(clothes->BittedEyes);
    EXPECT_FALSE(clothes->BittedSmile);
    // Undone before the skin changes, so that the empty references checked for the robot are not
    // mixed up with the ninja's bitten eyes.
    clothes->UndoBittedSmileAndEyes();
    clothes->ApplySkin(std::string_view("skin_robot"));
    clothes->ApplyBittedSmileAndEyes();
    EXPECT_FALSE(clothes->BittedEyes);
    EXPECT_FALSE(clothes->BittedSmile);
}

TEST_F(PlayerClothingManagerTest, TheModelsOwnFaceAndShoesGiveWayToWornOnes) {
    // The shop dressed the preview in the first-launch loadout: nothing of the model's own shows.
    EXPECT_FALSE(OwnShown("Model/Body/EyesPivot/BaseEyes"));
    EXPECT_FALSE(OwnShown("Model/Body/SmilePivot/BaseSmile"));
    EXPECT_FALSE(OwnShown("Model/Legs/LegL/ShoesPivotL/BaseShoe"));
    EXPECT_FALSE(OwnShown("Model/Legs/LegR/ShoesPivotR/BaseShoe"));
    // A skin that cannot wear eyes drops them; the next one that can wears the stored ones again,
    // and the model's own eyes show only while none are worn.
    clothes->ApplySkin(std::string_view("skin_robot"));
    // The robot skin refuses the eyes, so the reference stays empty and the model's own eyes come
    // into view.
    clothes->WearEyes(std::string_view("eyes_star"));
    EXPECT_FALSE(clothes->Eyes);
    EXPECT_TRUE(OwnShown("Model/Body/EyesPivot/BaseEyes"));
    clothes->ApplySkin(std::string_view("skin_classic"));
    ASSERT_TRUE(clothes->Eyes);
    // Compared with the stored selection rather than eyes_star: the refused request is not
    // remembered.
    EXPECT_EQ(ShopIdOf(clothes->Eyes.Get()), StorageController::instance->SelectedEyes());
    EXPECT_FALSE(OwnShown("Model/Body/EyesPivot/BaseEyes"));
}

TEST_F(PlayerClothingManagerTest, EveryWearableHasAModelThatShowsOnTheCharacter) {
    DataModel& dm = *DataModel::instance;
    clothes->ApplySkin(std::string_view("skin_classic"));
    // One row per kind of clothing: its catalogue list, the method that puts an item on and the
    // field that then holds it. Member pointers let a single loop run all four.
    struct Kind {
        const char* name;
        const DataModel::TemplateList* list;
        void (PlayerClothingManager::*wear)(std::string_view);
        engine::Ref<engine::Entity> PlayerClothingManager::*worn;
    };
    // Shoes are worn as a pair, but only the left one is followed here.
    for (Kind k : {Kind{"hats", &dm.Hats, &PlayerClothingManager::WearHat, &PlayerClothingManager::Hat},
                   Kind{"shoes", &dm.Shoes, &PlayerClothingManager::WearShoes, &PlayerClothingManager::ShoesLeft},
                   Kind{"eyes", &dm.Eyes, &PlayerClothingManager::WearEyes, &PlayerClothingManager::Eyes},
                   Kind{"smiles", &dm.Smiles, &PlayerClothingManager::WearSmile, &PlayerClothingManager::Smile}}) {
        for (const auto& ref : *k.list) {
            // The list holds template references, so the shop id the wear method expects is read
            // from the template itself.
            std::string id = ShopIdOf(install.World().Templates().Get(ref.Name()));
            (clothes->*k.wear)(id);
            engine::Entity* worn = (clothes->*k.worn).Get();
            // Stops at the first item without a model, since the checks below use the pointer.
            ASSERT_NE(worn, nullptr) << k.name << " " << id;
            EXPECT_TRUE(worn->ActiveInHierarchy()) << id;
            EXPECT_FALSE(worn->GetComponentsInChildren<engine::Renderer>().empty())
                << id << " has nothing to show";
        }
    }
}

TEST_F(PlayerClothingManagerTest, ThePreviewHoldsADisplayCopyOfTheGunThatNeverFires) {
    // Two guns in a row, so the second has to take the place of the first.
    Preview().WearWeapons("shotgun");
    Preview().WearWeapons("revolver");
    install.Step();
    engine::Entity* gun = clothes->currentWeapon.Get();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(ShopIdOf(gun), "revolver");
    EXPECT_EQ(gun->GetTransform().Parent(), clothes->gunPivot.Get());
    EXPECT_TRUE(gun->ActiveInHierarchy());
    BaseWeaponScript* script = gun->GetComponent<BaseWeaponScript>();
    ASSERT_NE(script, nullptr);
    // The gun keeps its weapon script, but switched off: it is there to be looked at.
    EXPECT_FALSE(script->IsEnabled());
    int copies = 0;
    // Adds one for each active child, so a gun that is still under the pivot but inactive does not
    // count as held.
    for (engine::Transform* child : clothes->gunPivot->Children())
        copies += child->GetEntity().ActiveSelf();
    EXPECT_EQ(copies, 1) << "one gun in the hand";
    // The animator takes the weapon's index as a float; the revolver's value shows that the pose
    // followed the second gun.
    EXPECT_FLOAT_EQ(Preview().animator->GetFloat("WeaponIndex"),
                    static_cast<float>(Preview().GunById("revolver")->weaponIndexForAnimator));
}

}  // namespace
