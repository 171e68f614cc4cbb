// What the kill volume under a map does with sandbox things: a fallen object is taken out of
// the room by the client that owns it, a fallen vehicle of this client's is wrecked, and what
// belongs to another client, or is tagged as a player, is left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SandboxRoom.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/Vehicle.h"

using engine::Vec3;
using game::InventoryObject;

namespace sandboxtest {
namespace {

const Vec3 kVolume{0, -90, 0};

class FallenSandboxThings : public SandboxRoom {
protected:
    Client& AddPlayerAboveVolume(Vec3 at) {
        Client& c = AddPlayer(at);
        In(c, [&] {
            engine::InstantiateParams params;
            params.position = kVolume;
            params.rotation = engine::Quat::Euler(-90, 0, 0);
            EXPECT_NE(c.world->InstantiateTemplate("FloorTrigger", params), nullptr);
        });
        return c;
    }
    // `owner`'s object of that template, shown on every client.
    int Make(Client& owner, const char* templateName, Vec3 at) {
        int id = 0;
        In(owner, [&] {
            id = owner.net->Instantiate(templateName, at, engine::Quat::Identity())->ViewId();
        });
        StepUntil([&] {
            for (auto& c : clients)
                if (!ObjectOn(*c, id)) return false;
            return true;
        });
        return id;
    }
    // Sends `where`'s copy falling into the volume.
    void Drop(Client& where, int id) {
        In(where, [&] {
            InventoryObject* o = ObjectOn(where, id);
            o->GetTransform().SetPosition(kVolume + Vec3(0, 10, 0));
            o->Thow(Vec3(0, -20, 0));
        });
    }
    bool GoneEverywhere(int id) {
        for (auto& c : clients)
            if (ObjectOn(*c, id)) return false;
        return true;
    }
};

TEST_F(FallenSandboxThings, AnObjectThatFallsIsTakenOutOfTheRoomByItsOwner) {
    Client& owner = AddPlayerAboveVolume({0, 0, 0});
    AddPlayerAboveVolume({6, 0, 0});
    int crate = Make(owner, kCrate, {0, 0, 10});
    Drop(owner, crate);
    EXPECT_TRUE(StepUntil([&] { return GoneEverywhere(crate); }, 120));
}

TEST_F(FallenSandboxThings, AnotherClientsObjectIsLeftToThatClient) {
    Client& owner = AddPlayerAboveVolume({0, 0, 0});
    Client& watcher = AddPlayerAboveVolume({6, 0, 0});
    int crate = Make(owner, kCrate, {0, 0, 10});
    // Only the watcher's copy falls; its owner's stays on the map.
    Drop(watcher, crate);
    StepOthers(owner, 30);
    Step(30);
    EXPECT_NE(ObjectOn(owner, crate), nullptr);
    EXPECT_NE(ObjectOn(watcher, crate), nullptr);
}

TEST_F(FallenSandboxThings, AnObjectTaggedAsAPlayerIsUntouched) {
    Client& owner = AddPlayerAboveVolume({0, 0, 0});
    AddPlayerAboveVolume({6, 0, 0});
    int crate = Make(owner, kCrate, {0, 0, 10});
    In(owner, [&] { ObjectOn(owner, crate)->GetEntity().tag = "Player"; });
    Drop(owner, crate);
    Step(90);
    for (auto& c : clients) EXPECT_NE(ObjectOn(*c, crate), nullptr) << c->world->Options().name;
}

TEST_F(FallenSandboxThings, AVehicleThatFallsIsWreckedByItsOwnerAndStaysInTheRoom) {
    Client& owner = AddPlayerAboveVolume({0, 0, 0});
    Client& watcher = AddPlayerAboveVolume({6, 0, 0});
    int car = Make(owner, kCar, {0, 0, 10});
    auto vehicleOn = [&](Client& c) {
        return ObjectOn(c, car)->GetEntity().GetComponent<game::Vehicle>();
    };
    ASSERT_TRUE(StepUntil([&] { return vehicleOn(watcher)->hp() > 0; }));
    Drop(owner, car);
    EXPECT_TRUE(StepUntil(
        [&] { return vehicleOn(owner)->hp() <= 0 && vehicleOn(watcher)->hp() <= 0; }, 120));
    EXPECT_NE(ObjectOn(owner, car), nullptr) << "a wreck is not removed by the volume";
}

}  // namespace
}  // namespace sandboxtest

namespace sandboxtest {
namespace {

// The game's characters are tagged as players; the sandbox rules must not spare them the fall.
TEST_F(FallenSandboxThings, ACharacterTaggedAsAPlayerStillDiesOfTheFall) {
    Client& faller = AddPlayerAboveVolume({0, 0, 0});
    AddPlayerAboveVolume({6, 0, 0});
    In(faller, [&] {
        std::vector<engine::Transform*> parts{&faller.player->GetTransform()};
        for (size_t i = 0; i < parts.size(); ++i) {
            parts[i]->GetEntity().tag = "Player";
            for (engine::Transform* child : parts[i]->Children()) parts.push_back(child);
        }
        faller.player->GetTransform().SetPosition({30, -70, 40});
    });
    EXPECT_TRUE(StepUntil([&] { return HitPointsEverywhere(faller.player, 0); }, 300));
}

}  // namespace
}  // namespace sandboxtest
