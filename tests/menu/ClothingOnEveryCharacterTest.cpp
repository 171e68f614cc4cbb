// Every character of a match wears the clothes its player chose, on the player's own client and
// on every other: skins of both pages and every mesh type, hats, shoes, eyes and smiles; and the
// clothes go with the body into closed vehicles and come out with it.
#include <gtest/gtest.h>

#include "MatchWorlds.h"
#include "character/CharacterMotor.h"
#include "character/IVehicle.h"
#include "core/DataModel.h"
#include "core/ShopItem.h"
#include "core/Skin.h"
#include "core/StorageKeys.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "menu/PlayerClothingManager.h"
#include "match/GameController.h"

using namespace game;
using match_test::MatchClient;
using match_test::MatchWorlds;

namespace {

// One test case. Only `skin` is fed to the game; `mesh` and `secondPage` are what the catalogue
// must say about that skin, and `name` becomes the test's suffix.
struct Outfit {
    const char* name;
    const char* skin;
    Skin::MeshType mesh;
    bool secondPage;
};

// These pieces stay the same in every case, so only the skin varies. The fixture stores the ids as
// the first player's choice and ExpectDressed looks for them on the character.
const char* const kHat = "hat_pirate";
const char* const kShoes = "shoes_boots";
const char* const kEyes = "eyes_star";
const char* const kSmile = "smile_grin";

// An empty reference gives "(none)", so a missing piece fails as a readable mismatch instead of a
// null dereference.
std::string IdOf(const engine::Ref<engine::Entity>& piece) {
    return piece ? ShopIdOf(piece.Get()) : std::string("(none)");
}

// Looks at the whole hierarchy, so a piece that is active itself but sits under an inactive parent
// counts as hidden.
bool Shown(const engine::Ref<engine::Entity>& piece) {
    return piece && piece->ActiveInHierarchy();
}

// What one client shows on one character, checked against the outfit its player chose.
// `ownFirstPerson`: the player's own character seen from inside its head, which shows neither
// its hat nor its face.
void ExpectDressed(CharacterMotor* character, const Outfit& outfit, const std::string& where,
                   bool ownFirstPerson = false) {
    // A failed ASSERT leaves only this function, not the calling test; it is used where the lines
    // below would otherwise dereference null.
    ASSERT_NE(character, nullptr) << where;
    PlayerClothingManager* clothes = character->playerClothingManager.Get();
    ASSERT_NE(clothes, nullptr) << where;
    const Skin* skin = clothes->currentSkin.Get();
    ASSERT_NE(skin, nullptr) << where;
    EXPECT_EQ(ShopIdOf(&skin->GetEntity()), outfit.skin) << where;
    EXPECT_EQ(skin->meshType, outfit.mesh) << where;
    ASSERT_TRUE(clothes->skinBody) << where;
    EXPECT_TRUE(clothes->skinBody->ActiveInHierarchy()) << where;
    // The model's own bodies: only the one of the skin's mesh type, if it uses one.
    int builtInShown = 0;
    for (const auto* body : {&clothes->ballBody, &clothes->cubeBody, &clothes->diskBody})
        builtInShown += Shown(*body);
    // At most one rather than exactly one, because a Mesh skin shows a body of its own and none of
    // these three.
    EXPECT_LE(builtInShown, 1) << where;
    if (outfit.mesh == Skin::MeshType::Cube) {
        EXPECT_EQ(clothes->skinBody.Get(), clothes->cubeBody.Get()) << where;
    }
    if (outfit.mesh == Skin::MeshType::Disk) {
        EXPECT_EQ(clothes->skinBody.Get(), clothes->diskBody.Get()) << where;
    }
    if (outfit.mesh == Skin::MeshType::Mesh) {
        // A model of its own, not the painted ball: the skin's paint on its skin-coloured
        // parts, its visor or rags in their own colours.
        EXPECT_EQ(builtInShown, 0) << where;
        int painted = 0, ownColours = 0;
        for (engine::Renderer* r :
             clothes->skinBody->GetComponentsInChildren<engine::Renderer>(true)) {
            // Compares texture identity, not content. A model with five renderers, two of them
            // carrying the skin's texture, gives painted = 2 and ownColours = 3 and passes; a
            // single painted body gives 1 and 0 and fails the second count.
            bool hasPaint = r->SharedMaterial()->texture.Get() == skin->texture.Get();
            painted += hasPaint;
            ownColours += !hasPaint;
        }
        EXPECT_GE(painted, 1) << where;
        EXPECT_GE(ownColours, 3) << where;
    }
    EXPECT_EQ(IdOf(clothes->ShoesLeft), kShoes) << where;
    EXPECT_EQ(IdOf(clothes->ShoesRight), kShoes) << where;
    EXPECT_TRUE(Shown(clothes->ShoesLeft) && Shown(clothes->ShoesRight)) << where;
    // The equality checks both directions: a hat the skin allows must show when seen from outside,
    // and must not show in first person or on a skin that cannot wear one. Eyes and smile follow
    // the same pattern.
    EXPECT_EQ(Shown(clothes->Hat), skin->canWearHat && !ownFirstPerson) << where;
    // The id is checked in first person as well, since there the hat must still be the chosen one
    // although it is hidden.
    if (skin->canWearHat) {
        EXPECT_EQ(IdOf(clothes->Hat), kHat) << where;
    }
    EXPECT_EQ(Shown(clothes->Eyes), skin->canWearEyes && !ownFirstPerson) << where;
    if (skin->canWearEyes) {
        EXPECT_EQ(IdOf(clothes->Eyes), kEyes) << where;
    }
    EXPECT_EQ(Shown(clothes->Smile), skin->canWearSmile && !ownFirstPerson) << where;
    if (skin->canWearSmile) {
        EXPECT_EQ(IdOf(clothes->Smile), kSmile) << where;
    }
}

// Puts two clients in one PvP room, `a` dressed in the case's outfit and `b` in defaults, and
// waits until each has a copy of the other's character. Both pointers refer to clients owned by
// `worlds`.
class ClothingOnEveryCharacter : public ::testing::TestWithParam<Outfit> {
protected:
    void SetUp() override {
        // Must be set before the first Add, which calls it. Registering TestMenu again replaces
        // the scene Add has just registered, and it keeps a TestSession because Add needs one
        // after the load.
        worlds.beforeMenu = [](MatchClient& c) {
            // The catalogue that ships with the game.
            c.World().Scenes().AddScene("TestMenu", R"({"objects": [{"template": "DataModel"},
                {"name": "Session", "components": [{"type": "TestSession"}]}]})");
            // Only the first player dresses up; the second wears the shop's first items.
            if (c.World().Options().name == "client1") {
                engine::KeyValueStore& store = c.World().Store();
                store.SetString(StorageKeys::SelectedSkin, GetParam().skin);
                store.SetString(StorageKeys::SelectedHat, kHat);
                store.SetString(StorageKeys::SelectedShoes, kShoes);
                store.SetString(StorageKeys::SelectedEyes, kEyes);
                store.SetString(StorageKeys::SelectedSmile, kSmile);
            }
        };
        // The order matters: the first Add yields "client1", the name the hook above tests for,
        // and that client must also enter first to create the room.
        a = &worlds.Add();
        b = &worlds.Add();
        ASSERT_TRUE(worlds.Enter(*a));
        ASSERT_TRUE(worlds.Enter(*b));
        ASSERT_TRUE(worlds.StepUntil([&] { return b->CopyOf(*a) && a->CopyOf(*b); }));
        // A copy that exists need not be dressed yet; 0.5 s at 60 steps a second gives the clients
        // 30 more frames.
        worlds.StepFor(0.5);
    }
    MatchWorlds worlds{GameMode::PvP};
    MatchClient* a = nullptr;
    MatchClient* b = nullptr;
};

