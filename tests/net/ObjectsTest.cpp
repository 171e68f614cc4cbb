// Networked objects: instantiation with its data on every client, replay of live objects (and no
// past calls) to late joiners, destroy rights, and what happens to a leaver's objects.

#include <gtest/gtest.h>

#include "NetHarness.h"
#include "netservice/ViewIds.h"

namespace {

using namespace nettest;

// Six uint8_t values that Spawn attaches to each object. Tests compare remote copies against this
// list to show that the data arrives unchanged, both when an object is announced live and when it
// is replayed to a late joiner.
const ValueList kAppearance = {uint8_t(1), uint8_t(2), uint8_t(3),
                               uint8_t(4), uint8_t(5), uint8_t(2)};

// Four clients connect, but SetUp gathers only the first three in "Arena"; net[3] stays outside so
// that a test can bring it in as the late joiner. Actor numbers start at 1 in joining order, so
// net[1] is actor 2, and net[0], which creates the room, is the master.
class Objects : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i) net.AddClient();
        ASSERT_TRUE(net.ConnectAll());
        ASSERT_TRUE(net.Gather("Arena", {&net[0], &net[1], &net[2]}));
    }
    int32_t Spawn(TestClient& c, InstantiateOptions options = {}) {
        return c->Instantiate("PlayerPrefab", {1, 2, 3}, {0, 0, 0, 1}, kAppearance, options);
    }
    // Takes client indices, not actor numbers. Steps the whole network until every listed client
    // holds the object, and gives false once StepUntil has used up its default 2000 steps of 0.005
    // s, which is 10 s on the manual clock.
    bool AllSee(int32_t viewId, std::vector<size_t> who) {
        return net.StepUntil([&] {
            for (size_t i : who) {
                if (!net[i]->FindObject(viewId)) return false;
            }
            return true;
        });
    }
    NetHarness net;
};

TEST_F(Objects, InstantiationReturnsTheObjectAtOnceAndReachesEveryone) {
    int32_t view = Spawn(net[1]);
    ASSERT_EQ(view, MakeViewId(2, 1));
    // Nothing has been stepped since Spawn, so the record found here was made locally, before the
    // server could have answered.
    const ObjectRecord* mine = net[1]->FindObject(view);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->owner, 2);
    EXPECT_TRUE(net[1]->IsMine(view));
    ASSERT_TRUE(AllSee(view, {0, 2}));
    const ObjectRecord* copy = net[2]->FindObject(view);
    EXPECT_EQ(copy->templateName, "PlayerPrefab");
    EXPECT_EQ(copy->data, kAppearance);
    EXPECT_EQ(copy->position, (Vec3{1, 2, 3}));
    EXPECT_EQ(copy->creator, 2);
    EXPECT_EQ(copy->owner, 2);
    EXPECT_FALSE(net[2]->IsMine(view));
    EXPECT_TRUE(net[2].events.Saw("Instantiate " + std::to_string(view)));
    // The owner is not told of its own object.
    EXPECT_FALSE(net[1].events.Saw("Instantiate " + std::to_string(view)));
    // Ids are numbered per actor: actor 2 got number 1 above and gets number 2 here.
    EXPECT_EQ(Spawn(net[1]), MakeViewId(2, 2));
}

TEST_F(Objects, OnlyTheMasterCreatesRoomObjects) {
    InstantiateOptions room{0, OwnershipOption::Fixed, true};
    // A refused instantiation returns 0, so 0 is never taken for a usable view id in these tests.
    EXPECT_EQ(Spawn(net[1], room), 0);
    int32_t view = Spawn(net[0], room);
    ASSERT_NE(view, 0);
    ASSERT_TRUE(AllSee(view, {1, 2}));
    // The master controls the object without being its owner: OwnerOf gives kRoomActor, while
    // IsMine is true on net[0] alone of the two clients checked.
    EXPECT_EQ(*net[1]->OwnerOf(view), kRoomActor);
    EXPECT_TRUE(net[0]->IsMine(view));
    EXPECT_FALSE(net[1]->IsMine(view));
}

