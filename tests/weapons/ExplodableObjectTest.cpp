// Explodable props: hit points counted on each client, "Explode" to everybody at zero, the
// explosion on every client and the removal by the owner alone.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WeaponsFixture.h"
#include "core/DamageReciver2.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "netservice/InProcessNetwork.h"
#include "netservice/RoomServer.h"
#include "weapons/ExplodableObject.h"

using namespace weaponstest;
using engine::Quat;
using engine::Vec3;

namespace {

constexpr const char* kBarrelTemplate = R"({"components": [
    {"type": "NetworkView"}, {"type": "ExplodableObject"},
    {"type": "BoxCollider"}, {"type": "DamageReciver2"}]})";

TEST_F(WeaponsTest, AnExplodableObjectBlowsUpOnceAtZeroAndGoesTwoSecondsLater) {
    world.Templates().AddFromJson("TestBarrel", kBarrelTemplate);
    engine::Entity* e = world.InstantiateTemplate("TestBarrel");
    engine::Ref<engine::Entity> barrel(e);
    auto* receiver = e->GetComponent<game::DamageReciver2>();
    receiver->Damage(30, 4);
    Step();
    EXPECT_EQ(Live("Effect_CarExplosion"), 0);
    receiver->Heal(25);  // above its 40 at the start: allowed
    EXPECT_FLOAT_EQ(e->GetComponent<game::ExplodableObject>()->_hp, 35);
    receiver->Damage(30, 4);
    Step();
    EXPECT_EQ(Live("Effect_CarExplosion"), 0);
    receiver->Damage(5, 4);
    Step();
    EXPECT_EQ(Live("Effect_CarExplosion"), 1);
    receiver->Damage(50, 4);  // already blown: ignored
    Step();
    EXPECT_EQ(Live("Effect_CarExplosion"), 1);
    StepSeconds(1.9);
    EXPECT_TRUE(barrel);
    StepSeconds(0.2);
    EXPECT_FALSE(barrel);
}

// Two clients of one in-process room server; the first owns the barrel.
class TwoClients : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        serverTransport = network.Listen("server");
        netservice::RoomServerConfig config;
        config.logger = netservice::Logger(netservice::LogLevel::Off, nullptr);
        server = std::make_unique<netservice::RoomServer>(*serverTransport, clock, config);
        for (int i = 0; i < 2; ++i) AddClient("c" + std::to_string(i + 1));
        ASSERT_TRUE(Join());
        {
            engine::World::Scope scope(*worlds[0]);
            engine::NetworkView* view =
                nets[0]->Instantiate("TestBarrel", {0, 0, 5}, Quat::Identity());
            ASSERT_NE(view, nullptr);
            barrelId = view->ViewId();
        }
        ASSERT_TRUE(StepUntil([&] { return Barrel(1) != nullptr; }));
    }
    void TearDown() override {
        for (auto& w : worlds)
            for (const auto& line : w->Logs().Lines())
                EXPECT_NE(line.level, engine::LogLevel::Error)
                    << w->Options().name << ": " << line.text;
        worlds.clear();
        engine::Log::SetEcho(true);
    }
    void AddClient(const std::string& name) {
        engine::WorldOptions options;
        options.name = name;
        worlds.push_back(std::make_unique<engine::World>(options));
        engine::World& w = *worlds.back();
        {
            engine::World::Scope scope(w);
            w.Templates().AddFromJson("TestBarrel", kBarrelTemplate);
        }
        ASSERT_NE(AddWeaponsPool(w), nullptr);
        engine::NetworkService* net = engine::NetworkService::Of(w);
        net->UseTransport([this, name] { return network.MakeClient("server", name); });
        net->UseClock(&clock);
        nets.push_back(net);
    }
    bool Join() {
        auto ready = [](engine::NetworkService* net) {
            return net->State() == netservice::ConnectionState::Connected;
        };
        for (auto* net : nets)
            if (!net->ConnectUsingSettings("v1")) return false;
        if (!StepUntil([&] { return ready(nets[0]) && ready(nets[1]); })) return false;
        if (!nets[0]->CreateRoom("Range", netservice::RoomOptions{})) return false;
        if (!StepUntil([&] { return nets[0]->InRoom(); })) return false;
        if (!nets[1]->JoinRoom("Range")) return false;
        return StepUntil([&] { return nets[1]->InRoom(); });
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(kFrame);
            server->Service();
            for (auto& w : worlds) w->Step(kFrame);
        }
    }
    void StepSeconds(double s) { Step(static_cast<int>(s / kFrame + 0.5)); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    engine::NetworkView* Barrel(int client) {
        engine::World::Scope scope(*worlds[client]);
        return nets[client]->Find(barrelId);
    }
    void Hit(int client, float damage) {
        engine::World::Scope scope(*worlds[client]);
        Barrel(client)->GetEntity().GetComponent<game::DamageReciver2>()->Damage(damage, 3);
    }
    int Explosions(int client) { return LiveCopies(*worlds[client], "Effect_CarExplosion"); }

    netservice::ManualClock clock{500};
    netservice::InProcessNetwork network{clock, 3};
    std::unique_ptr<netservice::ServerTransport> serverTransport;
    std::unique_ptr<netservice::RoomServer> server;
    std::vector<std::unique_ptr<engine::World>> worlds;
    std::vector<engine::NetworkService*> nets;
    int barrelId = 0;
};

TEST_F(TwoClients, AHitOnOneClientBlowsTheBarrelUpOnBothAndTheOwnerRemovesIt) {
    Hit(1, 45);
    ASSERT_TRUE(StepUntil([&] { return Explosions(0) == 1 && Explosions(1) == 1; }, 30));
    Step(30);
    EXPECT_EQ(Explosions(0), 1);
    EXPECT_EQ(Explosions(1), 1);
    // The owner's client never counted a hit: its own copy still has its 40.
    {
        engine::World::Scope scope(*worlds[0]);
        EXPECT_FLOAT_EQ(Barrel(0)->GetEntity().GetComponent<game::ExplodableObject>()->_hp, 40);
    }
    ASSERT_TRUE(StepUntil([&] { return !Barrel(0) && !Barrel(1); }, 180));
}

TEST_F(TwoClients, BothClientsCountingItDownShowTwoExplosionsAndItGoesOnce) {
    Hit(0, 40);
    Hit(1, 40);
    ASSERT_TRUE(StepUntil([&] { return Explosions(0) == 2 && Explosions(1) == 2; }, 30));
    ASSERT_TRUE(StepUntil([&] { return !Barrel(0) && !Barrel(1); }, 180));
    StepSeconds(1);
}

TEST_F(TwoClients, AHitOnTheCopyThatLeavesHitPointsChangesNothingElsewhere) {
    Hit(1, 39);
    StepSeconds(3);
    EXPECT_EQ(Explosions(0), 0);
    EXPECT_EQ(Explosions(1), 0);
    EXPECT_NE(Barrel(0), nullptr);
    EXPECT_NE(Barrel(1), nullptr);
}

}  // namespace
