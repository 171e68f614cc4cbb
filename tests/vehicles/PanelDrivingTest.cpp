// The game window's vehicle panels drive the vehicle the local player sits in: a finger held on
// a pedal or an engine button, as a script's touches and clicks press them, moves the vehicle,
// and the panel's GET OUT leaves it.
#include <string>

#include "VehicleRoom.h"
#include "character/CharacterMotor.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "sim/ScenarioScript.h"
#include "sim/ScriptedPlayer.h"
#include "ui/GameWindow.h"
#include "vehicles/CarController.h"
#include "vehicles/HelicopterController.h"

using namespace vehtest;
using engine::Vec2;
using engine::Vec3;
using Kind = game::ScriptEvent::Kind;

namespace {

// A test joins through JoinWithWindow, seats the player, and then presses controls as a script
// would: a path in the window gives a screen point, the point goes into a touch event, and the
// scripted player delivers it. What follows is read from the vehicle and from which panels are
// showing.
class PanelDriving : public VehicleRoom {
protected:
    // A client whose map carries the game window (with its own vehicle inputs in place of the
    // room's bare ones) and a scripted player to press it.
    Client& JoinWithWindow() {
        Client& c = Join();
        In(c, [&] {
            // The room's own controls go first, so that the client does not end up with two sets
            // of vehicle inputs.
            if (engine::Transform* bare = FindRoot(c, "VehicleControls"))
                engine::Destroy(&bare->GetEntity());
            window = c.world->InstantiateTemplate("GameWindow");
            scripted =
                c.world->CreateEntity("ScriptedPlayer")->AddComponent<game::ScriptedPlayer>();
        });
        EXPECT_NE(window, nullptr);
        Step(2);
        In(c, [&] { window->GetComponent<game::GameWindow>()->HideNetworkConnectionPanel(); });
        return c;
    }
    static engine::Transform* FindRoot(Client& c, const std::string& name) {
        // Looks at parentless transforms alone, so a child with the same name is passed over. The
        // result is null when no root matches.
        for (auto* t : c.world->FindObjectsOfType<engine::Transform>(true))
            if (!t->Parent() && t->GetEntity().name == name) return t;
        return nullptr;
    }
    bool Shown(Client& c, const std::string& path) {
        bool shown = false;
        In(c, [&] {
            engine::Transform* t = window->GetTransform().Find(path);
            // A control counts as shown only when its parents are active too. A path that finds
            // nothing reads as not shown, just like a hidden control.
            shown = t && t->GetEntity().ActiveInHierarchy();
        });
        return shown;
    }
    // The control's middle in screenshot pixels (top left origin), as a script names points.
    Vec2 PointOf(Client& c, const std::string& path) {
        Vec2 p;
        In(c, [&] {
            engine::Transform* t = window->GetTransform().Find(path);
            // A wrong path is reported as a failure here and the point keeps its default value,
            // instead of a null being followed.
            EXPECT_NE(t, nullptr) << path;
            if (!t) return;
            Vec2 centre =
                t->GetEntity().GetComponent<engine::RectTransform>()->ScreenRect().Center();
            // ScreenRect counts y from the bottom and scripts count it from the top, so y is
            // flipped: on a screen 720 high, a centre at 100 becomes 620.
            p = {centre.x, static_cast<float>(engine::Screen::Height()) - centre.y};
        });
        return p;
    }
    bool Play(Client& c, game::ScriptEvent event) {
        bool delivered = false;
        // Deliver's result says whether the event was taken, and refused is handed along for the
        // reason, which the tests print when an assertion fails.
        In(c, [&] { delivered = scripted->Deliver(event, refused); });
        return delivered;
    }
    bool Finger(Client& c, engine::TouchPhase phase, Vec2 at) {
        game::ScriptEvent e;
        e.kind = Kind::Touch;
        // The finger number is the same for each phase, so that Ended lifts the very touch that
        // Began put down.
        e.finger = 1;
        e.phase = phase;
        e.value = at;
        return Play(c, e);
    }
    bool Click(Client& c, const std::string& name) {
        game::ScriptEvent e;
        e.kind = Kind::Click;
        e.text = name;
        return Play(c, e);
    }
    // There is one window and one scripted player per test, so a second JoinWithWindow would
    // replace both. Further clients come in through plain Join.
    engine::Entity* window = nullptr;
    game::ScriptedPlayer* scripted = nullptr;
    std::string refused;
};

TEST_F(PanelDriving, AFingerHeldOnTheAcceleratorDrivesTheCarAndGetOutLeavesIt) {
    Client& a = JoinWithWindow();
    Spawn(a, {0, 0, -5});
    auto* car = dynamic_cast<game::CarController*>(Place(a, kCar, {0, 0.6f, 0}));
    ASSERT_NE(car, nullptr);
    GetIn(a, car);
    ASSERT_TRUE(Shown(a, "MainUI/CarControlsPanel/Driving/Accelerate"));
    EXPECT_FALSE(Shown(a, "MainUI/PlayerControlsPanel"));
    EXPECT_TRUE(Shown(a, "MainUI/CarControlsPanel/Armour"));
    // Position and heading are taken before the press. The dot product further down then counts
    // just the distance covered along that heading, not sideways drift or settling.
    Vec3 start = car->GetTransform().Position();
    Vec3 forward = car->GetTransform().Forward();
    ASSERT_TRUE(Finger(a, engine::TouchPhase::Began,
                       PointOf(a, "MainUI/CarControlsPanel/Driving/Accelerate")))
        << refused;
    // No touch event is sent during these two seconds: a finger counts as held from Began until
    // Ended.
    Seconds(2);
    EXPECT_EQ(car->accel, 1);
    float driven = Vec3::Dot(car->GetTransform().Position() - start, forward);
    EXPECT_GT(driven, 2.0f) << "the held pedal pushes the car forward";
    ASSERT_TRUE(Finger(a, engine::TouchPhase::Ended,
                       PointOf(a, "MainUI/CarControlsPanel/Driving/Accelerate")));
    Step(2);
    EXPECT_EQ(car->accel, 0) << "lifting the finger lets the pedal go";

    ASSERT_TRUE(Click(a, "GET OUT")) << refused;
    // Leaving has to reach every client, so the room gets up to 120 steps for it. The panels are
    // looked at a few steps later.
    EXPECT_TRUE(StepUntil([&] { return SeatedEverywhere(a.player, false); }, 120));
    Step(5);
    EXPECT_TRUE(Shown(a, "MainUI/PlayerControlsPanel"));
    EXPECT_FALSE(Shown(a, "MainUI/CarControlsPanel/Driving"));
    EXPECT_FALSE(Shown(a, "MainUI/CarControlsPanel/Armour"));
}

TEST_F(PanelDriving, AFingerHeldOnEngineUpLiftsTheHelicopter) {
    Client& a = JoinWithWindow();
    Spawn(a, {0, 0, -5});
    game::Vehicle* heli = Place(a, kHeli, {0, 0.6f, 0});
    ASSERT_NE(heli, nullptr);
    GetIn(a, heli);
    ASSERT_TRUE(Shown(a, "MainUI/HeliControlsPanel/Driving/EngineUp"));
    // The height is read just before the press, so the climb is measured from where the helicopter
    // stands and not from the 0.6 it was placed at.
    float y0 = heli->GetTransform().Position().y;
    ASSERT_TRUE(Finger(a, engine::TouchPhase::Began,
                       PointOf(a, "MainUI/HeliControlsPanel/Driving/EngineUp")))
        << refused;
    Seconds(3);
    EXPECT_GT(heli->GetTransform().Position().y - y0, 1.0f) << "the held engine button climbs";
    ASSERT_TRUE(Finger(a, engine::TouchPhase::Ended,
                       PointOf(a, "MainUI/HeliControlsPanel/Driving/EngineUp")));
}

TEST_F(PanelDriving, APassengerSeesOnlyTheLeaveButton) {
    Client& a = JoinWithWindow();
    Client& b = Join();
    Spawn(a, {0, 0, -5});
    Spawn(b, {3, 0, -5});
    auto* car = dynamic_cast<game::CarController*>(Place(b, kCar, {0, 0.6f, 0}));
    ASSERT_NE(car, nullptr);
    // The order decides the seats: b gets in first and drives, so a, getting in second, is the
    // passenger.
    GetIn(b, car);
    GetIn(a, car);
    ASSERT_TRUE(a.player->isInCar);
    EXPECT_FALSE(a.player->IsMainDriver());
    EXPECT_TRUE(Shown(a, "MainUI/CarControlsPanel/LeaveCar"));
    // These are hidden although a sits in the car, so it is being the main driver that brings up
    // the pedals and the fire button, not just being seated.
    EXPECT_FALSE(Shown(a, "MainUI/CarControlsPanel/Driving/Accelerate"));
    EXPECT_FALSE(Shown(a, "MainUI/CarControlsPanel/Driving/Fire"));
    EXPECT_FALSE(Shown(a, "MainUI/PlayerControlsPanel"));
}

}  // namespace
