/*
 * Builds rooms in which several clients, each with its own world, share vehicles made from small
 * JSON templates. SetUp stores the function that loads the templates into a world, so it has to
 * run before Join, which then adds the floor, effects, cameras and controls. Place needs its
 * client joined, and GetIn needs that client's character spawned as well. These helpers step the
 * whole room until every client shows the result, so a test can check each copy straight
 * afterwards. A vehicle or character may be passed as one client's object; the helpers look up the
 * copy they need in each world.
 */
#include "VehicleRoom.h"

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/TemplateLibrary.h"
#include "vehicles/AircraftInputControllers.h"
#include "vehicles/CarCamera.h"
#include "vehicles/CarInputController.h"
#include "vehicles/CarOrPlayerSwitcher.h"
#include "vehicles/HeliCamera.h"
#include "vehicles/HorseCamera.h"
#include "vehicles/HorseInputController.h"
#include "vehicles/PlaneCamera.h"
#include "weapons/WeaponsPoolManager.h"

namespace vehtest {

namespace {

// A box car on four kit wheels; `controller` names its kind's component.
std::string CarJson(const char* controller, const char* kind, const char* extra = "") {
    // The text is joined from pieces, with `extra` placed after the last field of the controller,
    // so it must start with a comma. The pivot fields refer to the children below by name, so
    // renaming a child means changing its field too. Every car has the Rotor child, but only a
    // template that passes a "rotor" field ties it to its controller. "Takeover" lets a driver
    // become owner of a vehicle that another client placed.
    return std::string(R"({"components": [
    {"type": "NetworkView", "ownershipOption": "Takeover"},
    {"type": "Rigidbody", "mass": 1000, "centerOfMass": [0, -0.3, 0], "angularDrag": 0.5},
    {"type": "BoxCollider", "size": [1.8, 0.6, 4], "center": [0, 0.3, 0]},
    {"type": "WheeledVehicle", "topSpeed": 28},
    {"type": "SmoothMove"},
    {"type": "CarCloneAssist", "wheelPivot": "Axle"},
    {"type": ")") +
           controller + R"(", "vehicleType": ")" + kind + R"(", "maxHP": 100,
     "expPoints": 25, "PlayerPlacePivot": "Seat", "cameraFPSPivot": "Eyes", "hudPivot": "Tag",
     "FumePivot": "Fume", "FrontWheelPivots": ["FL", "FR"], "BackWheelPivots": ["RL", "RR"])" +
           extra + R"(}],
  "children": [
    {"name": "FL", "position": [-0.8, -0.2, 1.4],
     "components": [{"type": "VehicleWheel", "steered": true, "driven": false}]},
    {"name": "FR", "position": [0.8, -0.2, 1.4],
     "components": [{"type": "VehicleWheel", "steered": true, "driven": false}]},
    {"name": "RL", "position": [-0.8, -0.2, -1.4],
     "components": [{"type": "VehicleWheel", "handbrake": true}]},
    {"name": "RR", "position": [0.8, -0.2, -1.4],
     "components": [{"type": "VehicleWheel", "handbrake": true}]},
    {"name": "Axle", "position": [0, -0.2, 0]},
    {"name": "Seat", "position": [0, 0.5, 0]},
    {"name": "Eyes", "position": [0, 1.2, 0.3]},
    {"name": "Tag", "position": [0, 2.5, 0]},
    {"name": "Fume", "position": [0, 0.6, 1.8]},
    {"name": "Rotor", "position": [0, 1.2, 0], "components": [
        {"type": "RotateObjest", "angles": [0, 720, 0]}]}]})";
}