TEST_P(ClothingOnEveryCharacter, TheOwnerAndTheOtherClientShowTheSameOutfit) {
    const Outfit& outfit = GetParam();
    worlds.In(*a, [&] {
        const Skin* skin = DataModel::instance->GetSkinById(outfit.skin);
        // Comparing the id, not just looking for null, also catches a lookup that answers with
        // some other skin.
        ASSERT_EQ(ShopIdOf(&skin->GetEntity()), outfit.skin) << "not in the catalogue";
        // The index runs on from the first page into the second: with 20 skins in Skins, index 19
        // is on the first page and 20 on the second.
        bool onSecondPage = DataModel::instance->SkinIndex(outfit.skin) >=
                            DataModel::instance->Skins.size();
        EXPECT_EQ(onSecondPage, outfit.secondPage);
        bool firstPerson = a->Match()->cameraMode == CameraMode::FPS;
        ExpectDressed(a->Ours(), outfit, "own character", firstPerson);
    });
    // The copy is seen from outside, so its hat and face are expected whatever camera the owner
    // uses.
    worlds.In(*b, [&] { ExpectDressed(b->CopyOf(*a), outfit, "the other client's copy"); });
}

// Two pages times four mesh types make the first eight cases; the last two add one more Mesh skin
// for each page.
INSTANTIATE_TEST_SUITE_P(
    Skins, ClothingOnEveryCharacter,
    ::testing::Values(Outfit{"BallFirstPage", "skin_classic", Skin::MeshType::Ball, false},
                      Outfit{"CubeFirstPage", "skin_crate", Skin::MeshType::Cube, false},
                      Outfit{"DiskFirstPage", "skin_cookie", Skin::MeshType::Disk, false},
                      Outfit{"MeshFirstPage", "skin_zombie", Skin::MeshType::Mesh, false},
                      Outfit{"BallSecondPage", "skin_tiger", Skin::MeshType::Ball, true},
                      Outfit{"CubeSecondPage", "skin_gold_bar", Skin::MeshType::Cube, true},
                      Outfit{"DiskSecondPage", "skin_planet", Skin::MeshType::Disk, true},
                      Outfit{"MeshSecondPage", "skin_knight", Skin::MeshType::Mesh, true},
                      Outfit{"AstronautFirstPage", "skin_astronaut", Skin::MeshType::Mesh, false},
                      Outfit{"SoldierSecondPage", "skin_soldier", Skin::MeshType::Mesh, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A vehicle as the character sits in it; only its kind matters to the clothes.
class ParkedVehicle : public IVehicle {
public:
    // Keeps a reference to the transform, which must outlive the vehicle; the test passes the
    // character's own.
    explicit ParkedVehicle(VehicleType kind, engine::Transform& at) : kind_(kind), at_(at) {}
    VehicleType Kind() const override { return kind_; }
    bool AreFreeForSitting() override { return true; }
    void OnPlayerSitMe(CharacterMotor&) override {}
    void OnPlayerLeaveMe(CharacterMotor&) override {}
    CharacterMotor* Driver() const override { return nullptr; }
    void SetDriver(CharacterMotor*) override {}
    engine::Transform* DriverSeat() const override { return nullptr; }
    engine::Transform* HudPivot() const override { return nullptr; }
    engine::NetworkView* VehicleView() const override { return nullptr; }
    engine::Transform& VehicleTransform() const override { return at_; }

private:
    VehicleType kind_;
    engine::Transform& at_;
};

// A separate type lets this suite have its own instantiation; tests added to the base fixture
// would run for all ten outfits.
class ClothingInVehicles : public ClothingOnEveryCharacter {};

TEST_P(ClothingInVehicles, RidersOfClosedVehiclesAreHiddenAndBikersAndHorsemenAreNot) {
    worlds.In(*b, [&] {
        // The other client's copy is used because the owner's view may be first person, where hat
        // and face are hidden even outside a vehicle.
        CharacterMotor* copy = b->CopyOf(*a);
        ASSERT_NE(copy, nullptr);
        PlayerClothingManager* clothes = copy->playerClothingManager.Get();
        auto visible = [&] {
            return Shown(clothes->Hat) && Shown(clothes->ShoesLeft) && Shown(clothes->ShoesRight) &&
                   Shown(clothes->Eyes) && Shown(clothes->Smile) && Shown(clothes->skinBody) &&
                   clothes->armsContainer->ActiveSelf() && clothes->jetpack->ActiveSelf();
        };
        // Not the negation of `visible`: if a car hid everything but the hat, both would be false,
        // and only the check on `hidden` would fail.
        auto hidden = [&] {
            return !Shown(clothes->Hat) && !Shown(clothes->ShoesLeft) && !Shown(clothes->ShoesRight) &&
                   !Shown(clothes->Eyes) && !Shown(clothes->Smile) && !Shown(clothes->skinBody) &&
                   !clothes->armsContainer->ActiveSelf() && !clothes->jetpack->ActiveSelf();
        };
        ASSERT_TRUE(visible());
        struct Case {
            VehicleType kind;
            bool inSight;
        };
        // One character goes through all the cases in turn, so each exit must restore everything
        // before the next vehicle is tried.
        for (Case c : {Case{VehicleType::Car, false}, Case{VehicleType::Heli, false},
                       Case{VehicleType::Plane, false}, Case{VehicleType::Moto, true},
                       Case{VehicleType::Horse, true}}) {
            ParkedVehicle vehicle(c.kind, copy->GetTransform());
            // Raises the event directly, without the character really taking a seat, so what is
            // tested is how its listeners respond.
            copy->PlayerSitCar.Invoke(&vehicle);
            EXPECT_EQ(visible(), c.inSight) << engine::EnumName(c.kind);
            EXPECT_EQ(hidden(), !c.inSight) << engine::EnumName(c.kind);
            copy->PlayerLeaveCar.Invoke(&vehicle);
            EXPECT_TRUE(visible()) << "out of the " << engine::EnumName(c.kind);
        }
    });
}

// The skin must allow a hat, eyes and a smile, since `visible` requires all three before the first
// vehicle is tried.
INSTANTIATE_TEST_SUITE_P(
    Classic, ClothingInVehicles,
    ::testing::Values(Outfit{"Classic", "skin_classic", Skin::MeshType::Ball, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
