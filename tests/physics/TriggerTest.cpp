// Trigger enter and exit: once per pair, for bodies, capsules, moved statics and other triggers,
// also when one side is deactivated or destroyed inside, with the other side's tag and flag.
#include "PhysicsFixture.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

namespace {

// Every pickup it touches goes away at once, from inside the callback.
class Collector : public Component, public ITriggerListener {
    TR_COMPONENT(Collector, Component)
public:
    void OnTriggerEnter(Collider& other) override {
        // `other` belongs to the destroyed entity, so nothing may use it after this call. The tag
        // test spares whatever else the owner touches.
        if (other.GetEntity().tag == "Pickup") GetWorld().DestroyImmediate(&other.GetEntity());
    }
};
TR_REGISTER_COMPONENT(Collector)

class Triggers : public PhysicsTest {
protected:
    void SetUp() override {
        // The zone sits at the origin for the whole suite. Its "Pickup" tag serves two purposes:
        // it is the value expected in the mover's `otherTags`, and it makes the zone something a
        // Collector destroys.
        zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        zone->tag = "Pickup";
        zoneLog = zone->AddComponent<ContactLog>();
    }
    // A static box moved by its transform, starting well away from the zone.
    Entity* Mover(const std::string& name) {
        // The log is attached while the box is still at z = 10, so the first enter cannot be
        // missed. `log` points at the newest mover's ContactLog, so a test that called this twice
        // would lose the first one.
        Entity* e = Box(name, {0, 0, 10}, {0.5f, 0.5f, 0.5f});
        e->tag = "Player";
        log = e->AddComponent<ContactLog>();
        return e;
    }
    void MoveIn(Entity* e) { e->GetTransform().SetPosition({0, 0, 0.5f}); }
    void MoveOut(Entity* e) { e->GetTransform().SetPosition({0, 0, 10}); }