// The pivots lie below Body and not below the root, so they are given as paths such as
// "Body/Seat". The body starts kinematic, so the helicopter neither falls nor gets pushed before
// something changes that.
constexpr const char* kHeliJson = R"({"components": [
    {"type": "NetworkView", "ownershipOption": "Takeover"},
    {"type": "Rigidbody", "mass": 800, "isKinematic": true},
    {"type": "BoxCollider", "size": [2, 2, 5], "center": [0, 1, 0]},
    {"type": "TransformSync"},
    {"type": "HelicopterController", "vehicleType": "Heli", "maxHP": 100, "heliBody": "Body",
     "PlayerPlacePivot": "Body/Seat", "cameraFPSPivot": "Body/Eyes", "FumePivot": "Body",
     "rotor": "Body/Rotor"}],
  "children": [
    {"name": "Body", "children": [
        {"name": "Seat", "position": [0, 1, 0.5]},
        {"name": "Eyes", "position": [0, 1.6, 1]},
        {"name": "Rotor", "position": [0, 2.4, 0],
         "components": [{"type": "RotateObjest", "angles": [0, 900, 0]}]}]}]})";

// Seat serves both as the rider's place and as the fume pivot, which keeps the template to a
// single child.
constexpr const char* kPlaneJson = R"({"components": [
    {"type": "NetworkView", "ownershipOption": "Takeover"},
    {"type": "Rigidbody", "mass": 600, "isKinematic": true},
    {"type": "BoxCollider", "size": [8, 1, 6], "center": [0, 1, 0]},
    {"type": "AeroplaneFlightModel"},
    {"type": "TransformSync"},
    {"type": "PlaneController", "vehicleType": "Plane", "maxHP": 80, "PlayerPlacePivot": "Seat",
     "FumePivot": "Seat"}],
  "children": [{"name": "Seat", "position": [0, 1, 0]}]})";

// The horse has a character controller where the others have a rigid body. Its capsule is 2 high
// and centred at 1, so it reaches from 0 to 2 and the feet are at the entity's origin.
constexpr const char* kHorseJson = R"({"components": [
    {"type": "NetworkView", "ownershipOption": "Takeover"},
    {"type": "CharacterController", "radius": 0.6, "height": 2, "center": [0, 1, 0]},
    {"type": "DamageReciver2"},
    {"type": "TransformSync"},
    {"type": "HorseController", "vehicleType": "Horse", "maxHP": 60, "PlayerPlacePivot": "Saddle"}],
  "children": [{"name": "Saddle", "position": [0, 1.6, 0]}]})";

}  // namespace

void VehicleRoom::SetUp() {
    RoomTest::SetUp();
    // Before joining: a late joiner builds the vehicles already in the room from these.
    prepareWorld = [](engine::World& world) {
        engine::TemplateLibrary& templates = world.Templates();
        templates.AddFromJson(kCar, CarJson("CarController", "Car"));
        templates.AddFromJson(kMoto, CarJson("MotoController", "Moto"));
        templates.AddFromJson(kRotorCar,
                              CarJson("PlaneCarController", "Car", R"(, "rotor": "Rotor")"));
        templates.AddFromJson(kHeli, kHeliJson);
        templates.AddFromJson(kPlane, kPlaneJson);
        templates.AddFromJson(kHorse, kHorseJson);
        // The effects have no components; they exist so that Live can count them by name.
        templates.AddFromJson(kFire, R"({"components": []})");
        templates.AddFromJson(kBlast, R"({"components": []})");
    };
}

