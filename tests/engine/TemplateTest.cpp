/*
 * Tests how JSON templates become prototypes and how prototypes and live objects are copied into a
 * world. The fixture registers a crate with a lid and a handle; the tests instantiate it and
 * compare fields, references and poses with the JSON. Probe components write their callbacks to a
 * shared journal, which shows when creation callbacks ran and for which objects. Further tests
 * cover refused content, templates nested in templates and templates read from content files.
 */
#include <gtest/gtest.h>

#include "Probes.h"
#include "engine/scene/TemplateLibrary.h"

using namespace engine;
using probes::CountOf;
using probes::Journal;
using probes::Probe;

namespace {
// The target, anchor and partner paths start at the object that holds the component. The type of
// the field decides what a path yields: "Lid" gives an entity for target and a Probe for partner,
// while "Lid/Handle" gives a transform for anchor.
constexpr const char* kCrate = R"({
  "name": "Crate", "tag": "Prop", "layer": "Water",
  "components": [{"type": "Probe", "label": "crate", "number": 7, "speed": 2.5, "flag": true,
                  "offset": [1, 2, 3], "tint": "#FF8000", "list": [1, 2, 3,],
                  "target": "Lid", "anchor": "Lid/Handle", "partner": "Lid", "spawn": "TestCube"}],
  "children": [
    {"name": "Lid", "position": [0, 1, 0], "rotation": [0, 90, 0],
     "components": [{"type": "Probe", "label": "lid", "partner": ""}],
     "children": [{"name": "Handle", "active": false}]}
  ]
})";

class Templates : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal outlives a single test, so it is emptied first. Doing so before the template
        // is added means that a callback fired while building the prototype would still be
        // counted.
        Journal().clear();
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // the crate being registered.
        ASSERT_TRUE(world.Templates().AddFromJson("Crate", kCrate));
    }
    World world;
};
}  // namespace

TEST_F(Templates, InstantiationCopiesEveryFieldAndRemapsReferencesIntoTheCopy) {
    Entity* copy = world.InstantiateTemplate("Crate", {.position = Vec3{5, 0, 0}});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Crate(Clone)");
    EXPECT_EQ(copy->tag, "Prop");
    // The JSON gives the layer by its name, "Water", and the entity holds its number, 4.
    EXPECT_EQ(copy->Layer(), 4);
    auto* p = copy->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->label, "crate");
    EXPECT_EQ(p->number, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->offset, (Vec3{1, 2, 3}));
    // FF is 255, 80 is 128 and 00 is 0; the text gives no alpha, which then reads as 255.
    EXPECT_EQ(Color32(p->tint), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(p->list, (std::vector<int>{1, 2, 3}));
    Transform* lid = copy->GetTransform().Find("Lid");
    ASSERT_NE(lid, nullptr);
    // The references must lead to the lid and handle of this copy. If they were copied as they
    // stand, they would still point into the prototype.
    EXPECT_EQ(p->target.Get(), &lid->GetEntity());
    EXPECT_EQ(p->anchor.Get(), lid->Find("Handle"));
    EXPECT_EQ(p->partner.Get(), lid->GetEntity().GetComponent<Probe>());
    EXPECT_EQ(lid->GetEntity().GetComponent<Probe>()->partner.Get(), p);
    EXPECT_FALSE(lid->Find("Handle")->GetEntity().ActiveSelf());
    // The root stands at (5, 0, 0) and the lid at (0, 1, 0) within it, which gives (5, 1, 0). The
    // lid's own rotation does not move it.
    EXPECT_NEAR(lid->Position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(lid->Position().y, 1.0f, 1e-5f);
    // Unlike the paths above, spawn names another template and yields its prototype, not a copy
    // placed in the world.
    EXPECT_EQ(p->spawn.Name(), "TestCube");
    ASSERT_NE(p->spawn.Get(), nullptr);
    EXPECT_TRUE(p->spawn.Get()->IsPrototype());
    // Prototypes are never live.
    EXPECT_EQ(CountOf("create:crate"), 1);
}

TEST_F(Templates, CopiesOfALiveObjectAreIndependent) {
    Entity* first = world.InstantiateTemplate("Crate");
    first->GetComponent<Probe>()->number = 42;
    Entity* second = world.Instantiate(*first);
    // The suffix is added to the name of the copied object, which already ended in "(Clone)".
    EXPECT_EQ(second->name, "Crate(Clone)(Clone)");
    // The 42 was set on the live object after creation, so the copy takes current values, not the
    // 7 of the template.
    EXPECT_EQ(second->GetComponent<Probe>()->number, 42);
    second->GetComponent<Probe>()->number = 1;
    EXPECT_EQ(first->GetComponent<Probe>()->number, 42);
    EXPECT_NE(second->GetComponent<Probe>()->target.Get(),
              first->GetComponent<Probe>()->target.Get());
    // Copying a single component returns the matching component of the copy.
    Probe* clone = world.Instantiate(*first->GetComponent<Probe>());
    // Copying a component brings its whole entity along, so the clone must sit on an entity other
    // than the first one.
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(&clone->GetEntity(), first);
}

TEST_F(Templates, ViewDataSetBeforeCreationCallbacks) {
    int seenNumber = -1;
    InstantiateParams params;
    // The hook runs when the root already has its components but no creation callback has fired.
    // Data set here, such as the 99 that replaces the template's 7, is therefore in place when
    // OnCreate runs.
    params.beforeCreate = [&](Entity& root) {
        EXPECT_EQ(CountOf("create:crate"), 0);
        root.GetComponent<Probe>()->number = 99;
    };
    Entity* e = world.InstantiateTemplate("Crate", params);
    seenNumber = e->GetComponent<Probe>()->number;
    EXPECT_EQ(seenNumber, 99);
    EXPECT_EQ(CountOf("create:crate"), 1);
}

TEST_F(Templates, UnderAParentTheLocalPoseIsKept) {
    Entity* holder = world.CreateEntity("Holder");
    holder->GetTransform().SetPosition({0, 10, 0});
    // No position is passed, so the crate keeps its local origin under the holder and ends up at y
    // = 10. Keeping the world pose instead would leave it at 0.
    Entity* e = world.InstantiateTemplate("Crate", {.parent = &holder->GetTransform()});
    EXPECT_EQ(e->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_NEAR(e->GetTransform().Position().y, 10.0f, 1e-5f);
}

TEST_F(Templates, RefusedContentNamesFileObjectAndField) {
    // Pairs a faulty template with a fragment its log line must contain. The cases are registered
    // under the name "Broken", which the line must mention too.
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"name": "Bad", "components": [{"type": "NoSuchComponent"}]})",
         "unknown component \"NoSuchComponent\""},
        {R"({"name": "Bad", "components": [{"type": "Probe", "nope": 1}]})",
         "unknown field \"nope\""},
        {R"({"name": "Bad", "children": [{"name": "Kid", "components": [{"type": "Probe", "number": "seven"}]}]})",
         "object 'Bad/Kid': component Probe: field \"number\": expected an integer"},
        {R"({"name": "Bad", "components": [{"type": "Probe", "offset": [1, 2]}]})",
         "expected a list of 3 numbers"},
        {R"({"name": "Bad", "layer": "NoSuchLayer"})", "unknown layer"},
        {R"({"name": "Bad", )", "template Broken"},
    };
    for (const auto& c : cases) {
        // Cleared per case so that the last line read below cannot stem from an earlier case.
        world.Logs().Clear();
        EXPECT_FALSE(world.Templates().AddFromJson("Broken", c.json));
        ASSERT_FALSE(world.Logs().Lines().empty()) << c.json;
        const std::string& line = world.Logs().Lines().back().text;
        EXPECT_NE(line.find(c.expected), std::string::npos) << line;
        EXPECT_NE(line.find("template Broken"), std::string::npos) << line;
    }
    // Some cases fail with a Probe already named, and the crate prototype holds two, yet a search
    // of the world must find none.
    EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 0u);
}

