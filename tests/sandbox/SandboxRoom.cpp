/*
 * Builds the world that the sandbox tests play in: JSON templates for the character's hands and
 * four inventory items, a floor, and helpers to reach the same object in each client's world.
 * SetUp fills the settings inherited from RoomTest, and the prepareWorld hook then registers
 * templates and floor in a world it is given. Each client has its own world, so helpers take the
 * client whose copy is wanted. Objects are matched between clients by view identifier. Spawning is
 * asynchronous: SpawnFrom asks through the hands, then steps the room until the item arrives.
 */
#include "SandboxRoom.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"

namespace sandboxtest {

namespace {

// The character of the character tests, with inventory hands, a holding point and its line.
constexpr const char* kHands = R"({"type": "PlayerInventaryManager", "bodyContainer": "Body",
     "itemPivotContainer": "ItemPivot", "connectionLine": "Line"})";
// Two siblings without enclosing brackets, because the text is spliced into a list of children.
// The names have to match itemPivotContainer and connectionLine in kHands.
constexpr const char* kHandsChildren = R"({"name": "ItemPivot"},
    {"name": "Line", "components": [{"type": "InventoryConnectionLine"}]})";

constexpr const char* kCrateJson = R"({"components": [
    {"type": "NetworkView", "ownershipOption": "Request"},
    {"type": "TransformSync"},
    {"type": "BoxCollider", "size": [1, 1, 1]},
    {"type": "InventoryObject", "isPhysicsObject": true}]})";

// Without isPhysicsObject, unlike the crate and the ball, so a ramp can be placed in the air and
// stay there.
constexpr const char* kRampJson = R"({"components": [
    {"type": "NetworkView", "ownershipOption": "Request"},
    {"type": "TransformSync"},
    {"type": "BoxCollider", "size": [2, 1, 4]},
    {"type": "InventoryObject", "category": "Buildings"}]})";

constexpr const char* kBallJson = R"({"components": [
    {"type": "NetworkView", "ownershipOption": "Request"},
    {"type": "TransformSync"},
    {"type": "SphereCollider", "radius": 0.4},
    {"type": "InventoryObject", "isPhysicsObject": true, "shouldDeselectAfterCreation": true}]})";

// Seat and Tag are looked up by name from the Vehicle component, so renaming a child means
// changing PlayerPlacePivot or hudPivot too.
constexpr const char* kCarJson = R"({"components": [
    {"type": "NetworkView", "ownershipOption": "Request"},
    {"type": "TransformSync"},
    {"type": "Rigidbody", "mass": 1000},
    {"type": "Vehicle", "PlayerPlacePivot": "Seat", "hudPivot": "Tag", "maxHP": 100},
    {"type": "DamageReciver2"},
    {"type": "BoxCollider", "size": [2, 1, 4], "center": [0, 0.5, 0]},
    {"type": "InventoryCarObject", "category": "Vehicles"}],
  "children": [
    {"name": "Seat", "position": [0, 1, 0]},
    {"name": "Tag", "position": [0, 3, 0]}]})";

}  // namespace

void SandboxRoom::SetUp() {
    RoomTest::SetUp();
    sandboxCharacterJson = CharacterJsonWith(kHands, kHandsChildren);
    // characterJson is a bare pointer into the string above. That string is a member so that it
    // outlives SetUp, and changing it later could leave the pointer dangling.
    characterJson = sandboxCharacterJson.c_str();
    mode = game::GameMode::Sandbox;
    prepareWorld = [](engine::World& world) {
        auto& templates = world.Templates();
        templates.AddFromJson(kCrate, kCrateJson);
        templates.AddFromJson(kRamp, kRampJson);
        templates.AddFromJson(kBall, kBallJson);
        templates.AddFromJson(kCar, kCarJson);
        engine::Entity* floor = world.CreateEntity("Floor");
        // Centred at -0.5 and one unit high, the floor has its top at y = 0, the height at which
        // the tests place characters.
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->GetTransform().SetLocalScale({200, 1, 200});
        floor->AddComponent<engine::BoxCollider>();
    };
}

Client& SandboxRoom::AddSandboxClient() {
    return AddClient();
}

Client& SandboxRoom::AddPlayer(engine::Vec3 position) {
    Client& c = AddSandboxClient();
    Spawn(c, position);
    Step(2);
    return c;
}

game::PlayerInventaryManager* SandboxRoom::Hands(Client& c) const {
    return c.player ? c.player->GetEntity().GetComponent<game::PlayerInventaryManager>() : nullptr;
}

// Null when `where` has no copy of the character, or when the copy has no hands.
game::PlayerInventaryManager* SandboxRoom::HandsOn(Client& where, Client& c) {
    game::CharacterMotor* copy = CopyOn(where, c.player);
    return copy ? copy->GetEntity().GetComponent<game::PlayerInventaryManager>() : nullptr;
}

// The template must be registered and carry an InventoryObject, since neither lookup is checked.
// The reference points into that client's own prototype.
const game::InventoryObject& SandboxRoom::Template(Client& c, const char* name) {
    engine::World::Scope scope(*c.world);
    const engine::Entity* prototype = c.world->Templates().Get(name);
    return *prototype->GetComponent<game::InventoryObject>();
}

game::InventoryObject* SandboxRoom::SpawnFrom(Client& c, const char* templateName, int maxFrames) {
    const game::InventoryObject& item = Template(c, templateName);
    game::PlayerInventaryManager* hands = Hands(c);
    // Remembered so that an item already in the hands is not mistaken for the new one.
    game::InventoryObject* before = hands->currentItemObject.Get();
    In(c, [&] { hands->CreateItem(item); });
    bool arrived = StepUntil(
        [&] {
            game::InventoryObject* now = hands->currentItemObject.Get();
            return now && now != before;
        },
        maxFrames);
    if (!arrived) return nullptr;
    game::InventoryObject* spawned = hands->currentItemObject.Get();
    int id = spawned->ViewId();
    // The item is in the asker's hands by now, but other clients may still lack their copy. The
    // outcome of this wait is not checked, so the item is returned either way.
    StepUntil([&] {
        for (auto& other : clients)
            if (!ObjectOn(*other, id)) return false;
        return true;
    });
    return spawned;
}

game::InventoryObject* SandboxRoom::ObjectOn(Client& where, int viewId) {
    engine::NetworkView* view = where.net->Find(viewId);
    return view ? view->GetEntity().GetComponent<game::InventoryObject>() : nullptr;
}

// Compares the whole line, so part of a message does not match.
bool SandboxRoom::Logged(Client& c, const std::string& text) {
    for (const auto& line : c.world->Logs().Lines())
        if (line.text == text) return true;
    return false;
}

int SandboxRoom::CountObjects(Client& where) {
    engine::World::Scope scope(*where.world);
    return static_cast<int>(where.world->FindObjectsOfType<game::InventoryObject>().size());
}

}  // namespace sandboxtest
