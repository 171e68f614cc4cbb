// The clothing of the game's character model: the body each skin's mesh type chooses and the
// skin's texture on it, the face and hat rules of a skin, and the clothes hidden at death.
#include <string>

#include "AnimatedCharacterFixture.h"
#include "core/DataModel.h"
#include "core/Skin.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "menu/PlayerClothingManager.h"

using namespace chartest;

namespace {

// Dresses one spawned character through its PlayerClothingManager and reads the result back from
// the entity tree. SetUp instantiates the DataModel before the character, and the tests pick skins
// from that catalogue by index or id. Each test then calls ApplySkin, WearHat, WearShoes, ShowHat
// or the crash and respawn handlers, and looks parts up by their path below the motor. Visibility
// of model parts is judged through the whole hierarchy, while a worn hat is judged by its own
// active flag.
class ClothingTest : public AnimatedCharacterTest {
protected:
    void SetUp() override {
        AnimatedCharacterTest::SetUp();
        engine::World::Scope scope(world);
        ASSERT_NE(world.InstantiateTemplate("DataModel"), nullptr);
        catalogue = game::DataModel::instance;
        ASSERT_NE(catalogue, nullptr);
        motor = SpawnAnimated();
        ASSERT_NE(motor, nullptr);
        clothing = motor->GetEntity().GetComponentInChildren<game::PlayerClothingManager>(true);
        ASSERT_NE(clothing, nullptr);
        // One frame runs before the test body, so components have started when the first skin is
        // applied.
        Step();
    }
    // Paths are relative to the motor's transform. A path that leads nowhere gives null, which
    // Shown reports as not shown.
    engine::Entity* Part(const std::string& path) {
        engine::Transform* t = motor->GetTransform().Find(path);
        return t ? &t->GetEntity() : nullptr;
    }
    bool Shown(const std::string& path) {
        engine::Entity* e = Part(path);
        return e && e->ActiveInHierarchy();
    }
    // The skin's texture is on every renderer of the model's own body shown.
    bool Painted(engine::Entity& body, const game::Skin& skin) {
        auto renderers = body.GetComponentsInChildren<engine::MeshRenderer>(true);
        // A body without renderers must fail here, or the loop below would pass it with nothing
        // checked.
        if (renderers.empty()) return false;
        for (auto* r : renderers)
            if (!HasPaint(*r, skin)) return false;
        return true;
    }
    // A body the skin brings: the paint on its shell, its trims in their own colours.
    bool PaintedShellOnly(engine::Entity& body, const game::Skin& skin) {
        // Both kinds are counted because the loop alone would also accept a body made only of
        // trims, or one with several shells.
        int shells = 0, trims = 0;
        for (auto* r : body.GetComponentsInChildren<engine::MeshRenderer>(true)) {
            bool shell = r->GetEntity().name == "Shell";
            // Paint and shell must agree both ways: an unpainted shell fails, and so does a trim
            // that carries the skin's texture.
            if (HasPaint(*r, skin) != shell) return false;
            (shell ? shells : trims)++;
        }
        return shells == 1 && trims > 0;
    }
    // Compares the identity of the texture object, not its pixels, so an equal copy of the texture
    // would not count as paint.
    static bool HasPaint(engine::MeshRenderer& r, const game::Skin& skin) {
        return r.GetMaterial()->texture.Get() == skin.texture.Get();
    }

