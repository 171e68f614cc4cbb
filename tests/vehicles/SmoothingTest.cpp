// Copies of moving objects shown 0.2 s in the past between the two received states around that
// moment: halfway is halfway, a stream that stops leaves the copy at the newest state, and a copy
// with nothing received stays where it was made.
#include "VehicleRoom.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/scene/TemplateLibrary.h"
#include "vehicles/RotateObjest.h"
#include "vehicles/SmoothMove.h"

using namespace vehtest;
using engine::Quat;
using engine::Vec3;

namespace {

constexpr const char* kMover = "TestMover";

// Two clients share one object: `mine` is the owner's and `copy` is the viewer's. The template has
// no body or collider, so apart from the smoother nothing in it moves the copy.
class Smoothing : public VehicleRoom {
protected:
    void SetUp() override {
        VehicleRoom::SetUp();
        owner = &Join();
        viewer = &Join();
        for (auto& c : clients)
            In(*c, [&] {
                // Each client needs the template before the owner instantiates it, since the
                // viewer builds its copy from its own library.
                c->world->Templates().AddFromJson(
                    kMover, R"({"components": [{"type": "NetworkView"}, {"type": "SmoothMove"}]})");
            });
        In(*owner, [&] {
            engine::NetworkView* view =
                owner->net->Instantiate(kMover, {1, 2, 3}, Quat::Identity(), 0, {});
            mine = view->GetEntity().GetComponent<game::SmoothMove>();
        });
        ASSERT_TRUE(
            StepUntil([&] { return On(*viewer, mine) && On(*viewer, mine)->HasStarted(); }));
        copy = On(*viewer, mine);
    }
    // Hands a state straight to the viewer's smoother in the viewer's world. The steps a test runs
    // between two calls set the time between the states.
    void Receive(Vec3 pos, float yaw = 0) {
        In(*viewer, [&] { copy->AddStreamPack(pos, Quat::Euler(0, yaw, 0)); });
    }
    Vec3 Shown() { return copy->GetTransform().Position(); }

    Client* owner = nullptr;
    Client* viewer = nullptr;
    game::SmoothMove* mine = nullptr;
    game::SmoothMove* copy = nullptr;
};

TEST_F(Smoothing, BeforeAnyStateACopyStaysWhereItWasMade) {
    Step(30);
    EXPECT_NEAR((Shown() - Vec3{1, 2, 3}).Magnitude(), 0, 1e-5f);
}

// The states lie at 0 s and 0.1 s. Nine more frames make it 0.25 s, so the copy shows the moment
// 0.05 s: x is 5 of 10 and the yaw 45 of 90 degrees.
TEST_F(Smoothing, HalfwayBetweenTwoStatesTheCopySitsHalfway) {
    Receive({0, 0, 0}, 0);
    Step(6);  // 0.1 s later
    Receive({10, 0, 0}, 90);
    Step(9);  // the copy shows 0.2 s ago: halfway between the two
    EXPECT_NEAR(Shown().x, 5, 0.01f);
    EXPECT_NEAR(copy->GetTransform().EulerAngles().y, 45, 0.2f);
}

// One second after the last state the shown moment lies 0.8 s beyond it. Carrying on at 100 units
// a second would give x 90 instead of 10.
TEST_F(Smoothing, AStreamThatStopsLeavesTheCopyAtTheNewestStateAndNothingBeyond) {
    Receive({0, 0, 0});
    Step(6);
    Receive({10, 0, 0});
    Step(60);
    EXPECT_NEAR(Shown().x, 10, 1e-4f);
    Step(60);
    EXPECT_NEAR(Shown().x, 10, 1e-4f) << "no guessing past what arrived";
}

// Seven states with x from 0 to 6 go in and the oldest drop out, which leaves 3, 4, 5 and 6.
// `first` keeps x 0 even after that state has left the buffer.
TEST_F(Smoothing, AtMostFourStatesAreKeptAndTheFirstIsRemembered) {
    for (int i = 0; i < 7; ++i) {
        Receive({float(i), 0, 0});
        Step(1);
    }
    EXPECT_EQ(copy->BufferedPositions.size(), 4u);
    EXPECT_EQ(copy->count, 4);
    EXPECT_EQ(copy->BufferedPositions.front().pos.x, 3);
    EXPECT_EQ(copy->first.pos.x, 0);
}

TEST_F(Smoothing, WithOneStateTheCopyJumpsThereUnlessItIsNotANumber) {
    Receive({std::nanf(""), 0, 0});
    Step(2);
    EXPECT_NEAR((Shown() - Vec3{1, 2, 3}).Magnitude(), 0, 1e-5f);
    // Drops the state that is not a number, so the next one is again the only state in the buffer.
    copy->BufferedPositions.clear();
    Receive({7, 0, 0});
    Step(2);
    EXPECT_NEAR(Shown().x, 7, 1e-5f);
}

TEST_F(Smoothing, TheOwnerIsNeverMovedByItsSmoother) {
    In(*owner, [&] { mine->AddStreamPack({50, 0, 0}, Quat::Identity()); });
    Step(30);
    EXPECT_NEAR((mine->GetTransform().Position() - Vec3{1, 2, 3}).Magnitude(), 0, 1e-5f);
}

TEST(Spinning, RotorsTurnAboutTheirOwnAxesAndSyncedOnesAboutTheWorldUp) {
    engine::World world;
    engine::World::Scope scope(world);
    engine::Entity* rotor = world.CreateEntity("Rotor");
    rotor->GetTransform().SetRotation(Quat::Euler(90, 0, 0));
    auto* spin = rotor->AddComponent<game::RotateObjest>();
    spin->SetSpeed({0, 0, 60});
    world.RunFrames(30);
    // Its own z is the world's down-pointing axis after the pitch: the world yaw stays put.
    Vec3 up = rotor->GetTransform().Up();
    // Multiplying on the right turns about the rotor's own axes: 60 degrees a second for 30 frames
    // is 30 degrees. Up is compared because a turn about z moves it; after the pitch it lies along
    // the world's z, so a turn about that axis instead would leave it 30 degrees off.
    EXPECT_NEAR(Vec3::Angle(up, Quat::Euler(90, 0, 0) * Quat::Euler(0, 0, 30) * Vec3::Up()), 0,
                0.5f);
    spin->Stop();
    Quat stopped = rotor->GetTransform().Rotation();
    world.RunFrames(30);
    EXPECT_NEAR(Quat::Angle(stopped, rotor->GetTransform().Rotation()), 0, 1e-3f);

    engine::Entity* sign = world.CreateEntity("Sign");
    sign->GetTransform().SetPosition({4, 0, 0});
    sign->AddComponent<game::RotateObjectSync>();  // 30 degrees a second by default
    // Sixty frames at 30 degrees a second give a yaw of 30. The sign stands away from the origin,
    // so circling the origin instead of turning on the spot would show in its position.
    world.RunFrames(60);
    EXPECT_NEAR(sign->GetTransform().EulerAngles().y, 30, 0.5f);
    EXPECT_NEAR((sign->GetTransform().Position() - Vec3{4, 0, 0}).Magnitude(), 0, 1e-4f);
}

}  // namespace