    Entity* zone = nullptr;
    ContactLog* zoneLog = nullptr;
    ContactLog* log = nullptr;
};

// Comparing whole event vectors checks order and number together: five steps spent inside must
// still leave a single enter, and a repeat on each step would make the vector longer. The two
// steps before the move show that a distant box reports nothing.
TEST_F(Triggers, AnObjectMovedByItsTransformEntersAndExitsOnce) {
    Entity* mover = Mover("Mover");
    Steps(2);
    EXPECT_TRUE(zoneLog->events.empty());
    MoveIn(mover);
    Steps(5);
    EXPECT_EQ(zoneLog->events, std::vector<std::string>{"trigger-enter:Mover"});
    EXPECT_EQ(log->events, std::vector<std::string>{"trigger-enter:Zone"});
    // The tag of the other side and whether it is a trigger reach the callback.
    EXPECT_EQ(zoneLog->otherTags, std::vector<std::string>{"Player"});
    EXPECT_EQ(zoneLog->otherWasTrigger, std::vector<bool>{false});
    EXPECT_EQ(log->otherTags, std::vector<std::string>{"Pickup"});
    EXPECT_EQ(log->otherWasTrigger, std::vector<bool>{true});
    MoveOut(mover);
    Steps(5);
    EXPECT_EQ(zoneLog->events,
              (std::vector<std::string>{"trigger-enter:Mover", "trigger-exit:Mover"}));
    EXPECT_EQ(log->Count("trigger-exit:Zone"), 1);
}

struct LeaveCase {
    const char* label;
    // A plain function pointer is enough because the lambdas in the table capture nothing; one
    // that captured would not convert.
    void (*leave)(World& world, Entity& e);
};

class TriggerLeaving : public Triggers, public ::testing::WithParamInterface<LeaveCase> {};

// After the destroying cases both `mover` and `log` point to objects that are gone, so everything
// past `leave` reads only `zoneLog`, which lives on the zone. Waiting five steps gives a delayed
// Destroy time to finish and a second exit time to show up.
TEST_P(TriggerLeaving, TheExitFiresOnceWhenTheOtherSideGoesAwayInside) {
    Entity* mover = Mover("Mover");
    MoveIn(mover);
    Steps(3);
    ASSERT_EQ(zoneLog->Count("trigger-enter:Mover"), 1);
    GetParam().leave(world, *mover);
    Steps(5);
    EXPECT_EQ(zoneLog->Count("trigger-exit:Mover"), 1);
    // One enter plus one exit makes two, so this also rules out a repeated enter and events under
    // another name.
    EXPECT_EQ(zoneLog->events.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerLeaving,
    ::testing::Values(
        LeaveCase{"deactivated", [](World&, Entity& e) { e.SetActive(false); }},
        LeaveCase{"collider disabled",
                  [](World&, Entity& e) { e.GetComponent<BoxCollider>()->SetEnabled(false); }},
        LeaveCase{"destroyed", [](World& w, Entity& e) { w.Destroy(&e); }},
        LeaveCase{"destroyed at once", [](World& w, Entity& e) { w.DestroyImmediate(&e); }}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so
        // "destroyed at once" becomes "destroyed_at_once".
        std::string s = info.param.label;
        for (char& c : s)
            if (c == ' ') c = '_';
        return s;
    });

// The box never moves here. Deactivation has to end the pair, not just silence it, or the third
// event would be missing: a pair still remembered as touching would not enter again.
TEST_F(Triggers, ReactivatingInsideEntersAgain) {
    Entity* mover = Mover("Mover");
    MoveIn(mover);
    Steps(3);
    mover->SetActive(false);
    Steps(3);
    mover->SetActive(true);
    Steps(3);
    EXPECT_EQ(zoneLog->events,
              (std::vector<std::string>{"trigger-enter:Mover", "trigger-exit:Mover",
                                        "trigger-enter:Mover"}));
}

// The mirror image of the leaving cases: here the trigger goes away and the box stays. The mover
// must still get its exit, while the zone's log stops at the enter it already had.
TEST_F(Triggers, DeactivatingTheTriggerItselfTellsTheOtherSide) {
    Entity* mover = Mover("Mover");
    MoveIn(mover);
    Steps(3);
    zone->SetActive(false);
    Steps(3);
    EXPECT_EQ(log->events, (std::vector<std::string>{"trigger-enter:Zone", "trigger-exit:Zone"}));
    // The deactivated object's own components hear nothing more.
    EXPECT_EQ(zoneLog->events, std::vector<std::string>{"trigger-enter:Mover"});
}

// Neither side is solid, yet both logs must receive an enter, and the zone must see
// `otherWasTrigger` as true. The second log is added before the sphere is moved in, so it is there
// for the first contact.
TEST_F(Triggers, TriggersTriggerEachOther) {
    Entity* other = Sphere("OtherZone", {0, 0, 10}, 0.5f, true);
    auto* otherLog = other->AddComponent<ContactLog>();
    other->GetTransform().SetPosition({0.5f, 0, 0});
    Steps(3);
    EXPECT_EQ(zoneLog->events, std::vector<std::string>{"trigger-enter:OtherZone"});
    EXPECT_EQ(zoneLog->otherWasTrigger, std::vector<bool>{true});
    EXPECT_EQ(otherLog->events, std::vector<std::string>{"trigger-enter:Zone"});
}

TEST_F(Triggers, AFallingBodyAndAWalkingCharacterEnter) {
    Entity* crate = Crate("Crate", {0, 4, 0}, {0.5f, 0.5f, 0.5f});
    // Sixty steps take the crate from y = 4 down through the zone and out below it, which is why
    // both an enter and an exit are expected.
    Steps(60);
    EXPECT_EQ(zoneLog->Count("trigger-enter:Crate"), 1);
    EXPECT_EQ(zoneLog->Count("trigger-exit:Crate"), 1);
    crate->SetActive(false);

    CharacterController* cc = Character("Walker", {-5, -0.9f, 0}, 0.3f, 1.5f);
    // Forty moves of 0.25 cover 10 units, from x = -5 to x = 5, so the walker crosses the zone
    // completely. One step after each move lets the overlap be seen on the way instead of jumping
    // from one side to the other.
    for (int i = 0; i < 40; ++i) {
        cc->Move({0.25f, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(zoneLog->Count("trigger-enter:Walker"), 1);
    EXPECT_EQ(zoneLog->Count("trigger-exit:Walker"), 1);
}

// The sensor is a child of the car and carries the only collider of the two, but a listener on the
// root must hear the same enter, also just once. Everything happens around z = 20, clear of the
// suite's zone at the origin.
TEST_F(Triggers, CallbacksReachTheTriggersObjectAndItsRoot) {
    Entity* car = world.CreateEntity("Car");
    auto* rootLog = car->AddComponent<ContactLog>();
    Entity* sensor = Box("Sensor", {0, 0, 20}, {2, 2, 2}, true);
    sensor->GetTransform().SetParent(&car->GetTransform());
    auto* sensorLog = sensor->AddComponent<ContactLog>();
    Entity* mover = Mover("Mover");
    mover->GetTransform().SetPosition({0, 0, 20});
    Steps(3);
    EXPECT_EQ(sensorLog->events, std::vector<std::string>{"trigger-enter:Mover"});
    EXPECT_EQ(rootLog->events, std::vector<std::string>{"trigger-enter:Mover"});
}

TEST_F(Triggers, ACallbackMayDestroyOrDeactivateObjectsSafely) {
    Entity* mover = Mover("Mover");
    mover->AddComponent<Collector>();
    // Zone2 overlaps the mover's target position, as Zone does, so one move starts two pairs. The
    // callback for the first destroys its trigger while the second is still to be reported.
    Box("Zone2", {0.3f, 0, 0.5f}, {1, 1, 1}, true)->tag = "Pickup";
    MoveIn(mover);
    Steps(3);
    EXPECT_EQ(world.Find("Zone"), nullptr);
    EXPECT_EQ(world.Find("Zone2"), nullptr);
    // The sum leaves open which zone is reported first. Only `log` may be read here, because
    // `zoneLog` went away with its zone.
    EXPECT_EQ(log->Count("trigger-enter:Zone") + log->Count("trigger-enter:Zone2"), 2);
    // Nothing is checked after these steps; they run the simulation on with pairs whose trigger no
    // longer exists.
    Steps(3);
}

}  // namespace
