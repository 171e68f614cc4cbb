// Ownership options: fixed objects never change hands, take-over objects pass at once, request
// objects ask their current owner, who decides; every transfer is announced to all.

#include <gtest/gtest.h>

#include "NetHarness.h"

namespace {

using namespace nettest;

// All three clients are in the room, with net[i] as actor i + 1 and net[0] as master. Owners in
// the checks are actor numbers, so an owner of 3 means net[2].
class Ownership : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) net.AddClient();
        ASSERT_TRUE(net.ConnectAll());
        ASSERT_TRUE(net.Gather("Arena"));
    }
    // Returns only after the object has been looked for on every client, so a later request
    // concerns an object that all of them know. It uses EXPECT_TRUE because gtest's ASSERT macros
    // need a function returning void.
    int32_t Spawn(TestClient& c, OwnershipOption option, bool roomObject = false) {
        int32_t view = c->Instantiate("Car", {}, {0, 0, 0, 1}, {}, {0, option, roomObject});
        EXPECT_TRUE(net.StepUntil([&] {
            for (auto& other : net.clients) {
                if (!(*other)->FindObject(view)) return false;
            }
            return true;
        }));
        return view;
    }
    // Builds the line that Recorder writes for a transfer, new owner before previous one:
    // Announced(1001, 3, 1) gives "Owner 1001 3 1".
    std::string Announced(int32_t view, int32_t owner, int32_t previous) {
        return "Owner " + std::to_string(view) + " " + std::to_string(owner) + " " +
               std::to_string(previous);
    }
    NetHarness net;
};

TEST_F(Ownership, FixedObjectsNeverChangeHands) {
    int32_t view = Spawn(net[0], OwnershipOption::Fixed);
    // A true result does not mean that ownership was granted; it is true here even for a fixed
    // object. The outcome shows only in OwnerOf after stepping.
    ASSERT_TRUE(net[1]->RequestOwnership(view));
    net.StepFor(0.2);
    for (auto& c : net.clients) EXPECT_EQ((*c)->OwnerOf(view), 1);
    EXPECT_FALSE(net[0].events.Saw("OwnershipRequest " + std::to_string(view) + " 2"));
}

TEST_F(Ownership, TakeOverIsGrantedAtOnceAndAnnouncedToAll) {
    int32_t view = Spawn(net[0], OwnershipOption::TakeOver);
    ASSERT_TRUE(net[2]->RequestOwnership(view));
    for (auto& c : net.clients) {
        ASSERT_TRUE(net.StepUntil([&] { return c->events.Saw(Announced(view, 3, 1)); }));
        EXPECT_EQ((*c)->OwnerOf(view), 3);
    }
    EXPECT_TRUE(net[2]->IsMine(view));
    EXPECT_FALSE(net[0]->IsMine(view));
    // A take-over is granted without consulting the owner, so net[0] hears of the transfer but
    // never of a request.
    EXPECT_FALSE(net[0].events.Saw("OwnershipRequest " + std::to_string(view) + " 3"));
}

TEST_F(Ownership, RequestAsksTheOwnerWithTheRequesterAndTheObject) {
    int32_t view = Spawn(net[0], OwnershipOption::Request);
    ASSERT_TRUE(net[1]->RequestOwnership(view));
    ASSERT_TRUE(net.StepUntil(
        [&] { return net[0].events.Saw("OwnershipRequest " + std::to_string(view) + " 2"); }));
    // Nothing changes until the owner decides.
    net.StepFor(0.1);
    EXPECT_EQ(net[1]->OwnerOf(view), 1);
    // The owner answers a request by transferring the object itself. It gives up control inside
    // this call, while the requester's control is checked only after the announcement has arrived.
    ASSERT_TRUE(net[0]->TransferOwnership(view, 2));
    EXPECT_FALSE(net[0]->IsMine(view));  // stops streaming at once
    for (auto& c : net.clients) {
        ASSERT_TRUE(net.StepUntil([&] { return c->events.Saw(Announced(view, 2, 1)); }));
    }
    EXPECT_TRUE(net[1]->IsMine(view));
}

TEST_F(Ownership, AnOwnerMayRefuseByIgnoringTheRequest) {
    int32_t view = Spawn(net[0], OwnershipOption::Request);
    ASSERT_TRUE(net[2]->RequestOwnership(view));
    // Waiting until the owner has been asked matters: otherwise an unchanged owner could just mean
    // that the request was still on its way.
    ASSERT_TRUE(net.StepUntil(
        [&] { return net[0].events.Saw("OwnershipRequest " + std::to_string(view) + " 3"); }));
    net.StepFor(0.2);
    for (auto& c : net.clients) EXPECT_EQ((*c)->OwnerOf(view), 1);
}

