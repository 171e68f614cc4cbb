// The ghost a dead character leaves: it wears copies of the hat and shoes, is grey all over but
// for its crossed-out eyes, and rises.
#include <memory>
#include <utility>
#include <vector>

#include "CharacterFixture.h"
#include "character/PlayerGhost.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "menu/PlayerClothingManager.h"

using namespace chartest;
using engine::Vec3;

namespace {

// Builds ghosts and compares the materials of their renderers before and after they start. The
// first test assembles one by hand with a dressed character beside it, so clothes, scales and
// pivots can be checked exactly. The second takes the PlayerGhost template and sorts its renderers
// into eyes and the rest. In both, the grey material has to be set before the frame in which the
// ghost starts, because that is when it recolours itself.
class Ghost : public CharacterTest {
protected:
    engine::AssetRef<engine::Material> Paint(const char* name) {
        auto material = std::make_shared<engine::Material>();
        material->name = name;
        return engine::AssetRef<engine::Material>(material, name);
    }
    engine::Entity* Painted(const char* name, engine::Transform* parent) {
        engine::Entity* e = world.CreateEntity(name);
        if (parent) e->GetTransform().SetParent(parent, false);
        // Two material slots on each renderer, so greying only the first one would be noticed.
        e->AddComponent<engine::MeshRenderer>()->materials = {red, red};
        return e;
    }
    // The returned text belongs to the material and is valid only while that material lives; the
    // fixture holds red and grey for the whole test.
    static const char* MaterialOf(engine::Entity* e, int i = 0) {
        return e->GetComponent<engine::MeshRenderer>()->materials[i]->name.c_str();
    }
    engine::AssetRef<engine::Material> red = Paint("Red");
    engine::AssetRef<engine::Material> grey = Paint("Grey");
};

TEST_F(Ghost, WearsTheHatAndShoesIsGreyButItsEyesAndRises) {
    engine::Entity* dressed = world.CreateEntity("Dressed");
    auto* clothing = dressed->AddComponent<game::PlayerClothingManager>();
    clothing->Hat = Painted("Hat", &dressed->GetTransform());
    clothing->ShoesLeft = Painted("ShoeL", &dressed->GetTransform());
    clothing->ShoesRight = Painted("ShoeR", &dressed->GetTransform());
    // An odd scale on the worn hat shows that the copy takes scale 1 at the ghost's pivot and does
    // not inherit this one.
    clothing->Hat->GetTransform().SetLocalScale({3, 3, 3});

    engine::Entity* root = world.CreateEntity("Ghost");
    // The root stays inactive while it is put together, so the ghost cannot start before its
    // pivots, material and clothing are set.
    root->SetActive(false);
    root->GetTransform().SetPosition({0, 5, 0});
    auto* ghost = root->AddComponent<game::PlayerGhost>();
    engine::Entity* body = Painted("Body", &root->GetTransform());
    // The eyes hang below the body, so they stay red only if the name is respected inside a tree
    // that otherwise goes grey.
    engine::Entity* eyes = Painted(game::PlayerGhost::kKeptRendererName, &body->GetTransform());
    ghost->hatPivot = &world.CreateEntity("HatPivot")->GetTransform();
    ghost->leftShoesPivot = &world.CreateEntity("ShoesL")->GetTransform();
    ghost->rightShoesPivot = &world.CreateEntity("ShoesR")->GetTransform();
    for (auto* pivot : {ghost->hatPivot.Get(), ghost->leftShoesPivot.Get(), ghost->rightShoesPivot.Get()})
        pivot->SetParent(&body->GetTransform(), false);
    ghost->grayMat = grey;
    ghost->clothingManager = clothing;
    // Activation comes last, and the following frame lets the ghost start with all its fields
    // filled.
    root->SetActive(true);
    Step();

    EXPECT_STREQ(MaterialOf(body, 0), "Grey");
    // The second slot counts as well: each material of a renderer is replaced.
    EXPECT_STREQ(MaterialOf(body, 1), "Grey");
    EXPECT_STREQ(MaterialOf(eyes), "Red");
    ASSERT_EQ(ghost->hatPivot->ChildCount(), 1);
    engine::Entity& hat = ghost->hatPivot->GetChild(0)->GetEntity();
    EXPECT_EQ(hat.GetTransform().LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(hat.GetTransform().LocalPosition(), Vec3());
    EXPECT_STREQ(MaterialOf(&hat), "Grey") << "the copied clothes turn grey too";
    // Recolouring must touch the copies only, not the hat still worn by the character.
    EXPECT_STREQ(MaterialOf(clothing->Hat.Get()), "Red") << "the character keeps its own";
    ASSERT_EQ(ghost->rightShoesPivot->ChildCount(), 1);
    // The right shoe is mirrored in x on the ghost too, while the left one below keeps a plain
    // scale.
    EXPECT_EQ(ghost->rightShoesPivot->GetChild(0)->LocalScale(), Vec3(-1, 1, 1));
    ASSERT_EQ(ghost->leftShoesPivot->ChildCount(), 1);
    EXPECT_EQ(ghost->leftShoesPivot->GetChild(0)->LocalScale(), Vec3(1, 1, 1));

    float y = root->GetTransform().Position().y;
    Step(30);
    // Thirty frames are half a second, so a rise of 0.99 units a second gives 0.495. The start
    // height is read after the first frame, which keeps the movement of that frame out of the sum.
    EXPECT_NEAR(root->GetTransform().Position().y - y, 0.99f * 0.5f, 1e-3f);
}

TEST_F(Ghost, TheShippedGhostKeepsTheColoursOfEveryStrokeOfItsEyesAndGreysTheRest) {
    // Created now, started before its first frame: there is time to look at it first.
    engine::Entity* root = world.InstantiateTemplate("PlayerGhost", {});
    ASSERT_NE(root, nullptr);
    auto* ghost = root->GetComponent<game::PlayerGhost>();
    ASSERT_NE(ghost, nullptr);
    // Replaces the template's own grey with the fixture's, so the pointer comparison below can
    // tell greyed from kept.
    ghost->grayMat = grey;
    // What each renderer shows before the ghost starts, to tell kept from greyed.
    std::vector<std::pair<engine::Renderer*, bool>> renderers;
    for (engine::Renderer* r : root->GetComponentsInChildren<engine::Renderer>(true)) {
        bool eyes = false;
        // Walks from the renderer up to the root, because a stroke may sit below the entity with
        // the kept name and not bear that name itself.
        for (engine::Transform* t = &r->GetTransform(); t; t = t->Parent())
            eyes = eyes || t->GetEntity().name == game::PlayerGhost::kKeptRendererName;
        renderers.emplace_back(r, eyes);
    }
    int strokes = 0;
    // Adds a bool, so each eye renderer counts as 1.
    for (auto& [r, eyes] : renderers) strokes += eyes;
    // These two checks keep the loop below from passing emptily: there must be several strokes to
    // keep and at least one other renderer to turn grey.
    ASSERT_GE(strokes, 2) << "the template draws its eyes";
    ASSERT_GT(renderers.size(), static_cast<size_t>(strokes)) << "and a body";
    Step();
    for (auto& [r, eyes] : renderers) {
        // A renderer without materials would skip the inner loop and pass unseen, so it fails
        // here.
        ASSERT_FALSE(r->materials.empty()) << r->GetEntity().name;
        for (auto& m : r->materials) {
            if (eyes)
                EXPECT_NE(m.Get(), grey.Get()) << r->GetEntity().name << " of the eyes went grey";
            else
                EXPECT_EQ(m.Get(), grey.Get()) << r->GetEntity().name << " kept its colour";
        }
    }
}

}  // namespace