TEST_F(Templates, MissingTemplatesAndUnsafeNamesAreRefusedWithOneLine) {
    EXPECT_EQ(world.InstantiateTemplate("NoSuchTemplate"), nullptr);
    EXPECT_EQ(world.InstantiateTemplate("NoSuchTemplate"), nullptr);
    // Two requests for the same missing template leave a single line, so a spawn repeated each
    // frame would not flood the log.
    EXPECT_EQ(world.Logs().Count("NoSuchTemplate"), 1);
    // As a file path this name would lead out of the templates folder.
    EXPECT_EQ(world.InstantiateTemplate("../scenes/Empty"), nullptr);
    EXPECT_TRUE(world.Logs().Contains("not valid"));
}

TEST_F(Templates, TemplatesPlacedInsideOtherTemplates) {
    // With "override" the listed component changes the Probe that the placed crate brings along
    // instead of adding a second one.
    ASSERT_TRUE(world.Templates().AddFromJson(
        "Stack",
        R"({"name": "Stack", "children": [{"template": "Crate", "name": "Top", "position": [0, 3, 0],
                     "components": [{"type": "Probe", "override": true, "number": 5}]}]})"));
    Entity* stack = world.InstantiateTemplate("Stack");
    Transform* top = stack->GetTransform().Find("Top");
    ASSERT_NE(top, nullptr);
    auto probesOnTop = top->GetEntity().GetComponents<Probe>();
    ASSERT_EQ(probesOnTop.size(), 1u);
    // The 5 replaces the crate's 7, while the label, which the override leaves out, stays as the
    // crate set it.
    EXPECT_EQ(probesOnTop[0]->number, 5);
    EXPECT_EQ(probesOnTop[0]->label, "crate");
    // The path "Lid" is still resolved from the placed crate, so it finds Top/Lid although the
    // root is now Stack.
    EXPECT_EQ(probesOnTop[0]->target.Get(), &top->Find("Lid")->GetEntity());
}

TEST_F(Templates, TemplatesFromContentFiles) {
    // content/templates holds the game's templates; the loader reads them by name.
    World w;
    // This world had no template added by hand, so TestCube must come from the content files.
    const Entity* proto = w.Templates().Get("TestCube");
    ASSERT_NE(proto, nullptr);
    EXPECT_TRUE(proto->IsPrototype());
    EXPECT_EQ(w.FindObjectsOfType<Probe>(true).size(), 0u);
}
