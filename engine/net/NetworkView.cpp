/*
 * Ties one object to the network session. Creation and destruction add the view to its world's
 * service and take it out again, and questions about ownership are answered from that service's
 * client records. Outgoing calls go to the service together with the view; incoming ones are
 * handed by name to the object's components. Stream updates pass through the observed components
 * one after another on a single stream, so writer and reader have to list the same components in
 * the same order.
 */
#include "engine/net/NetworkView.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/net/NetValues.h"
#include "engine/net/NetworkService.h"
#include "netservice/ViewIds.h"

namespace engine {

TR_REGISTER_COMPONENT(NetworkView)

void NetworkView::Reflect(TypeBuilder<NetworkView>& t) {
    t.Field("viewId", &NetworkView::viewId);
    t.Field("ownershipOption", &NetworkView::ownershipOption);
    t.Field("observed", &NetworkView::observed);
}

namespace {
NetworkService* ServiceOf(const Component& c) {
    return NetworkService::Of(c.GetWorld());
}
}  // namespace

void NetworkView::OnCreate() {
    if (auto* service = ServiceOf(*this)) service->Register(*this);
}

void NetworkView::OnDestroy() {
    if (auto* service = ServiceOf(*this)) service->Unregister(*this);
}

void NetworkView::SetNetworkIdentity(int32_t id, int32_t creator, std::vector<Value> data) {
    viewId = id;
    creator_ = creator;
    data_ = std::move(data);
}

// Maps by name instead of casting, so the two enums may number their values differently. Fixed and
// any unlisted number leave the switch and get the strictest answer.
netservice::OwnershipOption NetworkView::WireOwnership() const {
    switch (ownershipOption) {
        case ViewOwnership::Takeover:
            return netservice::OwnershipOption::TakeOver;
        case ViewOwnership::Request:
            return netservice::OwnershipOption::Request;
        case ViewOwnership::Fixed:
            break;
    }
    return netservice::OwnershipOption::Fixed;
}

// 0 means the room, but also a view without an identifier, without a service or unknown to the
// client; the result alone does not tell these apart.
int32_t NetworkView::Owner() const {
    auto* service = ServiceOf(*this);
    if (viewId == 0 || !service) return 0;
    return service->Client().OwnerOf(viewId).value_or(0);
}

// Outside a room nobody else can decide the state, so the client is asked only for an identified
// view in a joined room.
bool NetworkView::IsMine() const {
    auto* service = ServiceOf(*this);
    if (viewId == 0 || !service || !service->InRoom()) return true;
    return service->Client().IsMine(viewId);
}

bool NetworkView::IsSceneObject() const {
    return netservice::IsSceneViewId(viewId);
}

bool NetworkView::IsRoomObject() const {
    auto* service = ServiceOf(*this);
    if (IsSceneObject()) return true;
    if (!service) return false;
    const netservice::ObjectRecord* r = service->Client().FindObject(viewId);
    return r && r->roomObject;
}

bool NetworkView::OwnerGone() const {
    auto* service = ServiceOf(*this);
    if (viewId == 0 || !service || !service->InRoom()) return false;
    int32_t owner = Owner();
    // The room is ruled out before the player lookup, so an object it owns never counts as
    // abandoned.
    return owner != netservice::kRoomActor && !service->Client().FindPlayer(owner);
}

std::string NetworkView::OwnerNickname() const {
    auto* service = ServiceOf(*this);
    if (!service) return {};
    // A view without an identifier is shown under the local player's name; a room object, in the
    // next step, under the master client's.
    int32_t owner = viewId == 0 ? service->LocalActor() : Owner();
    if (owner == netservice::kRoomActor) owner = service->MasterActor();
    if (const auto* p = service->Client().FindPlayer(owner)) return p->nickname;
    return viewId == 0 ? service->Nickname() : std::string();
}

bool NetworkView::Call(std::string_view method, netservice::CallTarget target,
                       std::span<const Value> args) {
    auto* service = ServiceOf(*this);
    return service && service->SendCall(*this, method, target, args);
}

bool NetworkView::RequestOwnership() {
    auto* service = ServiceOf(*this);
    return viewId != 0 && service && service->Client().RequestOwnership(viewId);
}

bool NetworkView::TransferOwnership(int32_t actor) {
    auto* service = ServiceOf(*this);
    return viewId != 0 && service && service->Client().TransferOwnership(viewId, actor);
}

// Every component of the object that registers the method gets the call.
void NetworkView::Deliver(const netservice::RemoteCall& call) {
    // Collected before any handler runs, because a handler may add or destroy components and so
    // change the list being walked.
    std::vector<Ref<Component>> targets;
    for (auto& c : GetEntity().Components()) {
        if (c->GetType().FindMethod(call.method)) targets.emplace_back(c.get());
    }
    if (targets.empty()) {
        Log::Error(Format("Remote call \"{0}\" for view {1}: no component of {2} has that method",
                          call.method, viewId, GetEntity().name));
        return;
    }
    // One line per refused call, however many components answer to its name.
    std::string firstError;
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (!c) continue;  // destroyed by an earlier handler
        const MethodInfo* m = c->GetType().FindMethod(call.method);
        // Converted anew for each component, since two types may declare the same name with
        // different parameters. One failure does not keep the rest from being called.
        std::vector<Value> args;
        std::string error;
        if (!FromNet(call.args, m->parameterTypes, args, error) ||
            !c->CallMethod(call.method, args, &error)) {
            if (firstError.empty()) firstError = error;
        }
    }
    if (!firstError.empty()) {
        Log::Error(Format("Remote call \"{0}\" for view {1} dropped: {2}", call.method, viewId,
                          firstError));
    }
}

std::vector<NetworkObserved*> NetworkView::Observed() const {
    std::vector<NetworkObserved*> out;
    // An explicit list replaces the search even when all its references are dead; the result is
    // then empty and nothing is streamed.
    if (!observed.empty()) {
        for (auto& ref : observed) {
            if (NetworkObserved* o = ref.Get()) out.push_back(o);
        }
        return out;
    }
    for (auto& c : GetEntity().Components()) {
        if (auto* o = dynamic_cast<NetworkObserved*>(c.get())) out.push_back(o);
    }
    return out;
}

bool NetworkView::WriteStream(netservice::StreamWriter& stream) {
    auto list = Observed();
    for (NetworkObserved* o : list) o->OnNetworkWrite(stream);
    return stream.Size() > 0;
}

void NetworkView::ReadStream(std::span<const uint8_t> payload, double sendTime) {
    netservice::StreamReader reader(payload);
    // Nothing marks where one component's data ends, so each must read exactly what its
    // counterpart wrote or the later ones get shifted values.
    for (NetworkObserved* o : Observed()) o->OnNetworkRead(reader, sendTime);
    // Updates keep coming, so the complaint is logged once per view.
    if (!reader.Ok() && !loggedShortStream_) {
        loggedShortStream_ = true;
        Log::Error(Format("Stream update of view {0} was shorter than its readers expect", viewId));
    }
}

}  // namespace engine
