// Streams and ownership through network views: observed components written by the owner and read
// by the copies, the transform sync, and ownership requests and transfers.

#include <gtest/gtest.h>

#include <algorithm>

#include "BridgeHarness.h"
#include "BridgeProbes.h"
#include "engine/core/Entity.h"
#include "engine/net/TransformSync.h"

namespace {

using namespace bridgetest;
using namespace engine;

// Three players share the room "Arena" before each test. They join in order, so net[0] is actor 1
// and net[2] is actor 3, which is where the actor numbers in the expected event lines come from.
class BridgeStreams : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) net.AddPlayer();
        ASSERT_TRUE(net.ConnectAll());
        ASSERT_TRUE(net.Gather("Arena"));
    }
    // Returns only after stepping until every world finds the view, so a test may use Find on a
    // copy right away. The check is an EXPECT because a gtest ASSERT can't be used in a function
    // that returns a value.
    NetworkView* Spawn(Player& p, const char* name, Vec3 at = {}) {
        World::Scope scope(*p);
        NetworkView* v = p.net->Instantiate(name, at, Quat::Identity());
        EXPECT_TRUE(net.StepUntil([&] {
            for (auto& q : net.players) {
                if (!q->net->Find(v->ViewId())) return false;
            }
            return true;
        }));
        return v;
    }
    BridgeHarness net;
};

TEST_F(BridgeStreams, ObservedComponentsAreReadByTheCopiesInOrder) {
    NetworkView* box = Spawn(net[0], "NetBox");
    net.StepFor(1);
    auto* copy = net[2].net->Find(box->ViewId())->GetComponent<CounterProbe>();
    // The lower bound also keeps the loop below from passing on an empty list.
    ASSERT_GE(copy->read.size(), 9u);
    for (size_t k = 1; k < copy->read.size(); ++k) {
        // The writer adds one per update, so a step of exactly one shows that nothing was lost,
        // repeated or swapped.
        EXPECT_EQ(copy->read[k], copy->read[k - 1] + 1);
        EXPECT_GT(copy->readTimes[k], copy->readTimes[k - 1]);
    }
    EXPECT_TRUE(box->GetComponent<CounterProbe>()->read.empty());  // the owner reads nothing
}

TEST_F(BridgeStreams, TheTransformSyncMovesCopiesToTheOwnersPose) {
    NetworkView* car = Spawn(net[1], "NetCar", {0, 0, 0});
    {
        World::Scope scope(*net[1]);
        car->GetTransform().SetPositionAndRotation({10, 1, -4}, Quat::Euler(0, 90, 0));
    }
    net.StepFor(0.5);
    Transform& copy = net[0].net->Find(car->ViewId())->GetTransform();
    EXPECT_NEAR(Vec3::Distance(copy.Position(), Vec3(10, 1, -4)), 0, 1e-4);
    EXPECT_NEAR(copy.EulerAngles().y, 90, 0.01);
}

TEST_F(BridgeStreams, ACopyWithAControllerUnderGravityIsTeleportedToEveryUpdate) {
    NetworkView* rider = Spawn(net[0], "Rider", {0, 50, 0});
    // On the copies something keeps pulling the controller down; the sync keeps it in place,
    // as the copy without one shows.
    NetworkView* unsynced = net[2].net->Find(rider->ViewId());
    // Player 3's copy is the control: with its sync off it must drop more than 10 units in two
    // seconds, which proves that the pull on player 2's copy is real.
    unsynced->GetComponent<TransformSync>()->SetEnabled(false);
    net.StepFor(2);
    EXPECT_NEAR(net[1].net->Find(rider->ViewId())->GetTransform().Position().y, 50, 1e-3);
    EXPECT_LT(unsynced->GetTransform().Position().y, 40);
    // A teleport of the owner reaches the copies as a jump.
    {
        World::Scope scope(*net[0]);
        rider->GetComponent<TransformSync>()->Teleport({100, 5, 0}, Quat::Identity());
    }
    net.StepFor(0.3);
    EXPECT_NEAR(net[1].net->Find(rider->ViewId())->GetTransform().Position().x, 100, 1e-3);
}

