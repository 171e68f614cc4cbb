// The network-object component across several game worlds: instantiation with its identity set
// before creation callbacks, lookup by identifier, owners, local objects, and remote calls
// dispatched by name to every component that registers them.

#include <gtest/gtest.h>

#include "BridgeHarness.h"
#include "BridgeProbes.h"
#include "engine/core/Entity.h"

namespace {

using namespace bridgetest;
using namespace engine;
using netservice::CallTarget;

// Three players share a room before each test. Spawn returns as soon as the object exists in its
// creator's world, without stepping the others, so a test calls AllHave before it touches a copy.
class Views : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) net.AddPlayer();
        ASSERT_TRUE(net.ConnectAll());
        ASSERT_TRUE(net.Gather("Arena"));
    }
    NetworkView* Spawn(Player& p, const char* name = "NetBox", std::vector<Value> data = {}) {
        World::Scope scope(*p);
        return p.net->Instantiate(name, {1, 2, 3}, Quat::Identity(), 0, data);
    }
    // Steps all worlds until each finds the view, and returns false if that doesn't happen within
    // StepUntil's default limit of 600 frames.
    bool AllHave(int32_t viewId) {
        return net.StepUntil([&] {
            for (auto& p : net.players) {
                if (!p->net->Find(viewId)) return false;
            }
            return true;
        });
    }
    BridgeHarness net;
};

TEST_F(Views, InstantiationReturnsTheLiveObjectWithItsIdentitySetBeforeCreation) {
    std::vector<Value> appearance = {uint8_t(4), uint8_t(0), uint8_t(2),
                                     uint8_t(1), uint8_t(3), uint8_t(1)};
    NetworkView* mine = Spawn(net[1], "NetBox", appearance);
    ASSERT_NE(mine, nullptr);
    // Identifiers are grouped by actor in thousands: the first object of actor 2 is 2 * 1000 + 1 =
    // 2001.
    EXPECT_EQ(mine->ViewId(), 2001);
    EXPECT_TRUE(mine->IsMine());
    EXPECT_EQ(mine->GetTransform().Position(), Vec3(1, 2, 3));
    auto* probe = mine->GetComponent<CallProbe>();
    EXPECT_EQ(probe->createdId, 2001);
    EXPECT_EQ(probe->createdOwner, 2);
    EXPECT_TRUE(probe->createdMine);
    EXPECT_EQ(probe->createdData, appearance);

    // The copies must have had the same identity and data at creation, and differ only in whose
    // object it is.
    ASSERT_TRUE(AllHave(2001));
    NetworkView* copy = net[2].net->Find(2001);
    auto* copyProbe = copy->GetComponent<CallProbe>();
    EXPECT_EQ(copyProbe->createdId, 2001);
    EXPECT_EQ(copyProbe->createdOwner, 2);
    EXPECT_FALSE(copyProbe->createdMine);
    EXPECT_EQ(copyProbe->createdData, appearance);
    EXPECT_EQ(copy->GetTransform().Position(), Vec3(1, 2, 3));
}

TEST_F(Views, FindReturnsNoneOnceTheObjectIsGone) {
    NetworkView* mine = Spawn(net[0]);
    ASSERT_TRUE(AllHave(mine->ViewId()));
    // Kept by value, because the view must not be read through the pointer once it has been
    // destroyed.
    int32_t id = mine->ViewId();
    {
        World::Scope scope(*net[0]);
        ASSERT_TRUE(net[0].net->Destroy(mine));
    }
    EXPECT_EQ(net[0].net->Find(id), nullptr);  // at once, though the entity goes at frame end
    ASSERT_TRUE(net.StepUntil([&] { return net[2].net->Find(id) == nullptr; }));
    // The lookup forgets the view before the entity itself is removed, so one more frame is needed
    // before searching the world by name.
    net.Step();
    EXPECT_EQ(net[2].world->Find("NetBox"), nullptr);
}

