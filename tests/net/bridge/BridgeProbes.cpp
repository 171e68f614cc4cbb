/*
 * Turns what reaches a networked component into text lines that tests can compare. The handlers
 * add their lines to one list shared by the whole process, each line led by the name of the world
 * the component lives in, so a single list shows the order of deliveries across worlds. The
 * Reflect functions bind method names to the handlers, which is how a call sent by name finds
 * them. Lines stay until a caller clears the list.
 */
#include "BridgeProbes.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/physics/CharacterController.h"

namespace bridgetest {

using namespace engine;

std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

// Compares whole lines, so the world prefix and the sender suffix must match too.
int JournalCount(const std::string& line) {
    return static_cast<int>(std::count(Journal().begin(), Journal().end(), line));
}

bool JournalHas(const std::string& line) {
    return JournalCount(line) > 0;
}

namespace {
// With world "w2" and text "Place" the line is "w2 Place".
void Note(const Component& c, const std::string& what) {
    Journal().push_back(c.GetWorld().Options().name + " " + what);
}
std::string Sender() {
    return std::to_string(NetworkService::Get()->CurrentCallSender());
}
}  // namespace

TR_REGISTER_COMPONENT(CallProbe)
TR_REGISTER_COMPONENT(EchoProbe)
TR_REGISTER_COMPONENT(CounterProbe)
TR_REGISTER_COMPONENT(FallingProbe)

void CallProbe::Reflect(TypeBuilder<CallProbe>& t) {
    t.Method("UpdateHP", &CallProbe::UpdateHP);
    t.Method("Place", &CallProbe::Place);
    t.Method("Everything", &CallProbe::Everything);
    t.Method("Relay", &CallProbe::Relay);
    t.Method("Say", &CallProbe::Say);
}

// Copies the identity at this moment, so a test can later tell whether it was already set when
// creation callbacks ran.
void CallProbe::OnCreate() {
    auto* view = GetComponent<NetworkView>();
    createdId = view->ViewId();
    createdOwner = view->Owner();
    createdMine = view->IsMine();
    createdData = view->InstantiationData();
    Note(*this, "created " + std::to_string(createdId));
}

void CallProbe::UpdateHP(uint8_t hp) {
    Note(*this, "UpdateHP " + std::to_string(hp) + " from " + Sender());
}

void CallProbe::Place(Vec3 p, Quat q) {
    received.push_back(std::to_string(p.y) + " " + std::to_string(q.w));
    Note(*this, "Place");
}

void CallProbe::Everything(uint8_t b, bool flag, int16_t s, int32_t i, float f, double d,
                           std::string t, Vec2 v2, Vec3 v3, Vec4 v4, Quat q) {
    received.push_back(std::to_string(b) + " " + std::to_string(flag) + " " + std::to_string(s) +
                       " " + std::to_string(i) + " " + std::to_string(f) + " " + std::to_string(d) +
                       " " + t + " " + std::to_string(v2.y) + " " + std::to_string(v3.z) + " " +
                       std::to_string(v4.w) + " " + std::to_string(q.y));
    Note(*this, "Everything");
}

// Each copy notes the relay, but only the owner's copy sends "Say"; without that check every world
// would send its own.
void CallProbe::Relay(std::string text) {
    Note(*this, "Relay " + text);
    if (GetComponent<NetworkView>()->IsMine()) {
        GetComponent<NetworkView>()->Call("Say", netservice::CallTarget::All(), {text + "!"});
    }
}

void CallProbe::Say(std::string text) {
    Note(*this, "Say " + text + " from " + Sender());
}

void EchoProbe::Reflect(TypeBuilder<EchoProbe>& t) {
    t.Method("UpdateHP", &EchoProbe::UpdateHP);
}

void EchoProbe::UpdateHP(uint8_t hp) {
    Note(*this, "Echo UpdateHP " + std::to_string(hp));
}

// The requested move is zero, so any fall comes from SimpleMove itself. The owner's object is left
// alone.
void FallingProbe::Update() {
    auto* view = GetComponent<NetworkView>();
    if (view && !view->IsMine()) GetComponent<CharacterController>()->SimpleMove(Vec3::Zero());
}

}  // namespace bridgetest