TEST_F(Objects, LateJoinerGetsLiveObjectsButNoPastCalls) {
    int32_t kept = Spawn(net[0]);
    int32_t gone = Spawn(net[1]);
    int32_t roomObject = Spawn(net[0], {0, OwnershipOption::Fixed, true});
    ASSERT_TRUE(AllSee(gone, {0, 2}));
    ASSERT_TRUE(net[1]->Destroy(gone));
    ASSERT_TRUE(net[0]->Call(kept, "UpdateHP", CallTarget::All(), {uint8_t(50)}));
    ASSERT_TRUE(net[2]->Call(kept, "DamageR", CallTarget::Others(), {uint8_t(5), int32_t(3001)}));
    // Lets the destroy and both calls reach the server before net[3] joins. If they were still
    // under way, the newcomer could receive them as a live member and the test would no longer be
    // about replay.
    net.StepFor(0.1);

    auto& late = net[3];
    ASSERT_TRUE(late->JoinRoom("Arena"));
    ASSERT_TRUE(net.StepUntil([&] { return late->InRoom(); }));
    // Being in the room is not enough for the check on calls below; a wrongly replayed call needs
    // time to arrive before the empty list means anything.
    net.StepFor(0.1);
    EXPECT_NE(late->FindObject(kept), nullptr);
    EXPECT_NE(late->FindObject(roomObject), nullptr);
    EXPECT_EQ(late->FindObject(gone), nullptr);
    EXPECT_EQ(late->FindObject(kept)->data, kAppearance);
    EXPECT_TRUE(late.events.calls.empty());
    // Replayed in creation order, after the room was joined.
    auto& lines = late.events.lines;
    auto joined = std::find(lines.begin(), lines.end(), "JoinedRoom");
    auto first = std::find(lines.begin(), lines.end(), "Instantiate " + std::to_string(kept));
    auto second =
        std::find(lines.begin(), lines.end(), "Instantiate " + std::to_string(roomObject));
    // Iterators into one vector compare by position, so a smaller one stands for a line recorded
    // earlier.
    EXPECT_LT(joined, first);
    EXPECT_LT(first, second);
}

TEST_F(Objects, DestroyByOwnerOrMasterOnly) {
    int32_t view = Spawn(net[1]);
    ASSERT_TRUE(AllSee(view, {0, 2}));
    // The refusal is decided locally: net[2] is neither owner nor master, gets false without any
    // stepping and keeps its copy.
    EXPECT_FALSE(net[2]->Destroy(view));
    EXPECT_NE(net[2]->FindObject(view), nullptr);
    ASSERT_TRUE(net[0]->Destroy(view));  // the master may
    // The destroying client drops its copy inside the call, whereas the others have to be stepped
    // until the news arrives.
    EXPECT_EQ(net[0]->FindObject(view), nullptr);
    for (size_t i : {1, 2}) {
        ASSERT_TRUE(net.StepUntil([&] { return net[i]->FindObject(view) == nullptr; }));
        EXPECT_TRUE(net[i].events.Saw("Destroy " + std::to_string(view)));
    }
}

TEST_F(Objects, ALeaversObjectsVanishEverywhereWhileRoomObjectsStay) {
    int32_t character = Spawn(net[1]);
    int32_t roomObject = Spawn(net[0], {0, OwnershipOption::TakeOver, true});
    ASSERT_TRUE(AllSee(character, {0, 2}));
    ASSERT_TRUE(AllSee(roomObject, {1, 2}));
    // Player 2 holds the room object when it leaves.
    ASSERT_TRUE(net[1]->RequestOwnership(roomObject));
    // Seeing actor 2 as owner on a third client proves that the take-over went through before the
    // leave. The room object is then really held by the leaver, which is the case under test.
    ASSERT_TRUE(net.StepUntil([&] { return net[2]->OwnerOf(roomObject) == 2; }));

    ASSERT_TRUE(net[1]->LeaveRoom());
    for (size_t i : {0, 2}) {
        ASSERT_TRUE(net.StepUntil([&] { return net[i]->FindObject(character) == nullptr; }));
        EXPECT_TRUE(net[i].events.Saw("Destroy " + std::to_string(character)));
        // Holding an object is not the same as having created it for oneself: the leaver's own
        // character is gone, while the room object it held falls back to kRoomActor.
        ASSERT_NE(net[i]->FindObject(roomObject), nullptr);
        EXPECT_EQ(net[i]->OwnerOf(roomObject), kRoomActor);
    }
    EXPECT_TRUE(net[0]->IsMine(roomObject));
    // A late joiner sees the same.
    ASSERT_TRUE(net[3]->JoinRoom("Arena"));
    // The character was created before the room object and replay follows creation order, so once
    // the room object is here, a character still to be replayed would have shown up too.
    ASSERT_TRUE(net.StepUntil([&] { return net[3]->FindObject(roomObject) != nullptr; }));
    EXPECT_EQ(net[3]->FindObject(character), nullptr);
    EXPECT_EQ(net[3]->OwnerOf(roomObject), kRoomActor);
}

