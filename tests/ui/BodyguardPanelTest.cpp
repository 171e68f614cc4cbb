// The game window carries the bodyguard panel among the on-foot controls: a player who bought a
// bodyguard calls it from the list with the mouse, sees its icon in place of the call button,
// and dismisses it with a click; a player who bought none has no call button.
#include <gtest/gtest.h>

#include <string>

#include "WindowFixture.h"
#include "ai/BodyguardsWidget.h"
#include "core/DataModel.h"
#include "core/ShopItem.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/ui/Image.h"

namespace uitest {
namespace {

constexpr const char* kWidget = "MainUI/PlayerControlsPanel/BodyguardsWidget";

std::string Part(const char* part) {
    return std::string(kWidget) + "/" + part;
}

class BodyguardPanel : public ModeWindowTest {
protected:
    void SetUp() override {
        ModeWindowTest::SetUp();
        // Calling network-instantiates the bodyguard: a room of one.
        engine::NetworkService* net = engine::NetworkService::Of(world);
        ASSERT_TRUE(net->SetOfflineMode(true));
        ASSERT_TRUE(net->CreateRoom("Solo", {}));
        world.InstantiateTemplate("DataModel");
        ASSERT_NE(game::DataModel::instance.Get(), nullptr);
    }
    // A window made with what has been bought so far, in play (the connection panel down).
    void Open() {
        ReopenWindow();
        window->HideNetworkConnectionPanel();
        Step();
    }
    void Buy(const char* guardId) {
        game::DataModel::instance->GetGuardByShopId(guardId)
            ->GetComponent<game::ShopItem>()
            ->SetIsBought(true);
    }
    engine::Entity* Entry(const char* guardId) {
        engine::Transform* found = window->GetTransform().Find(Part("Scroll") + "/" + guardId);
        return found ? &found->GetEntity() : nullptr;
    }
    std::string CurrentIcon() {
        engine::Entity* icon = Control(Part("CurrentBodyguard/Icon"));
        return icon ? icon->GetComponent<engine::Image>()->sprite.Name() : "(none)";
    }
};

TEST_F(BodyguardPanel, WithNoneBoughtThereIsNobodyToCall) {
    Open();
    EXPECT_TRUE(Control(kWidget)->GetComponent<game::BodyguardsWidget>() != nullptr);
    EXPECT_FALSE(Shown(Part("CallButton")));
    EXPECT_FALSE(Shown(Part("CurrentBodyguard")));
}

TEST_F(BodyguardPanel, ABoughtBodyguardIsCalledAndDismissedWithTheMouse) {
    Buy("guard_knight");
    Open();
    ASSERT_TRUE(Shown(Part("CallButton")));
    EXPECT_FALSE(Shown(Part("Scroll")));
    Click(Part("CallButton"));
    ASSERT_TRUE(Shown(Part("Scroll")));
    engine::Entity* knight = Entry("guard_knight");
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->GetComponent<engine::Image>()->sprite.Name(), "Icon_guard_knight");
    EXPECT_EQ(Entry("guard_ninja"), nullptr);  // not bought

    Click(Part("Scroll/guard_knight"));
    engine::Entity* guard = player->MyBodyguard();
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->GetComponent<game::ShopItem>()->id, "guard_knight");
    EXPECT_FALSE(Shown(Part("Scroll")));
    EXPECT_FALSE(Shown(Part("CallButton")));
    EXPECT_TRUE(Shown(Part("CurrentBodyguard")));
    EXPECT_EQ(CurrentIcon(), "Icon_guard_knight");

    Click(Part("CurrentBodyguard"));
    Step(2);
    EXPECT_EQ(player->MyBodyguard(), nullptr);
    EXPECT_FALSE(Shown(Part("CurrentBodyguard")));
    EXPECT_TRUE(Shown(Part("CallButton")));
}

TEST_F(BodyguardPanel, ABodyguardThatIsGoneGivesBackTheCallButton) {
    Buy("guard_robot");
    Open();
    Click(Part("CallButton"));
    Click(Part("Scroll/guard_robot"));
    engine::Entity* guard = player->MyBodyguard();
    ASSERT_NE(guard, nullptr);
    ASSERT_TRUE(Shown(Part("CurrentBodyguard")));
    // Removed without the panel: killed, or gone with its owner's death.
    engine::NetworkService::Of(world)->Destroy(guard->GetComponent<engine::NetworkView>());
    Step(2);
    EXPECT_FALSE(Shown(Part("CurrentBodyguard")));
    EXPECT_TRUE(Shown(Part("CallButton")));
}

}  // namespace
}  // namespace uitest
