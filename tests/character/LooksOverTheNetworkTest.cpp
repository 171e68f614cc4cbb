// The six bytes a player's character is created with reach the right clothes on every client:
// skin, hat, shoes, eyes and smile each from its own catalogue list, the team from the last.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "RoomFixture.h"
#include "core/DataModel.h"
#include "core/Skin.h"
#include "engine/core/Entity.h"
#include "engine/math/Quat.h"
#include "menu/PlayerClothingManager.h"

using namespace chartest;

namespace {

std::string ShippedCharacter() {
    std::ifstream in(std::string(TR_SOURCE_CONTENT_DIR) + "/templates/PlayerPrefab.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LooksOverTheNetwork : public RoomTest {
protected:
    Client& AddClientWithCatalogue() {
        Client& c = AddClient();
        In(c, [&] { EXPECT_NE(c.world->InstantiateTemplate("DataModel"), nullptr); });
        return c;
    }
    static std::string Worn(const engine::Ref<engine::Entity>& item) {
        return game::ShopIdOf(item.Get());
    }
};

TEST_F(LooksOverTheNetwork, EachOfTheSixBytesDressesItsOwnPart) {
    std::string shipped = ShippedCharacter();
    ASSERT_FALSE(shipped.empty());
    characterJson = shipped.c_str();
    Client& owner = AddClientWithCatalogue();
    Client& viewer = AddClientWithCatalogue();
    // A different index for every part, so that two parts read from swapped places show.
    const std::uint8_t skin = 3, hat = 5, shoes = 2, eyes = 6, smile = 1;
    std::vector<engine::Value> data{
        skin, hat, shoes, eyes, smile, std::uint8_t(static_cast<int>(game::TeamID::TeamB))};
    int viewId = 0;
    In(owner, [&] {
        engine::NetworkView* view = owner.net->Instantiate(kCharacterTemplate, {0, 0, 0},
                                                           engine::Quat::Identity(), 0, data);
        ASSERT_NE(view, nullptr);
        viewId = view->ViewId();
    });
    game::CharacterMotor* copy = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        engine::NetworkView* view = viewer.net->Find(viewId);
        copy = view ? view->GetEntity().GetComponent<game::CharacterMotor>() : nullptr;
        return copy && copy->HasStarted();
    }));
    Step(5);
    In(viewer, [&] {
        game::DataModel* catalogue = game::DataModel::instance;
        ASSERT_NE(catalogue, nullptr);
        auto* clothing = copy->playerClothingManager.Get();
        ASSERT_NE(clothing, nullptr);
        // Something is worn at all: with nothing, both sides of every check would be empty.
        for (auto* part : {&clothing->Hat, &clothing->ShoesLeft, &clothing->Eyes, &clothing->Smile})
            ASSERT_NE(Worn(*part), "");
        EXPECT_EQ(Worn(clothing->Hat), game::ShopIdOf(catalogue->GetHatByIndex(hat)));
        EXPECT_EQ(Worn(clothing->ShoesLeft), game::ShopIdOf(catalogue->GetShoesByIndex(shoes)));
        EXPECT_EQ(Worn(clothing->ShoesRight), game::ShopIdOf(catalogue->GetShoesByIndex(shoes)));
        EXPECT_EQ(Worn(clothing->Eyes), game::ShopIdOf(catalogue->GetEyeByIndex(eyes)));
        EXPECT_EQ(Worn(clothing->Smile), game::ShopIdOf(catalogue->GetSmileByIndex(smile)));
        ASSERT_TRUE(clothing->currentSkin);
        EXPECT_EQ(clothing->currentSkin.Get(), catalogue->GetSkinByIndex(skin));
        EXPECT_EQ(copy->myTeam, game::TeamID::TeamB);
    });
}

}  // namespace
