/*
 * Builds a shooter with a gun in one world or in a room of two, and carries the gun's synchronised
 * shots and throws to where they are carried out. The holder's ForRPC methods send a shot through
 * the network view when the shooter is in a room and call the matching RPC method directly when it
 * is not. Both ways end in the gun's ShootFromRPC or ThrowFromRPC, so a gun behaves alike in
 * either fixture. In a room, SetUp joins the clients first, then SpawnShooter makes the shooter
 * and waits for both guns, and only then do GunOn and HolderOn have something to return.
 */
#include "GunFixture.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace weaponstest {

TR_REGISTER_COMPONENT(TestHolder)

using engine::Vec3;

// The view calls these methods by name, so the strings must match those passed to Call() below. A
// renamed method needs both changed.
void TestHolder::Reflect(engine::TypeBuilder<TestHolder>& t) {
    t.Method("PushBulletRPC", &TestHolder::PushBulletRPC)
        .Method("ThrowBulletRPC", &TestHolder::ThrowBulletRPC)
        .Method("ReloadR", &TestHolder::ReloadR);
}

// Looked up at each call, so no pointer can outlive the gun. It gives null when there is none, and
// the RPC methods then do nothing.
game::BaseWeaponScript* TestHolder::Gun() const {
    return GetEntity().GetComponentInChildren<game::BaseWeaponScript>(true);
}

namespace {
// A missing view or a world without a network service counts as being outside a room, which sends
// the caller down the direct path.
bool InRoom(const engine::NetworkView* view) {
    engine::NetworkService* net = view ? engine::NetworkService::Of(view->GetWorld()) : nullptr;
    return net && net->InRoom();
}
}  // namespace

void TestHolder::PushBulletForRPC(const Vec3& pos, const Vec3& rot, float time) {
    auto* view = GetEntity().GetComponent<engine::NetworkView>();
    // The target includes the sender, so the owner's own gun also fires from this call. Calling
    // PushBulletRPC here as well would give the owner two projectiles.
    if (InRoom(view))
        view->Call("PushBulletRPC", netservice::CallTarget::All(), {pos, rot, time});
    else
        PushBulletRPC(pos, rot, time);
}

void TestHolder::ThrowBulletForRPC(const Vec3& pos, const Vec3& rot, float strength) {
    // Recorded before the relay and not in ThrowBulletRPC, so one throw makes one entry, on the
    // client that threw.
    throwStrengths.push_back(strength);
    auto* view = GetEntity().GetComponent<engine::NetworkView>();
    if (InRoom(view))
        view->Call("ThrowBulletRPC", netservice::CallTarget::All(), {pos, rot, strength});
    else
        ThrowBulletRPC(pos, rot, strength);
}

void TestHolder::PushBulletRPC(const Vec3& pos, const Vec3& rot, float time) {
    if (game::BaseWeaponScript* gun = Gun()) gun->ShootFromRPC(pos, rot, time);
}

void TestHolder::ThrowBulletRPC(const Vec3& pos, const Vec3& rot, float strength) {
    if (game::BaseWeaponScript* gun = Gun()) gun->ThrowFromRPC(pos, rot, strength);
}

// The text is pasted between the brackets of a JSON array, so it must be bare objects separated by
// commas. With the gun at height 1, Muzzle0 ends up at (-0.3, 1, 0.5) from the shooter.
std::string ShooterJson(const std::string& gunComponents) {
    return R"({"components": [
    {"type": "NetworkView"}, {"type": "TestHolder"},
    {"type": "PlayerWeaponManager", "enabled": false}],
  "children": [
    {"name": "Gun", "position": [0, 1, 0], "components": [)" +
           gunComponents + R"(],
     "children": [
        {"name": "Muzzle0", "position": [-0.3, 0, 0.5]},
        {"name": "Muzzle1", "position": [0, 0, 0.5]},
        {"name": "Muzzle2", "position": [0.3, 0, 0.5]}]}]})";
}