// An object its owner walks along x: each step moves it by its speed, which then changes by
// `accel` (and stays at or above zero); gives the largest gap to its copy on player 2 seen
// after each frame.
class WalkedObject {
public:
    WalkedObject(BridgeHarness& net, NetworkView* owner)
        : net_(net), owner_(owner), copy_(net[2].net->Find(owner->ViewId())) {}
    float Walk(double seconds, float accel) {
        float worst = 0;
        for (double t = 0; t < seconds; t += kDt) {
            {
                World::Scope scope(*net_[0]);
                Transform& at = owner_->GetTransform();
                at.SetPosition(at.Position() + Vec3(speed * static_cast<float>(kDt), 0, 0));
            }
            speed = std::max(0.0f, speed + accel * static_cast<float>(kDt));
            net_.Step(kDt);
            worst = std::max(worst, Vec3::Distance(copy_->GetTransform().Position(),
                                                   owner_->GetTransform().Position()));
        }
        return worst;
    }
    float speed = 0;

private:
    static constexpr double kDt = 1.0 / 60;
    BridgeHarness& net_;
    NetworkView* owner_;
    NetworkView* copy_;
};

TEST_F(BridgeStreams, CopiesOfAWalkerAreCarriedToThePresentAndStopWhereItStops) {
    WalkedObject walker(net, Spawn(net[0], "Walker"));
    walker.speed = 4;
    walker.Walk(0.5, 0);
    // Steady walking and speeding up are followed to the present moment.
    EXPECT_LT(walker.Walk(1, 0), 0.01f);
    walker.speed = 1;
    walker.Walk(0.3, 0);
    EXPECT_LT(walker.Walk(0.3, 8), 0.03f);
    // A dead stop, at several moments between two updates: once the copies hear of it they
    // stand where the owner stands, the jolt of stopping notwithstanding.
    float still = 0;
    for (int start = 0; start < 6; ++start) {
        walker.speed = 4;
        walker.Walk(0.5 + start / 60.0, 0);
        walker.speed = 0;
        walker.Walk(0.15, 0);
        still = std::max(still, walker.Walk(0.3, 0));
    }
    EXPECT_LT(still, 0.001f);
    // Braking to a stop, at several moments between two updates: once they hear of the braking
    // the copies stop with it rather than sliding on and back.
    float worst = 0;
    for (int start = 0; start < 6; ++start) {
        walker.speed = 4;
        walker.Walk(0.5 + start / 60.0, 0);
        walker.Walk(0.15, -12);
        worst = std::max(worst, walker.Walk(0.5, -12));
    }
    EXPECT_LT(worst, 0.05f);
}

TEST_F(BridgeStreams, AnOwnershipRequestReachesTheOwnerWithTheRequesterAndTheObject) {
    NetworkView* car = Spawn(net[0], "NetCar");
    // The handler runs in the owner's world and grants the request by handing the view to whoever
    // asked.
    net[0].net->ownershipRequested.Add(
        [](NetworkView* view, int32_t requester) { view->TransferOwnership(requester); });
    ASSERT_TRUE(net[2].net->Find(car->ViewId())->RequestOwnership());
    std::string request = "OwnershipRequest " + std::to_string(car->ViewId()) + " by 3";
    ASSERT_TRUE(net.StepUntil([&] { return net[0].Saw(request); }));
    // The line names the view, then the new owner 3, then the former owner 1.
    std::string moved = "Owner " + std::to_string(car->ViewId()) + " 3 1";
    for (auto& p : net.players) ASSERT_TRUE(net.StepUntil([&] { return p->Saw(moved); }));
    EXPECT_TRUE(net[2].net->Find(car->ViewId())->IsMine());
}

TEST_F(BridgeStreams, TheNewOwnersStreamIsAcceptedFromItsFirstUpdate) {
    NetworkView* box = Spawn(net[0], "NetBox");
    net.StepFor(0.5);
    NetworkView* taken = net[1].net->Find(box->ViewId());
    // The new owner's counter starts low; only a restarted sequence lets it through.
    taken->GetComponent<CounterProbe>()->next = -1000;
    ASSERT_TRUE(taken->RequestOwnership());  // take-over: granted at once
    ASSERT_TRUE(net.StepUntil([&] { return taken->IsMine(); }));
    auto* watcher = net[2].net->Find(box->ViewId())->GetComponent<CounterProbe>();
    // Drops the values read from the old owner. The front is then the first value read from here
    // on, and it has to be exactly -1000: a higher one would mean that the new owner's first
    // updates were refused.
    watcher->read.clear();
    net.StepFor(0.5);
    ASSERT_GE(watcher->read.size(), 4u);
    EXPECT_EQ(watcher->read.front(), -1000);
    for (size_t k = 1; k < watcher->read.size(); ++k) {
        EXPECT_EQ(watcher->read[k], watcher->read[k - 1] + 1);
    }
}

}  // namespace