TEST_F(Ownership, RoomObjectRequestsGoToTheMaster) {
    int32_t view = Spawn(net[0], OwnershipOption::Request, true);
    // The transfer is made from inside the notification, so this also exercises calling back into
    // the client while it is delivering events. The room owns the object, which is why the
    // announcement names kRoomActor as previous owner and not actor 1.
    net[0].events.onOwnershipRequest = [&](int32_t v, int32_t requester) {
        net[0]->TransferOwnership(v, requester);
    };
    ASSERT_TRUE(net[2]->RequestOwnership(view));
    ASSERT_TRUE(net.StepUntil([&] { return net[1].events.Saw(Announced(view, 3, kRoomActor)); }));
    EXPECT_TRUE(net[2]->IsMine(view));
    EXPECT_FALSE(net[0]->IsMine(view));
}

TEST_F(Ownership, OnlyTheControllerOrMasterMayTransfer) {
    int32_t view = Spawn(net[1], OwnershipOption::Request);
    // Actor 3 may not hand itself an object of actor 2; the call is refused locally, before any
    // stepping.
    EXPECT_FALSE(net[2]->TransferOwnership(view, 3));
    ASSERT_TRUE(net[0]->TransferOwnership(view, 3));  // the master may
    ASSERT_TRUE(net.StepUntil([&] { return net[1]->OwnerOf(view) == 3; }));
    // The room holds actors 1 to 3, so even the master is refused when it names actor 9.
    EXPECT_FALSE(net[0]->TransferOwnership(view, 9));  // nobody of that number
}

TEST_F(Ownership, SceneObjectsFollowTheirDeclaredOption) {
    constexpr int32_t kCar = 40, kTree = 41;
    for (auto& c : net.clients) {
        (*c)->RegisterSceneObject(kCar, OwnershipOption::TakeOver);
        (*c)->RegisterSceneObject(kTree, OwnershipOption::Fixed);
    }
    ASSERT_TRUE(net[1]->RequestOwnership(kCar));
    ASSERT_TRUE(net[1]->RequestOwnership(kTree));
    ASSERT_TRUE(net.StepUntil([&] { return net[2]->OwnerOf(kCar) == 2; }));
    // Gives the request for the fixed tree time to be handled, so that its unchanged owner below
    // is a result and not a delay.
    net.StepFor(0.1);
    EXPECT_TRUE(net[1]->IsMine(kCar));
    EXPECT_EQ(net[2]->OwnerOf(kTree), kRoomActor);
    EXPECT_TRUE(net[0]->IsMine(kTree));

    // A taken-over scene object goes back to the room when its holder leaves; late joiners hear
    // of holders that are still there.
    ASSERT_TRUE(net[1]->LeaveRoom());
    ASSERT_TRUE(net.StepUntil([&] { return net[2]->OwnerOf(kCar) == kRoomActor; }));
    EXPECT_TRUE(net[0]->IsMine(kCar));
    ASSERT_TRUE(net[2]->RequestOwnership(kCar));
    ASSERT_TRUE(net.StepUntil([&] { return net[0]->OwnerOf(kCar) == 3; }));
    ASSERT_TRUE(net[1]->JoinRoom("Arena"));
    // net[1] knew the car before it left, so the owner counts only together with InRoom(): it must
    // be what the client holds after rejoining.
    ASSERT_TRUE(net.StepUntil([&] { return net[1]->InRoom() && net[1]->OwnerOf(kCar) == 3; }));
}

// Unlike a room object, this one has a creator who is still present. When holder 3 leaves, it goes
// back to actor 2 and not to the room or the master.
TEST_F(Ownership, ATakenOverObjectReturnsToItsCreatorWhenTheHolderLeaves) {
    int32_t view = Spawn(net[1], OwnershipOption::TakeOver);
    ASSERT_TRUE(net[2]->RequestOwnership(view));
    ASSERT_TRUE(net.StepUntil([&] { return net[0]->OwnerOf(view) == 3; }));
    ASSERT_TRUE(net[2]->LeaveRoom());
    ASSERT_TRUE(net.StepUntil([&] { return net[0]->OwnerOf(view) == 2; }));
    EXPECT_TRUE(net[1]->IsMine(view));
}

}  // namespace
