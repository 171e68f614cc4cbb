// A game saving its sandbox world over and over is killed with SIGKILL at random moments, a
// hundred times over: the store always opens afterwards, every save whose call had returned is
// listed and loads with every object where it was, and no listed save is left without its
// record.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>

#include "KillRound.h"
#include "core/InventoryObject.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "sandbox/GameSavingManager.h"

namespace {

using game::GameSavingManager;

constexpr int kObjects = 150;  // a record of some 16 kB, so a save takes a while

std::string Title(int save) {
    return "World " + std::to_string(save);
}

// Object k of save n stands at (k, n, 0).
engine::Vec3 PlaceOf(int object, int save) {
    return {static_cast<float>(object), static_cast<float>(save), 0};
}

engine::WorldOptions StoreAt(const std::string& path) {
    engine::WorldOptions options;
    options.name = "saver";
    options.storePath = path;
    return options;
}

// Saves the world as "World 1", "World 2" ..., moving every object before each save, and tells
// `confirmed` a save's number once its call returned. Never returns.
[[noreturn]] void SaveUntilKilled(const std::string& path, int firstSave, int confirmed) {
    engine::Log::SetEcho(false);
    engine::World world(StoreAt(path));
    engine::World::Scope scope(world);
    world.Scenes().AddScene("City", R"({"objects": []})");
    world.Scenes().LoadSceneNow("City");
    std::vector<engine::Entity*> objects;
    for (int k = 0; k < kObjects; ++k) {
        objects.push_back(world.CreateEntity("Prop_Crate(Clone)"));
        objects.back()->AddComponent<game::InventoryObject>()->id = static_cast<uint8_t>(k);
    }
    for (int n = firstSave;; ++n) {
        for (int k = 0; k < kObjects; ++k) objects[k]->GetTransform().SetPosition(PlaceOf(k, n));
        if (!GameSavingManager::SaveCurrentGameWithName(Title(n))) {
            // The parent's failure names the status; the store's error line says why.
            for (const engine::LogLine& line : world.Logs().Lines())
                if (line.level == engine::LogLevel::Error)
                    std::fprintf(stderr, "%s\n", line.text.c_str());
            _exit(3);
        }
        if (write(confirmed, &n, sizeof n) != sizeof n) _exit(4);
        world.Logs().Clear();
    }
}

TEST(WorldSaveCrash, AKilledGameLosesNoConfirmedSaveAndLeavesNoSaveWithoutItsRecord) {
    killtest::KillFolder folder("tr-world-save-crash");
    const std::string& path = folder.store;
    std::mt19937 random(20270102);
    int lastConfirmed = 0;
    int kills = 0;
    int savesAwaited = 0;
    engine::Log::SetEcho(false);
    for (int round = 0; round < 100; ++round) {
        int awaited = 0;
        ASSERT_TRUE(killtest::Kill(
            {[&](int confirmed) { SaveUntilKilled(path, lastConfirmed + 1, confirmed); }, random, 3,
             8000},
            lastConfirmed, awaited))
            << "round " << round;
        savesAwaited += awaited;
        ++kills;

        engine::World reopened(StoreAt(path));
        engine::World::Scope scope(reopened);
        ASSERT_TRUE(reopened.Store().IsPersistent()) << "round " << round;
        std::vector<std::string> listed = GameSavingManager::GetSavedGamesList();
        std::set<std::string> titles(listed.begin(), listed.end());
        // The kill may land after a save and before its confirmation: one more is fine.
        EXPECT_LE(listed.size(), static_cast<size_t>(lastConfirmed + 1)) << "round " << round;
        for (int n = 1; n <= lastConfirmed; ++n)
            ASSERT_TRUE(titles.count(Title(n))) << Title(n) << " lost in round " << round;
        for (const std::string& title : listed) {
            std::string why;
            auto info = GameSavingManager::GetSavedGame(title, &why);
            ASSERT_TRUE(info) << title << " is listed but does not load (" << why << ") in round "
                              << round;
            int n = std::stoi(title.substr(title.find(' ') + 1));
            ASSERT_EQ(info->items->size(), static_cast<size_t>(kObjects)) << title;
            for (int k = 0; k < kObjects; ++k)
                ASSERT_EQ((*info->items)[k].pos, PlaceOf(k, n)) << title << ", object " << k;
        }
        if (titles.count(Title(lastConfirmed + 1))) ++lastConfirmed;
    }
    EXPECT_EQ(kills, 100);
    EXPECT_GE(lastConfirmed, savesAwaited);                    // the kills did land among saves
    EXPECT_EQ(folder.SetAside(), std::vector<std::string>{});  // never set aside as unreadable
    engine::Log::SetEcho(true);
}

}  // namespace
