// The cameras of vehicle mode: the switch enables the one of the kind, the car camera rides
// behind and above and draws back with speed, the first-person views toggle, the helicopter
// camera hangs behind the body, the aeroplane camera builds a fresh rig that catches up.
#include "VehicleRoom.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "vehicles/CarCamera.h"
#include "vehicles/CarOrPlayerSwitcher.h"
#include "vehicles/HeliCamera.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/HorseCamera.h"
#include "vehicles/PlaneCamera.h"

using namespace vehtest;
using engine::Vec3;

namespace {

class Cameras : public VehicleRoom {
protected:
    // The lookup runs inside In, so that it is this client's world and not another's that is
    // searched; the result is handed out through the captured variable.
    engine::Entity* MainCamera(Client& c) {
        engine::Entity* cam = nullptr;
        In(c, [&] { cam = c.world->FindWithTag("MainCamera"); });
        return cam;
    }
    // The static instance is read inside In for the same reason: the switcher wanted is the one of
    // this client.
    game::CarOrPlayerSwitcher* Switcher(Client& c) {
        game::CarOrPlayerSwitcher* s = nullptr;
        In(c, [&] { s = game::CarOrPlayerSwitcher::instance; });
        return s;
    }
};

struct CameraCase {
    const char* name;
    const char* vehicle;
    const char* camera;  // the component that drives
};

class CameraOfKind : public Cameras, public ::testing::WithParamInterface<CameraCase> {};

// Exactly one of the three listed cameras may be on, the one named by the case. PlaneCamera is not
// in the list, so for the aeroplane all three must be off, and the activeCamera check is skipped
// for it.
TEST_P(CameraOfKind, GettingInEnablesTheCameraOfTheKindAndGettingOutDisablesIt) {
    const CameraCase& k = GetParam();
    Client& a = Join();
    Spawn(a, {0, 0, -8});
    game::Vehicle* v = Place(a, k.vehicle, {0, 2, 0});
    GetIn(a, v);
    engine::Entity* cam = MainCamera(a);
    // A type that is not registered, or a camera entity without that component, counts as not
    // enabled.
    auto enabled = [&](const char* type) {
        const engine::TypeInfo* info = engine::TypeRegistry::Find(type);
        engine::Component* c = info ? cam->GetComponent(*info) : nullptr;
        return c && c->IsEnabled();
    };
    const char* all[] = {"CarCamera", "HeliCamera", "HorseCamera"};
    for (const char* type : all) EXPECT_EQ(enabled(type), std::string(type) == k.camera) << type;
    if (std::string(k.camera) != "PlaneCamera") {
        EXPECT_EQ(Switcher(a)->activeCamera->GetType().name, std::string(k.camera));
    }
    GetOut(a);
    for (const char* type : all) EXPECT_FALSE(enabled(type)) << type;
}

// Car and motorbike share CarCamera, so there are five vehicles but only four kinds of camera.
INSTANTIATE_TEST_SUITE_P(Kinds, CameraOfKind,
                         ::testing::Values(CameraCase{"Car", kCar, "CarCamera"},
                                           CameraCase{"Motorbike", kMoto, "CarCamera"},
                                           CameraCase{"Helicopter", kHeli, "HeliCamera"},
                                           CameraCase{"Horse", kHorse, "HorseCamera"},
                                           CameraCase{"Aeroplane", kPlane, "PlaneCamera"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cameras, TheCarCameraRidesBehindAndAboveAndDrawsBackWithSpeed) {
    Client& a = Join();
    Spawn(a, {0, 0, -8});
    game::Vehicle* car = Place(a, kCar, {0, 0.6f, 0});
    GetIn(a, car);
    // The camera is given three seconds to settle, as the distances below are those of its resting
    // place behind a standing car that faces +z.
    Seconds(3);
    auto* camera = MainCamera(a)->GetComponent<game::CarCamera>();
    Vec3 carAt = V(a, car)->GetTransform().Position();
    Vec3 camAt = camera->GetTransform().Position();
    EXPECT_NEAR(carAt.z - camAt.z, 7.12f, 0.2f);
    EXPECT_NEAR(camAt.y - carAt.y, 2.94f, 0.2f);
    EXPECT_GT(camera->GetTransform().Forward().z, 0.9f) << "looking where the car goes";
    // FollowDistance is asked directly, without driving: at 100 the distance is one and a half
    // times the resting one, 7.12 * 1.5 = 10.68.
    EXPECT_NEAR(camera->FollowDistance(100), 7.12f * 1.5f, 1e-4f);
    camera->EnterBackViewMode();
    EXPECT_TRUE(camera->IsInBackViewMode());
    Seconds(3);
    EXPECT_LT(camera->GetTransform().Forward().z, -0.9f) << "looking back";
    // Looking back puts the camera in front of the car, so its z must now be greater. carAt was
    // read before the turn, which holds because the car has not been driven.
    EXPECT_GT(camera->GetTransform().Position().z, carAt.z + 6);
}

// The first toggle goes to the first-person view and the second back to the follow view. With the
// pivot then removed, a third toggle has nowhere to put the camera and must leave it in the follow
// view.
TEST_F(Cameras, TogglingTwiceInACarReturnsToTheFollowViewAndACarWithoutAPivotNeverLeavesIt) {
    Client& a = Join();
    Spawn(a, {0, 0, -8});
    game::Vehicle* car = Place(a, kCar, {0, 0.6f, 0});
    GetIn(a, car);
    auto* camera = MainCamera(a)->GetComponent<game::CarCamera>();
    In(a, [&] { Switcher(a)->TottleCameras(); });
    EXPECT_TRUE(camera->InFPSMode());
    // The toggle only changes the mode; frames have to run before the camera is compared with the
    // pivot.
    Step(2);
    Vec3 eyes = V(a, car)->cameraFPSPivot->Position();
    EXPECT_NEAR((camera->GetTransform().Position() - eyes).Magnitude(), 0, 1e-4f);
    In(a, [&] { Switcher(a)->TottleCameras(); });
    EXPECT_FALSE(camera->InFPSMode());
    V(a, car)->cameraFPSPivot = nullptr;
    In(a, [&] { Switcher(a)->TottleCameras(); });
    EXPECT_FALSE(camera->InFPSMode());
}

// Distances are measured from CamTarget, the transform the camera follows, and not from the
// helicopter's own. At rest the camera is 8 behind it, 4.05 above it and tilted down by 9 degrees.
TEST_F(Cameras, TheHelicopterCameraHangsBehindTheBodyAndHasACockpitView) {
    Client& a = Join();
    Spawn(a, {0, 0, -8});
    auto* heli = Place<game::HelicopterController>(a, kHeli, {0, 20, 0});
    GetIn(a, heli);
    auto* camera = MainCamera(a)->GetComponent<game::HeliCamera>();
    EXPECT_EQ(camera->Target.Get(), heli->CamTarget());
    Seconds(3);
    Vec3 body = heli->CamTarget()->Position();
    Vec3 at = camera->GetTransform().Position();
    EXPECT_NEAR(body.z - at.z, 8, 0.1f);
    EXPECT_NEAR(at.y - body.y, 4.05f, 0.1f);
    EXPECT_NEAR(camera->GetTransform().LocalEulerAngles().x, 9, 0.01f);
    In(a, [&] { Switcher(a)->TottleCameras(); });
    Step(2);
    EXPECT_NEAR((camera->GetTransform().Position() - heli->cameraFPSPivot->Position()).Magnitude(),
                0, 1e-4f);
    In(a, [&] { Switcher(a)->TottleCameras(); });
    EXPECT_FALSE(camera->InFPSMode());
}

TEST_F(Cameras, EveryTimeTheAeroplaneCameraIsEnabledAFreshRigGlidesFromTheOrigin) {
    Client& a = Join();
    Spawn(a, {0, 0, -8});
    game::Vehicle* plane = Place(a, kPlane, {40, 0.6f, 0});
    engine::Transform* rig = nullptr;
    // The aeroplane is entered straight through the switcher, with the vehicle to enter set by
    // hand, so that the rig can be caught at the origin before a frame has moved it.
    In(a, [&] {
        a.player->triggerdCar = V(a, plane);
        Switcher(a)->EnterCar();
        rig = &a.world->Find("camRig")->GetTransform();
    });
    ASSERT_TRUE(rig);
    // The main camera hangs two levels below the rig, with one transform between them.
    EXPECT_EQ(MainCamera(a)->GetTransform().Parent()->Parent(), rig);
    EXPECT_NEAR(rig->Position().Magnitude(), 0, 1e-5f);
    Step(1);
    // One frame of gliding at 3 per second from the origin.
    EXPECT_NEAR(rig->Position().x, 40 * 3 / 60.0f, 0.5f);
    Seconds(4);
    // After four more seconds little of the gap is left, so a loose lower bound is enough.
    EXPECT_GT(rig->Position().x, 35);
    auto* follower = rig->GetEntity().GetComponent<game::PlaneCamera>();
    ASSERT_TRUE(follower);
    EXPECT_FALSE(follower->autoTargetPlayer);
    // The rig carries a PlaneCamera of its own that does the following, so the one on the main
    // camera must be off, or two would be at work.
    EXPECT_FALSE(MainCamera(a)->GetComponent<game::PlaneCamera>()->IsEnabled());
}

// The height is the same 2.94 as for the car camera, but the distance only has a lower bound of 5.
TEST_F(Cameras, TheHorseCameraFollowsBehindTheHorse) {
    Client& a = Join();
    Spawn(a, {0, 0, -8});
    game::Vehicle* horse = Place(a, kHorse, {0, 0, 0});
    GetIn(a, horse);
    Seconds(3);
    auto* camera = MainCamera(a)->GetComponent<game::HorseCamera>();
    Vec3 at = camera->GetTransform().Position();
    Vec3 horseAt = V(a, horse)->GetTransform().Position();
    EXPECT_LT(at.z, horseAt.z - 5);
    EXPECT_NEAR(at.y, horseAt.y + 2.94f, 0.3f);
    // These two calls are checked by the values they leave behind, with no frame run in between,
    // so they must set them at once.
    camera->updateDistance(1);
    EXPECT_FLOAT_EQ(camera->wantedDistance, 16);
    camera->SetType(1);
    EXPECT_FLOAT_EQ(camera->initNearDistance, 15);
}

}  // namespace
