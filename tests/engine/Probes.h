/*
 * Each Probe callback appends its name and the probe's current label, such as "update:s", to one
 * list, from which tests read how often and in what order things ran. That list is shared by all
 * probes in all worlds, so a test must clear it before counting. Reflect publishes fields and a
 * method under text names, which is how scene data can set a label.
 */
#pragma once
// Test components that write what happens to them into a shared journal.
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace probes {

std::vector<std::string>& Journal();

class Probe : public engine::Component {
    TR_COMPONENT(Probe, engine::Component)
public:
    // Forms the second half of each entry. Changing it affects later entries only; those already
    // written keep the old text.
    std::string label = "probe";
    int number = 0;
    float speed = 1.5f;
    bool flag = false;
    engine::Vec3 offset;
    engine::Color tint;
    std::vector<int> list;
    engine::Ref<engine::Entity> target;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<Probe> partner;
    engine::TemplateRef spawn;
    // Left out of Reflect, so it is read directly in C++ as a count of Ping calls.
    int pings = 0;

    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void FixedUpdate() override { Note("fixed"); }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void Ping() {
        ++pings;
        Note("ping");
    }
    void Note(const std::string& what) { Journal().push_back(what + ":" + label); }

    static void Reflect(engine::TypeBuilder<Probe>& t) {
        t.Field("label", &Probe::label)
            .Field("number", &Probe::number)
            .Field("speed", &Probe::speed)
            .Field("flag", &Probe::flag)
            .Field("offset", &Probe::offset)
            .Field("tint", &Probe::tint)
            .Field("list", &Probe::list)
            .Field("target", &Probe::target)
            .Field("anchor", &Probe::anchor)
            .Field("partner", &Probe::partner)
            .Field("spawn", &Probe::spawn)
            .Method("Ping", &Probe::Ping);
    }
};

// Runs before every default-order component in each phase.
class EarlyProbe : public Probe {
    TR_COMPONENT(EarlyProbe, Probe)
public:
    // Lower numbers run sooner.
    static void Reflect(engine::TypeBuilder<EarlyProbe>& t) { t.ExecutionOrder(-100); }
};

// Counts callbacks without writing to the journal (for benchmarks and quiet tests).
class Counter : public engine::Component {
    TR_COMPONENT(Counter, engine::Component)
public:
    int updates = 0;
    void Update() override { ++updates; }
};

int CountOf(const std::string& entry);
// Gives the position of the first match, or -1 if there is none, so comparing two results shows
// order only when both entries exist.
int IndexOf(const std::string& entry);

}  // namespace probes
