// The bodyguard panel lists the bought bodyguards, calls the one clicked, shows its icon, keeps
// the list shut while a bodyguard is out, and dismisses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ZombieRoom.h"
#include "ai/Bodyguard.h"
#include "ai/BodyguardsWidget.h"
#include "core/DataModel.h"
#include "core/ShopItem.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace aitest {
namespace {

using game::BodyguardsWidget;

// A small panel holding just what the widget refers to by path, so these tests do not depend on
// the layout of the game's own panel. The list, the entry prefab and the current icon all start
// inactive; a test that finds one of them active knows that the widget did it. The prefab carries
// an Image and a Button because the tests read an entry's sprite and invoke its click.
constexpr const char* kWidgetJson = R"({"components": [{"type": "BodyguardsWidget",
    "callButton": "Call", "scroll": "Scroll", "scrollContent": "Scroll/Content",
    "bodyguardButtonPrefab": "Entry", "currentBodyguardIcon": "Current"}],
  "children": [
    {"name": "Call"},
    {"name": "Scroll", "active": false, "children": [{"name": "Content"}]},
    {"name": "Entry", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Current", "active": false, "children": [
        {"name": "Icon", "components": [{"type": "Image"}]}]}]})";

class GuardPanel : public ZombieRoom {
protected:
    // Marks the bodyguards as bought before the panel is made, so the widget finds them bought
    // from its first frame. Each id must be known to the data model, as the lookup is dereferenced
    // directly.
    BodyguardsWidget* Open(Client& c, std::vector<std::string> bought) {
        BodyguardsWidget* widget = nullptr;
        In(c, [&] {
            for (const std::string& id : bought)
                game::DataModel::instance->GetGuardByShopId(id)
                    ->GetComponent<game::ShopItem>()
                    ->SetIsBought(true);
            c.world->Templates().AddFromJson("TestGuardPanel", kWidgetJson);
            widget =
                c.world->InstantiateTemplate("TestGuardPanel")->GetComponent<BodyguardsWidget>();
        });
        // Gives the widget frames in which to fill its list before a test reads it.
        Step(2);
        return widget;
    }
    // The tests tell entries apart by entity name, which they expect to be the bodyguard's shop
    // id.
    static std::vector<std::string> Entries(BodyguardsWidget* w) {
        std::vector<std::string> names;
        engine::Transform& content = *w->scrollContent;
        for (int i = 0; i < content.ChildCount(); ++i)
            names.push_back(content.GetChild(i)->GetEntity().name);
        return names;
    }
};

TEST_F(GuardPanel, ListsOnlyTheBoughtBodyguards) {
    Client& a = Join({0, 0, 0});
    BodyguardsWidget* w = Open(a, {"guard_ninja", "guard_soldier"});
    ASSERT_NE(w, nullptr);
    std::vector<std::string> entries = Entries(w);
    // Sorted because the order of the entries is not part of what is tested.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"guard_ninja", "guard_soldier"}));
}

TEST_F(GuardPanel, AClickedEntryCallsItsBodyguardAndShowsItsIcon) {
    Client& a = Join({0, 0, 0});
    BodyguardsWidget* w = Open(a, {"guard_ninja", "guard_soldier"});
    ASSERT_NE(w, nullptr);
    In(a, [&] { w->OnClickMe(); });
    EXPECT_TRUE(w->scroll->ActiveSelf());
    engine::Entity* ninja = nullptr;
    engine::Transform& content = *w->scrollContent;
    // Looked up by name, since the position of an entry in the list is not promised.
    for (int i = 0; i < content.ChildCount(); ++i)
        if (content.GetChild(i)->GetEntity().name == "guard_ninja")
            ninja = &content.GetChild(i)->GetEntity();
    ASSERT_NE(ninja, nullptr);
    EXPECT_EQ(ninja->GetComponent<engine::Image>()->sprite.Name(), "Icon_guard_ninja");
    // Invokes the button's handler directly, so no touch or raycast takes part.
    In(a, [&] { ninja->GetComponent<engine::Button>()->onClick.Invoke(); });
    // No step lies between the click and these checks: the bodyguard, its owner and the panel's
    // change must all be in place when the handler returns.
    engine::Entity* guard = a.player->MyBodyguard();
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->GetComponent<game::ShopItem>()->id, "guard_ninja");
    EXPECT_EQ(guard->GetComponent<game::Bodyguard>()->myOwner.Get(), a.player);
    EXPECT_FALSE(w->scroll->ActiveSelf());
    EXPECT_FALSE(w->callButton->ActiveSelf());
    EXPECT_TRUE(w->currentBodyguardIcon->ActiveSelf());
    // The sprite sits on the first child, "Icon" in the JSON above, while the parent is what gets
    // shown and hidden.
    EXPECT_EQ(w->currentBodyguardIcon->GetTransform()
                  .GetChild(0)
                  ->GetEntity()
                  .GetComponent<engine::Image>()
                  ->sprite.Name(),
              "Icon_guard_ninja");

    // With a bodyguard out the list stays shut; dismissing it brings the call button back.
    In(a, [&] { w->OnClickMe(); });
    // The same call opened the list at the start of the test, so what keeps it shut now is the
    // bodyguard that is out.
    EXPECT_FALSE(w->scroll->ActiveSelf());
    In(a, [&] { w->DestroyCurrentBodyguard(); });
    // Dismissal, unlike the call, is given a few frames to take effect.
    Step(3);
    EXPECT_EQ(a.player->MyBodyguard(), nullptr);
    EXPECT_TRUE(w->callButton->ActiveSelf());
    EXPECT_FALSE(w->currentBodyguardIcon->ActiveSelf());
    // Opening the list once more shows that the panel is back in its first state and could call
    // again.
    In(a, [&] { w->OnClickMe(); });
    EXPECT_TRUE(w->scroll->ActiveSelf());
}

}  // namespace
}  // namespace aitest
