// A saved sandbox world started as a room: the player who starts it hides the map's own
// objects and makes the saved ones again, and every client of the room shows each of them at
// its saved pose.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SandboxRoom.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkView.h"
#include "match/GameController.h"
#include "sandbox/GameSavingManager.h"

using engine::Vec3;
using game::GameSavingManager;
using game::InventoryItemRecord;
using game::InventoryObject;

namespace sandboxtest {
namespace {

InventoryItemRecord Saved(const char* prefab, Vec3 pos, Vec3 rot) {
    InventoryItemRecord r;
    r.prefabName = prefab;
    r.pos = pos;
    r.rot = rot;
    return r;
}

class SavedWorldRoom : public SandboxRoom {
protected:
    // The first client to join starts the room from the record stored under `title`.
    void StartFrom(const std::string& title, const std::string& record) {
        auto prepare = prepareWorld;
        prepareWorld = [this, prepare, title, record](engine::World& world) {
            prepare(world);
            if (!clients.empty() && clients.size() > 1) return;
            GameSavingManager::AddNewGameTitle(title);
            GameSavingManager::SaveGameInPrefs(title, record);
            auto info = GameSavingManager::GetSavedGame(title);
            ASSERT_TRUE(info);
            game::GameController::gameConfigData->savedGame = *info;
            // A map object of the scene, which a saved world hides.
            engine::Entity* mapCrate = world.CreateEntity("MapCrate");
            mapCrate->AddComponent<InventoryObject>();
        };
    }
    // Every client's inventory objects that are active, by template name and pose.
    std::vector<InventoryObject*> ActiveObjects(Client& c) {
        engine::World::Scope scope(*c.world);
        return c.world->FindObjectsOfType<InventoryObject>();
    }
};

TEST_F(SavedWorldRoom, ShowsEverySavedObjectAtItsPoseOnEveryClient) {
    std::vector<InventoryItemRecord> items{
        Saved(kCrate, {3.5f, 0.5f, -2.25f}, {0, 90, 0}),
        Saved(kRamp, {-12, 0, 7.125f}, {0, 359.5f, 0}),
        // Built up in the air: a ramp is no physics object and stays where it was put.
        Saved(kRamp, {40.75f, 2, 15}, {10, 45, 5})};
    std::string record = GameSavingManager::BuildRecord("City", "Town", items);
    StartFrom("Town", record);
    Client& starter = AddPlayer({0, 0, 0});
    Client& second = AddPlayer({6, 0, 0});
    // Nothing comes before the wait is over.
    EXPECT_EQ(ActiveObjects(starter).size(), 0u) << "the map's own object is hidden";
    ASSERT_TRUE(StepUntil([&] { return ActiveObjects(second).size() == 3; }, 200));
    Client& late = AddPlayer({-6, 0, 0});
    Step(30);
    for (auto& c : clients) {
        std::vector<InventoryObject*> objects = ActiveObjects(*c);
        ASSERT_EQ(objects.size(), 3u) << c->world->Options().name;
        for (size_t i = 0; i < 3; ++i) {
            bool found = false;
            for (InventoryObject* o : objects) {
                engine::Transform& t = o->GetTransform();
                if (o->prefabName() != items[i].prefabName) continue;
                if (Vec3::Distance(t.Position(), items[i].pos) > 1e-3f) continue;
                float angle = engine::Quat::Angle(t.Rotation(), engine::Quat::Euler(items[i].rot));
                EXPECT_LT(angle, 0.01f) << c->world->Options().name << " " << i;
                EXPECT_EQ(o->networkView->Owner(), starter.net->LocalActor());
                found = true;
            }
            EXPECT_TRUE(found) << c->world->Options().name << ": object " << i;
        }
    }
    EXPECT_EQ(ActiveObjects(late).size(), 3u);
}

}  // namespace
}  // namespace sandboxtest

namespace sandboxtest {
namespace {

// A built-up world: a hundred objects saved by one client's hands come back on four clients.
TEST_F(SavedWorldRoom, AHundredObjectsSavedFromAWorldComeBackOnFourClients) {
    std::vector<InventoryItemRecord> items;
    for (int i = 0; i < 100; ++i)
        items.push_back(Saved(kRamp, {-45.5f + 0.9f * i, 0.25f * (i % 8), 30.125f - 0.6f * i},
                              {0, static_cast<float>((i * 37) % 360) + 0.5f, 0}));
    std::string record = GameSavingManager::BuildRecord("City", "Big town", items);
    StartFrom("Big town", record);
    AddPlayer({0, 0, 0});
    for (int i = 1; i < 4; ++i) AddPlayer({6.0f * i, 0, 0});
    ASSERT_TRUE(StepUntil(
        [&] {
            for (auto& c : clients)
                if (ActiveObjects(*c).size() != 100) return false;
            return true;
        },
        300));
    // Every client shows each saved object where the record put it: the position to the
    // record's digits, the heading to a thousandth of a degree.
    for (auto& c : clients) {
        std::vector<InventoryItemRecord> seen;
        In(*c, [&] { seen = GameSavingManager::CollectObjects(*c->world); });
        int matched = 0;
        for (const auto& want : items)
            for (const auto& got : seen)
                if (GameSavingManager::FormatNumber(got.pos.x) ==
                        GameSavingManager::FormatNumber(want.pos.x) &&
                    GameSavingManager::FormatNumber(got.pos.y) ==
                        GameSavingManager::FormatNumber(want.pos.y) &&
                    GameSavingManager::FormatNumber(got.pos.z) ==
                        GameSavingManager::FormatNumber(want.pos.z) &&
                    std::abs(got.rot.y - want.rot.y) < 1e-3f && got.prefabName == want.prefabName)
                    ++matched;
        EXPECT_EQ(matched, 100) << c->world->Options().name;
    }
}

}  // namespace
}  // namespace sandboxtest