game::PlayerWeaponManager* AimOf(game::BaseWeaponScript* gun) {
    return gun->GetEntity().GetComponentInParent<game::PlayerWeaponManager>(true);
}

// ---- one world ------------------------------------------------------------------------------

game::BaseWeaponScript* GunTest::MakeGun(const std::string& gunComponents, Vec3 at) {
    // The counter gives each gun a template name of its own, so one test can make several with
    // different components.
    std::string name = "Shooter" + std::to_string(++templates_);
    EXPECT_TRUE(world.Templates().AddFromJson(name, ShooterJson(gunComponents)));
    engine::InstantiateParams params;
    params.position = at;
    engine::Entity* shooter = world.InstantiateTemplate(name, params);
    if (!shooter) return nullptr;
    // Outside a room nobody hands out view ids, so the counter supplies them: the first gun gets
    // 41, the second 42. It is set before the step, so the gun already has it when it starts.
    shooter->GetComponent<engine::NetworkView>()->viewId = 40 + templates_;
    Step();  // the gun starts
    return shooter->GetComponent<TestHolder>()->Gun();
}

// ---- a room ---------------------------------------------------------------------------------

void GunRoomTest::SetUp() {
    engine::Log::SetEcho(false);
    // The owner is added first, so it becomes "g1" and the viewer "g2". AddClient puts the new
    // service at the end of the list, where it is picked up right after.
    for (GunClient* c : {&owner, &viewer}) {
        c->world = &AddClient("g" + std::to_string(worlds.size() + 1), [](engine::World& w) {
            ASSERT_NE(AddWeaponsPool(w), nullptr);
        });
        c->net = nets.back();
    }
    ASSERT_TRUE(Join("Range"));
}

void GunRoomTest::TearDown() {
    for (GunClient* c : {&owner, &viewer}) {
        // TearDown also runs when an assertion has ended SetUp early, and a client may then have
        // no world.
        if (!c->world) continue;
        for (const auto& line : c->world->Logs().Lines()) {
            EXPECT_NE(line.level, engine::LogLevel::Error)
                << c->world->Options().name << ": " << line.text;
        }
    }
    engine::Log::SetEcho(true);
}

void GunRoomTest::SpawnShooter(const std::string& gunComponents) {
    // Both clients need the template under the same name, because the viewer builds its copy from
    // its own templates.
    for (GunClient* c : {&owner, &viewer})
        ASSERT_TRUE(c->world->Templates().AddFromJson("Shooter", ShooterJson(gunComponents)));
    In(owner, [&] {
        engine::NetworkView* view =
            owner.net->Instantiate("Shooter", {0, 0, 0}, engine::Quat::Identity());
        ASSERT_NE(view, nullptr);
        shooterViewId = view->ViewId();
    });
    // An assertion in the lambda above leaves only that lambda. The id then stays 0, GunOn gives
    // null, and this wait fails the test instead.
    ASSERT_TRUE(StepUntil([&] {
        game::BaseWeaponScript* a = GunOn(owner);
        game::BaseWeaponScript* b = GunOn(viewer);
        return a && b && a->HasStarted() && b->HasStarted();
    }));
}

game::BaseWeaponScript* GunRoomTest::GunOn(GunClient& c) const {
    TestHolder* holder = HolderOn(c);
    return holder ? holder->Gun() : nullptr;
}

TestHolder* GunRoomTest::HolderOn(GunClient& c) const {
    // An id of 0 means that no shooter has been made yet, so nothing is looked up.
    engine::NetworkView* view = shooterViewId ? c.net->Find(shooterViewId) : nullptr;
    return view ? view->GetEntity().GetComponent<TestHolder>() : nullptr;
}

// Runs the action with the client's world as the current one, for that call only, so that code
// which asks for the current world finds the right client.
void GunRoomTest::In(GunClient& c, const std::function<void()>& action) {
    engine::World::Scope scope(*c.world);
    action();
}

}  // namespace weaponstest