TEST_F(Views, OwnersNicknameAndOwnerGoneState) {
    NetworkView* mine = Spawn(net[2]);
    ASSERT_TRUE(AllHave(mine->ViewId()));
    NetworkView* copy = net[0].net->Find(mine->ViewId());
    EXPECT_EQ(copy->OwnerNickname(), "Nickw3");
    EXPECT_FALSE(copy->OwnerGone());

    // Watch the moment between the owner's departure and its objects' removal.
    bool goneWhenLeft = false;
    // Becomes false when the view is gone, where a plain pointer would dangle. Both the handler
    // and the last wait rely on that.
    Ref<NetworkView> watched(copy);
    // Samples the state inside the notification: the copy must still exist then and already report
    // that its owner is gone.
    net[0].net->playerLeft.Add(
        [&](const netservice::PlayerInfo&) { goneWhenLeft = watched && watched->OwnerGone(); });
    ASSERT_TRUE(net[2].net->LeaveRoom());
    ASSERT_TRUE(net.StepUntil([&] { return net[0].Saw("PlayerLeft 3"); }));
    EXPECT_TRUE(goneWhenLeft);
    ASSERT_TRUE(net.StepUntil([&] { return !watched; }));
}

TEST(LocalViews, ATemplateInstantiatedOutsideAnyRoomIsALocalObjectThatIsMine) {
    BridgeHarness net;
    Player& p = net.AddPlayer();
    World::Scope scope(*p);
    Entity* preview = p.world->InstantiateTemplate("NetBox");
    ASSERT_NE(preview, nullptr);
    auto* view = preview->GetComponent<NetworkView>();
    // Identifier 0 marks an object that the network doesn't know. It still counts as mine, so game
    // code can treat it like an owned one.
    EXPECT_EQ(view->ViewId(), 0);
    EXPECT_TRUE(view->IsMine());
    EXPECT_TRUE(view->Call("UpdateHP", CallTarget::All(), {uint8_t(9)}));
    p.world->RunFrames(3);
    EXPECT_TRUE(JournalHas("w1 UpdateHP 9 from 0"));
    // An empty log shows that neither the local call nor the frames after it raised a complaint.
    EXPECT_TRUE(p.world->Logs().Lines().empty());
    // Network instantiation itself needs a room.
    EXPECT_EQ(p.net->Instantiate("NetBox", {}, Quat::Identity()), nullptr);
    EXPECT_TRUE(p.world->Logs().Contains("Cannot network-instantiate \"NetBox\": not in a room"));
}

TEST_F(Views, ACallToAllRunsTheSendersHandlersInsideTheCallAndEveryComponentGetsIt) {
    NetworkView* mine = Spawn(net[1]);
    ASSERT_TRUE(AllHave(mine->ViewId()));
    // Removes the "created" lines, since the whole list is compared below.
    Journal().clear();
    {
        World::Scope scope(*net[1]);
        ASSERT_TRUE(mine->Call("UpdateHP", CallTarget::All(), {uint8_t(77)}));
    }
    // Nothing has been stepped since the call, so these lines can only have been written inside
    // it. Comparing the whole list also shows the order of the two components and that no other
    // world has run the call yet.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"w2 UpdateHP 77 from 2", "w2 Echo UpdateHP 77"}));
    net.StepFor(0.1);
    for (const char* w : {"w1", "w3"}) {
        EXPECT_TRUE(JournalHas(std::string(w) + " UpdateHP 77 from 2")) << w;
        EXPECT_TRUE(JournalHas(std::string(w) + " Echo UpdateHP 77")) << w;
    }
    // Still one after stepping: the sender's handlers don't run a second time when the others get
    // the call.
    EXPECT_EQ(JournalCount("w2 UpdateHP 77 from 2"), 1);
}