Client& VehicleRoom::Join() {
    Client& c = AddClient();
    // Makes this client's world the current one while its objects are created; without it they
    // could end up tied to another client's world.
    engine::World::Scope scope(*c.world);
    engine::Entity* ground = c.world->CreateEntity("Ground");
    // The box is 1 high and centred at -0.5, which puts the top of the floor at y 0, the height
    // the tests spawn characters at.
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({600, 1, 600});

    engine::Entity* pools = c.world->CreateEntity("WeaponsPool");
    auto* pool = pools->AddComponent<game::WeaponsPoolManager>();
    pool->carFire = engine::TemplateRef(kFire);
    pool->carExplosion = engine::TemplateRef(kBlast);

    engine::Entity* camera = c.world->CreateEntity("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<game::CarCamera>();
    camera->AddComponent<game::HeliCamera>();
    camera->AddComponent<game::HorseCamera>();
    camera->AddComponent<game::PlaneCamera>()->autoTargetPlayer = false;
    // The four cameras are of different types, so each is cast to the common base to fit in one
    // list. All start switched off, so none of them moves the camera entity until it is enabled.
    for (auto* cam : {static_cast<engine::Component*>(camera->GetComponent<game::CarCamera>()),
                      static_cast<engine::Component*>(camera->GetComponent<game::HeliCamera>()),
                      static_cast<engine::Component*>(camera->GetComponent<game::HorseCamera>()),
                      static_cast<engine::Component*>(camera->GetComponent<game::PlaneCamera>())})
        cam->SetEnabled(false);
    c.world->CreateEntity("Switcher")->AddComponent<game::CarOrPlayerSwitcher>();

    engine::Entity* controls = c.world->CreateEntity("VehicleControls");
    // The car's input is left as created, while the other three start switched off and have to be
    // enabled before they act.
    controls->AddComponent<game::CarInputController>();
    controls->AddComponent<game::HeliInputController>()->SetEnabled(false);
    controls->AddComponent<game::PlaneInputController>()->SetEnabled(false);
    controls->AddComponent<game::HorseInputController>()->SetEnabled(false);
    return c;
}

game::Vehicle* VehicleRoom::Place(Client& c, const std::string& templateName,
                                  engine::Vec3 position) {
    engine::World::Scope scope(*c.world);
    engine::NetworkView* view =
        c.net->Instantiate(templateName, position, engine::Quat::Identity(), 0, {});
    // EXPECT records the failure but does not stop, hence the null return before the view is used.
    EXPECT_NE(view, nullptr);
    if (!view) return nullptr;
    // Finds the controller through its base class, so the same line serves cars, aircraft and
    // horses.
    auto* vehicle = view->GetEntity().GetComponent<game::Vehicle>();
    // A copy that exists but has not started does not count yet. If the wait runs out, the failure
    // is recorded and the vehicle is still returned, so the test goes on.
    EXPECT_TRUE(StepUntil([&] {
        for (auto& other : clients) {
            game::Vehicle* copy = On(*other, vehicle);
            if (!copy || !copy->HasStarted()) return false;
        }
        return true;
    }));
    return vehicle;
}

void VehicleRoom::GetIn(Client& c, game::Vehicle* vehicle) {
    game::Vehicle* mine = On(c, vehicle);
    In(c, [&] {
        // Sets the vehicle in reach by hand, so the character need not walk up to it. It has to be
        // c's own copy, because the switcher acts in c's world.
        c.player->triggerdCar = mine;
        game::CarOrPlayerSwitcher::instance->EnterCar();
    });
    EXPECT_TRUE(StepUntil([&] { return SeatedEverywhere(c.player, true); }, 60));
    // The wait above looks only at isInCar; five more steps give owner, parent and driver time to
    // arrive on the other clients too.
    Step(5);
}

void VehicleRoom::GetOut(Client& c) {
    In(c, [&] { game::CarOrPlayerSwitcher::instance->GetOutFromCar(); });
    EXPECT_TRUE(StepUntil([&] { return SeatedEverywhere(c.player, false); }, 60));
    Step(5);
}

// A client without a copy of the character gives false for either value of `seated`, so waits go
// on until a late joiner has built it. Which vehicle or seat it is makes no difference here.
bool VehicleRoom::SeatedEverywhere(const game::CharacterMotor* motor, bool seated) {
    for (auto& other : clients) {
        game::CharacterMotor* copy = CopyOn(*other, motor);
        if (!copy || copy->isInCar != seated) return false;
    }
    return true;
}

int VehicleRoom::Live(Client& c, const std::string& templateName) {
    int n = 0;
    // Each entity is counted through its transform if its name begins with the template's.
    // Anything after that is ignored, so counting "TestCar" would also take in "TestCarFire".
    // Entities already asked to be destroyed are left out even while they are still in the world.
    for (auto* e : c.world->FindObjectsOfType<engine::Transform>(false))
        if (e->GetEntity().name.rfind(templateName, 0) == 0 && !e->GetEntity().IsDestroyRequested())
            ++n;
    return n;
}

}  // namespace vehtest