    game::DataModel* catalogue = nullptr;
    game::CharacterMotor* motor = nullptr;
    game::PlayerClothingManager* clothing = nullptr;
};

// Walks through skins in an order that mixes the model's own bodies with brought ones, so each
// change must also clear away what the previous skin showed. For example, skin_dice must bring
// back CubeBody after the astronaut's own body.
TEST_F(ClothingTest, ApplySkinShowsTheBodyOfTheSkinsMeshType) {
    struct Case {
        const char* id;
        const char* builtIn;  // the model's body shown, or none for a body the skin brings
    };
    const char* bodies[] = {"Model/Body/BallBody", "Model/Body/CubeBody", "Model/Body/DiskBody"};
    // A mesh skin whose object has no model of its own (none ships so) keeps a visible body.
    {
        engine::World::Scope scope(world);
        world.Templates().AddFromJson("Skin_Bare", R"({"components": [
            {"type": "Skin", "texture": "SkinTexture_skin_astronaut", "meshType": "Mesh"},
            {"type": "ShopItem", "id": "skin_bare", "price": 10, "openingLevel": 1}]})");
        // The template has to be registered before its name joins the catalogue, since the loop
        // below finds skin_bare through SkinIndex and GetSkinById like the others.
        catalogue->Skins2.emplace_back("Skin_Bare");
    }
    for (Case c : {Case{"skin_crate", "Model/Body/CubeBody"},
                   Case{"skin_cookie", "Model/Body/DiskBody"}, Case{"skin_classic", nullptr},
                   Case{"skin_bare", "Model/Body/BallBody"}, Case{"skin_astronaut", nullptr},
                   Case{"skin_dice", "Model/Body/CubeBody"}}) {
        clothing->ApplySkin(static_cast<int>(catalogue->SkinIndex(c.id)));
        Step();
        const game::Skin* skin = catalogue->GetSkinById(c.id);
        ASSERT_EQ(clothing->currentSkin.Get(), skin) << c.id;
        engine::Entity* body = clothing->skinBody.Get();
        ASSERT_NE(body, nullptr) << c.id;
        EXPECT_TRUE(body->ActiveInHierarchy()) << c.id;
        // At most one of the three may show. For skin_crate the expected values are false, true,
        // false; for skin_classic all are false. The null test comes first because comparing a
        // std::string with a null pointer is undefined.
        for (const char* path : bodies)
            EXPECT_EQ(Shown(path), c.builtIn && std::string(path) == c.builtIn)
                << c.id << " " << path;
        if (c.builtIn) {
            EXPECT_EQ(body, Part(c.builtIn)) << c.id;
        } else {
            // A brought body hangs directly under Model/Body beside the built-in ones, flattened
            // to 0.88 in depth.
            EXPECT_EQ(body->GetTransform().Parent(), motor->GetTransform().Find("Model/Body"));
            EXPECT_EQ(body->GetTransform().LocalScale(), (engine::Vec3{1, 1, 0.88f}));
        }
        // The mesh type alone does not decide the check: skin_bare is of type Mesh but falls back
        // to BallBody, which has no separate shell and must be painted all over.
        if (skin->meshType == game::Skin::MeshType::Mesh && !c.builtIn)
            EXPECT_TRUE(PaintedShellOnly(*body, *skin)) << c.id;
        else
            EXPECT_TRUE(Painted(*body, *skin)) << c.id;
        EXPECT_EQ(Shown("Model/Body/EyesPivot"), skin->canWearEyes) << c.id;
        EXPECT_EQ(Shown("Model/Body/SmilePivot"), skin->canWearSmile) << c.id;
    }
    // Only the last ball body copy is left under the body.
    clothing->ApplySkin(std::string_view("skin_classic"));
    // The second skin follows with no frame between, so the body of the first has to go even
    // though it was never stepped.
    clothing->ApplySkin(std::string_view("skin_tomato"));
    Step();
    int copies = 0;
    // The name is searched for a part rather than compared whole, so a copy with a longer name is
    // counted too. A total of 2 would mean the classic body stayed, 0 that the tomato got none.
    for (engine::Transform* child : motor->GetTransform().Find("Model/Body")->Children())
        copies += child->GetEntity().name.find("SkinBallBody") != std::string::npos;
    EXPECT_EQ(copies, 1);
}

// The hat object outlives a skin that forbids it: it is only switched off, so the player's choice
// is still there for the next skin.
TEST_F(ClothingTest, ASkinWithoutHatsHidesTheWornHatAndTheNextSkinShowsItAgain) {
    clothing->ApplySkin(std::string_view("skin_classic"));
    clothing->WearHat(0);
    engine::Entity* hat = clothing->Hat.Get();
    ASSERT_NE(hat, nullptr);
    // The pivot belongs to the model and not to a skin's body, so swapping bodies leaves the hat's
    // parent alone.
    EXPECT_EQ(hat->GetTransform().Parent(), motor->GetTransform().Find("Model/Body/HatPivot"));
    clothing->ApplySkin(std::string_view("skin_cookie"));
    EXPECT_FALSE(hat->ActiveSelf());
    clothing->ApplySkin(std::string_view("skin_crate"));
    EXPECT_EQ(clothing->Hat.Get(), hat) << "the same hat, not a new one";
    EXPECT_TRUE(hat->ActiveSelf());
}