TEST_F(Objects, RoomObjectsPassToTheNewMaster) {
    int32_t roomObject = Spawn(net[0], {0, OwnershipOption::Fixed, true});
    ASSERT_TRUE(AllSee(roomObject, {1, 2}));
    ASSERT_TRUE(net[0]->LeaveRoom());
    // The master role moves to net[1], and control of the room object moves with it although
    // nobody requested ownership.
    ASSERT_TRUE(net.StepUntil([&] { return net[1]->IsMaster(); }));
    EXPECT_NE(net[1]->FindObject(roomObject), nullptr);
    EXPECT_TRUE(net[1]->IsMine(roomObject));
    EXPECT_FALSE(net[2]->IsMine(roomObject));
}

// Builds its own harness because cleanupOnLeave is set when the room is created, and the fixture's
// SetUp has already gathered a room with default options.
TEST(ObjectsCleanupOff, ALeaversObjectsStayAndPassToTheRoom) {
    NetHarness net;
    for (int i = 0; i < 2; ++i) net.AddClient();
    ASSERT_TRUE(net.ConnectAll());
    RoomOptions keep;
    keep.cleanupOnLeave = false;
    ASSERT_TRUE(net.Gather("Keep", keep));
    int32_t view = net[1]->Instantiate("Box", {}, {0, 0, 0, 1}, {});
    ASSERT_TRUE(net.StepUntil([&] { return net[0]->FindObject(view) != nullptr; }));
    ASSERT_TRUE(net[1]->LeaveRoom());
    ASSERT_TRUE(net.StepUntil([&] { return net[0].events.Saw("PlayerLeft 2"); }));
    // Keeps stepping after the departure is known, so that a Destroy following PlayerLeft would
    // still be caught by the checks below.
    net.StepFor(0.05);
    ASSERT_NE(net[0]->FindObject(view), nullptr);
    EXPECT_EQ(net[0]->OwnerOf(view), kRoomActor);
    EXPECT_TRUE(net[0]->IsMine(view));
}

TEST_F(Objects, SceneObjectsAreTheMastersAndTheirDestructionReachesLateJoiners) {
    constexpr int32_t kCrate = 17;  // from the scene file
    // Scene objects are not instantiated over the network; each client in the room registers the
    // same id itself. net[3] does not, yet it must still learn of the destruction when it joins.
    for (size_t i : {0, 1, 2}) net[i]->RegisterSceneObject(kCrate, OwnershipOption::Request);
    EXPECT_TRUE(net[0]->IsMine(kCrate));
    EXPECT_FALSE(net[1]->IsMine(kCrate));
    EXPECT_FALSE(net[1]->Destroy(kCrate));
    ASSERT_TRUE(net[0]->Destroy(kCrate));
    ASSERT_TRUE(net.StepUntil([&] { return net[2]->SceneObjectDestroyed(kCrate); }));
    EXPECT_TRUE(net[2].events.Saw("Destroy 17"));

    ASSERT_TRUE(net[3]->JoinRoom("Arena"));
    ASSERT_TRUE(net.StepUntil([&] { return net[3]->SceneObjectDestroyed(kCrate); }));
    // For a destroyed scene object OwnerOf returns an empty optional instead of kRoomActor.
    EXPECT_FALSE(net[3]->OwnerOf(kCrate).has_value());
}

}  // namespace