TEST_F(Views, EveryArgumentTypeArrivesAndRotationsStayRotations) {
    NetworkView* mine = Spawn(net[0]);
    ASSERT_TRUE(AllHave(mine->ViewId()));
    {
        World::Scope scope(*net[0]);
        // One value of each supported type. The rotation's squared length is 0.25 + 0.25 = 0.5, so
        // it isn't a unit rotation, and the 0.500000 expected for its y shows that it arrives
        // without being normalised.
        ASSERT_TRUE(mine->Call(
            "Everything", CallTarget::Others(),
            {uint8_t(200), true, int16_t(-300), int32_t(70000), 1.5f, 2.25, std::string("txt"),
             Vec2(0, 2), Vec3(0, 0, 3), Vec4(0, 0, 0, 4), Quat(0, 0.5f, 0, 0.5f)}));
        ASSERT_TRUE(mine->Call("Place", CallTarget::Others(), {Vec3(0, 9, 0), Quat::Identity()}));
    }
    net.StepFor(0.1);
    auto* probe = net[1].net->Find(mine->ViewId())->GetComponent<CallProbe>();
    // Both calls must land on the same copy in the order they were sent. The second line holds the
    // position's y and the rotation's w.
    ASSERT_EQ(probe->received.size(), 2u);
    EXPECT_EQ(probe->received[0],
              "200 1 -300 70000 1.500000 2.250000 txt 2.000000 3.000000 4.000000 0.500000");
    EXPECT_EQ(probe->received[1], "9.000000 1.000000");
}

TEST_F(Views, BadCallsLogOneLineAndAreDropped) {
    NetworkView* mine = Spawn(net[0]);
    ASSERT_TRUE(AllHave(mine->ViewId()));
    Journal().clear();
    auto& logs = net[1].world->Logs();
    // Earlier log lines would upset the exact count of four below.
    logs.Clear();
    {
        World::Scope scope(*net[0]);
        mine->Call("NoSuchMethod", CallTarget::Others(), {});
        // Wrong argument types are refused, not converted, and a wrong number of arguments is
        // refused as well.
        mine->Call("UpdateHP", CallTarget::Others(), {std::string("not a byte")});
        mine->Call("UpdateHP", CallTarget::Others(), {uint8_t(1), uint8_t(2)});
        // Goes through the client directly, because no view with this identifier exists to call it
        // on.
        net[0].net->Client().Call(4242, "UpdateHP", CallTarget::Others(), {uint8_t(1)});
    }
    net.StepFor(0.1);
    std::vector<std::string> errors;
    for (auto& line : logs.Lines()) errors.push_back(line.text);
    // One line each, though two components answer to "UpdateHP".
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("no component of NetBox(Clone) has that method"), std::string::npos);
    EXPECT_NE(errors[1].find("argument 0 should be byte"), std::string::npos);
    EXPECT_NE(errors[2].find("takes 1 arguments, got 2"), std::string::npos);
    EXPECT_NE(errors[3].find("view 4242, which does not exist here"), std::string::npos);
    // The last two bad calls carry a valid byte 1 as their first argument, so this line would
    // appear if either had been run anyway.
    EXPECT_FALSE(JournalHas("w2 UpdateHP 1 from 1"));
}

// The sender's own handler runs inside Call, so "Say" is issued before the outer call has
// returned. If it were sent first, the other worlds would get the answer ahead of its cause.
TEST_F(Views, CallsSentFromAHandlerFollowTheCallThatCausedThem) {
    NetworkView* mine = Spawn(net[0]);
    ASSERT_TRUE(AllHave(mine->ViewId()));
    Journal().clear();
    {
        World::Scope scope(*net[0]);
        mine->Call("Relay", CallTarget::All(), {std::string("go")});
    }
    net.StepFor(0.1);
    for (const char* w : {"w1", "w2", "w3"}) {
        auto& j = Journal();
        auto relay = std::find(j.begin(), j.end(), std::string(w) + " Relay go");
        // The relay adds the "!", and the sender is 1 because only the owner's copy answers.
        auto say = std::find(j.begin(), j.end(), std::string(w) + " Say go! from 1");
        // If the relay line were missing, its iterator would be the end, which isn't less than
        // this one, so the next check covers that case too.
        ASSERT_NE(say, j.end()) << w;
        EXPECT_LT(relay, say) << w;
    }
}

}  // namespace