TEST_F(ClothingTest, ShoesGoOnBothFeetTheRightOneMirrored) {
    clothing->WearShoes(0);
    ASSERT_NE(clothing->ShoesLeft.Get(), nullptr);
    ASSERT_NE(clothing->ShoesRight.Get(), nullptr);
    EXPECT_EQ(clothing->ShoesLeft->GetTransform().Parent(),
              motor->GetTransform().Find("Model/Legs/LegL/ShoesPivotL"));
    EXPECT_EQ(clothing->ShoesRight->GetTransform().Parent(),
              motor->GetTransform().Find("Model/Legs/LegR/ShoesPivotR"));
    // A scale of -1 in x turns the same shoe model into its mirror image for the other foot.
    EXPECT_EQ(clothing->ShoesRight->GetTransform().LocalScale().x, -1);
}

// The handlers are checked straight after each call without a frame between, so they must switch
// the parts at once.
TEST_F(ClothingTest, DeathHidesTheCharacterAndRespawnShowsItAgain) {
    clothing->ApplySkin(std::string_view("skin_crate"));
    clothing->WearHat(0);
    // CubeBody stands in this list because skin_crate was applied above; with another skin the
    // body path would have to change too.
    const char* parts[] = {"Model/Body/CubeBody", "Model/Arms",           "Model/Legs",
                           "Model/Body/JetPack",  "Model/Body/EyesPivot", "Model/Body/SmilePivot"};
    clothing->OnPlayerCrashed();
    for (const char* p : parts) EXPECT_FALSE(Shown(p)) << p;
    EXPECT_FALSE(clothing->Hat->ActiveSelf());
    // The argument tells whether the hat may come back: false leaves it hidden while body, limbs
    // and face return.
    clothing->OnPlayerRespawned(false);
    for (const char* p : parts) EXPECT_TRUE(Shown(p)) << p;
    EXPECT_FALSE(clothing->Hat->ActiveSelf()) << "first person keeps its own hat hidden";
    // Guards against a respawn that simply activates everything under the body, which would show
    // the ball inside the cube.
    EXPECT_FALSE(Shown("Model/Body/BallBody")) << "the other bodies stay hidden";
    clothing->OnPlayerCrashed();
    clothing->OnPlayerRespawned(true);
    EXPECT_TRUE(clothing->Hat->ActiveSelf());
}

TEST_F(ClothingTest, TheFirstPersonViewHidesTheFaceAndHatButNeverShowsWhatTheSkinForbids) {
    clothing->ApplySkin(std::string_view("skin_classic"));
    clothing->WearHat(0);
    // ShowHat covers the face as well as the hat, so eyes and smile are expected to vanish with
    // it.
    clothing->ShowHat(false);
    EXPECT_FALSE(Shown("Model/Body/EyesPivot"));
    EXPECT_FALSE(Shown("Model/Body/SmilePivot"));
    EXPECT_FALSE(clothing->Hat->ActiveSelf());
    clothing->ShowHat(true);
    EXPECT_TRUE(Shown("Model/Body/EyesPivot"));
    EXPECT_TRUE(clothing->Hat->ActiveSelf());
    // The cookie skin wears no hat, and the robot no eyes.
    clothing->ApplySkin(std::string_view("skin_cookie"));
    // Asking for the hat does not override the skin: the hat object still exists from WearHat but
    // has to stay inactive.
    clothing->ShowHat(true);
    EXPECT_FALSE(clothing->Hat->ActiveSelf());
    clothing->ApplySkin(std::string_view("skin_robot"));
    clothing->ShowHat(true);
    EXPECT_FALSE(Shown("Model/Body/EyesPivot"));
}

}  // namespace
