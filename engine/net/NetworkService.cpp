/*
 * Ties the networking client to the entities of one world through a map from view identifier to
 * view. Each frame OnNetworkDelivery services the client, whose notifications look a view up by
 * identifier and pass calls and stream data to it, or create and destroy entities. A spawn started
 * here first gets its identifier from the client and then goes through the same Create as one
 * announced by the client. Views may register before a room is joined; they are attached to the
 * client only while in one, so joining attaches those already in the map. Loading a level pauses
 * delivery until the load is over.
 */
#include "engine/net/NetworkService.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetValues.h"
#include "engine/net/NetworkView.h"
#include "netservice/EnetTransport.h"
#include "netservice/ViewIds.h"

namespace engine {

namespace {

// Early among the systems, so a frame's network delivery comes before anything that reads it.
const RegisterWorldSystem<NetworkService> networkServiceRegistration(-100);

// Levels other than Error and Warning share the info log.
netservice::Logger EngineLogger() {
    return netservice::Logger(netservice::LogLevel::Info,
                              [](netservice::LogLevel level, std::string_view line) {
                                  switch (level) {
                                      case netservice::LogLevel::Error:
                                          Log::Error(line);
                                          break;
                                      case netservice::LogLevel::Warning:
                                          Log::Warning(line);
                                          break;
                                      default:
                                          Log::Info(line);
                                          break;
                                  }
                              });
}

}  // namespace

NetworkService::NetworkService() {
    client_.SetLogger(EngineLogger());
    // The factory reads host_ and port_ when it runs, not now, so a later UseServer still counts
    // for the next transport made. UseTransport replaces the factory, and the two fields then have
    // no effect.
    client_.SetTransportFactory([this] {
        return std::make_unique<netservice::EnetClientTransport>(
            netservice::EnetClientConfig{host_, port_});
    });
    client_.SetListener(this);
}

NetworkService::~NetworkService() {
    // Members declared after client_, views_ among them, are destroyed before it; with the
    // listener cleared, the client's own teardown cannot call back into a service that is already
    // partly gone.
    client_.SetListener(nullptr);
}

// Null when no world is current.
NetworkService* NetworkService::Get() {
    World* w = World::Current();
    return w ? Of(*w) : nullptr;
}

NetworkService* NetworkService::Of(const World& world) {
    return world.System<NetworkService>();
}

void NetworkService::UseServer(const std::string& host, uint16_t port) {
    host_ = host;
    port_ = port;
}

void NetworkService::UseTransport(
    std::function<std::unique_ptr<netservice::ClientTransport>()> factory) {
    client_.SetTransportFactory(std::move(factory));
}

void NetworkService::UseClock(const netservice::Clock* clock) {
    client_.SetClock(clock);
}

std::string NetworkService::NicknameOf(int32_t actor) const {
    const netservice::PlayerInfo* p = client_.FindPlayer(actor);
    return p ? p->nickname : std::string();
}

// The check for a finished load comes before Service, so the first service call after a load
// already runs with delivery resumed. During a load Service still runs each frame; only delivery
// is held.
void NetworkService::OnNetworkDelivery() {
    // A level requested last frame has been loaded (or refused) at that frame's end.
    if (!loadingLevel_.empty() && !GetWorld().Scenes().HasPendingLoad()) {
        // A refused load is reported but still ends the pause, since otherwise the client would
        // hold its messages for good.
        if (GetWorld().Scenes().ActiveSceneName() != loadingLevel_) {
            Log::Error(
                Format("Level \"{0}\" did not load; network messages go to the current scene",
                       loadingLevel_));
        }
        loadingLevel_.clear();
        client_.ResumeDelivery();
    }
    client_.Service();
}

// The stored name is what tells OnNetworkDelivery that a pause has to be ended. A second request
// before the first is finished replaces the name, and the loaded scene is then compared with the
// later one.
void NetworkService::LoadLevel(std::string_view sceneName) {
    loadingLevel_ = std::string(sceneName);
    client_.PauseDelivery();
    GetWorld().Scenes().LoadScene(sceneName);
}

// --- views ---

NetworkView* NetworkService::Find(int32_t viewId) const {
    auto it = views_.find(viewId);
    return it == views_.end() ? nullptr : it->second.Get();
}

void NetworkService::Register(NetworkView& view) {
    if (view.viewId == 0) return;  // a local object
    auto it = views_.find(view.viewId);
    // An entry is taken over when its view is gone or is this same view; only a different, living
    // view keeps the identifier. The refused view never enters the map, so Find does not return
    // it.
    if (it != views_.end() && it->second && it->second.Get() != &view) {
        Log::Error(
            Format("View identifier {0} is used by both {1} and {2}; the second is not networked",
                   view.viewId, it->second->GetEntity().name, view.GetEntity().name));
        return;
    }
    // The entry goes in first because AttachToClient may call Unregister, which returns early for
    // an identifier that is not in the map.
    views_[view.viewId] = &view;
    AttachToClient(view);
}

void NetworkService::Unregister(NetworkView& view) {
    auto it = views_.find(view.viewId);
    // A view refused as a duplicate carries the identifier of the registered one, so its own
    // removal must not take away that view's entry and stream source.
    if (it == views_.end() || (it->second && it->second.Get() != &view)) return;
    views_.erase(it);
    client_.RemoveStreamSource(view.viewId);
}

// Outside a room this does nothing, and OnJoinedRoom calls it again for the views registered by
// then. Only scene views are announced to the client here; instantiated ones got their identifier
// through it.
void NetworkService::AttachToClient(NetworkView& view) {
    if (!client_.InRoom()) return;
    int32_t id = view.viewId;
    if (netservice::IsSceneViewId(id)) {
        client_.RegisterSceneObject(id, view.WireOwnership());
        if (client_.SceneObjectDestroyed(id)) {
            // Destroyed over the network before this client loaded the scene.
            Unregister(view);
            GetWorld().Destroy(&view.GetEntity());
            return;
        }
    }
    // The view is looked up through the reference at each write, so a source that outlives its
    // view returns false instead of using a dead pointer.
    client_.SetStreamSource(id, [ref = Ref<NetworkView>(&view)](netservice::StreamWriter& w) {
        NetworkView* v = ref.Get();
        return v && v->WriteStream(w);
    });
}

NetworkView* NetworkService::Instantiate(std::string_view templateName, const Vec3& position,
                                         const Quat& rotation, uint8_t group,
                                         const std::vector<Value>& data) {
    return Spawn(templateName, position, rotation, group, data, false);
}

NetworkView* NetworkService::InstantiateRoomObject(std::string_view templateName,
                                                   const Vec3& position, const Quat& rotation,
                                                   uint8_t group, const std::vector<Value>& data) {
    return Spawn(templateName, position, rotation, group, data, true);
}

// The room, the template and its NetworkView are checked before the client is asked, because
// client_.Instantiate already makes the network object. A failure found only afterwards would
// leave that object without an entity here.
NetworkView* NetworkService::Spawn(std::string_view templateName, const Vec3& position,
                                   const Quat& rotation, uint8_t group,
                                   const std::vector<Value>& data, bool roomObject) {
    std::string name(templateName);
    if (!client_.InRoom()) {
        Log::Error(Format("Cannot network-instantiate \"{0}\": not in a room", name));
        return nullptr;
    }
    const Entity* prototype = GetWorld().Templates().Get(name);
    if (!prototype) return nullptr;  // the library has said why
    const NetworkView* prototypeView = prototype->GetComponent<NetworkView>();
    if (!prototypeView) {
        Log::Error(Format("Cannot network-instantiate \"{0}\": it has no NetworkView", name));
        return nullptr;
    }
    // Ownership is read from the prototype because the instance is made only after the client has
    // given an identifier.
    netservice::InstantiateOptions options{group, prototypeView->WireOwnership(), roomObject};
    int32_t id = client_.Instantiate(name, ToNet(position), ToNet(rotation), ToNet(data), options);
    // Zero means the client refused; it can never be a real identifier, since a viewId of 0 marks
    // a local object.
    if (id == 0) {
        Log::Error(Format("Cannot network-instantiate \"{0}\"{1}", name,
                          roomObject && !client_.IsMaster() ? ": only the master client may" : ""));
        return nullptr;
    }
    return Create(*client_.FindObject(id));
}

NetworkView* NetworkService::Create(const netservice::ObjectRecord& record) {
    std::vector<Value> data;
    for (const auto& v : record.data) {
        // No parameter types are known here, so a rotation in the data comes out as a Vec4. Values
        // that do not convert are skipped and later ones move down: a number, a byte array and a
        // string give two values, with the string at index 1.
        if (auto converted = FromNet(v)) data.push_back(std::move(*converted));
    }
    InstantiateParams params;
    params.position = FromNet(record.position);
    params.rotation = FromNet(record.rotation);
    int32_t id = record.viewId, creator = record.creator;
    // Register ignores a view whose identifier is still 0, so the identity must be set before the
    // view registers. The callback refers to locals of this method and moves data out, so it is
    // good for one run during InstantiateTemplate and must not be kept.
    params.beforeCreate = [&](Entity& root) {
        if (auto* view = root.GetComponent<NetworkView>()) {
            view->SetNetworkIdentity(id, creator, std::move(data));
        }
    };
    Entity* entity = GetWorld().InstantiateTemplate(record.templateName, params);
    if (!entity) return nullptr;
    auto* view = entity->GetComponent<NetworkView>();
    if (!view) {
        Log::Error(Format("Template \"{0}\" has no NetworkView; its network object is dropped",
                          record.templateName));
        GetWorld().Destroy(entity);
        return nullptr;
    }
    return view;
}

bool NetworkService::Destroy(NetworkView* view) {
    if (!view) return false;
    if (view->viewId == 0 || !client_.InRoom()) {
        GetWorld().Destroy(&view->GetEntity());
        return true;
    }
    // The client decides first; when it refuses, the entity and its registration stay as they
    // were.
    if (!client_.Destroy(view->viewId)) {
        Log::Error(Format("Cannot destroy view {0}: only its owner or the master client may",
                          view->viewId));
        return false;
    }
    // Unregistering first means that Find no longer returns the view, whenever the entity itself
    // goes.
    Unregister(*view);
    GetWorld().Destroy(&view->GetEntity());
    return true;
}

// --- calls ---

bool NetworkService::SendCall(NetworkView& view, std::string_view method,
                              netservice::CallTarget target, std::span<const Value> args) {
    std::string name(method);
    if (view.viewId == 0 || !client_.InRoom()) {
        // A local object: whatever would reach this client runs here; nobody else exists.
        bool toSelf = target.kind != netservice::CallTargetKind::Others &&
                      (target.kind != netservice::CallTargetKind::Player ||
                       target.actor == client_.LocalActor());
        // For All the method runs here, for Others it does not, and for Player only when the actor
        // is the local one. The arguments still go through ToNet, because Deliver takes the same
        // call record as for an arriving call.
        if (toSelf) view.Deliver({client_.LocalActor(), view.viewId, name, ToNet(args)});
        return true;
    }
    if (!client_.Call(view.viewId, name, target, ToNet(args))) {
        Log::Error(Format("Remote call \"{0}\" of view {1} could not be sent", name, view.viewId));
        return false;
    }
    return true;
}

// --- notifications from the service ---

void NetworkService::OnJoinedRoom() {
    // Objects of a scene loaded before the room was joined become networked now.
    std::vector<Ref<NetworkView>> existing;
    // The references are copied first because AttachToClient can unregister a view, which erases
    // from views_ and would break a loop over it. Each is looked up again, since destroying one
    // entity may have taken another view with it.
    for (auto& [id, ref] : views_) existing.push_back(ref);
    for (auto& ref : existing) {
        if (NetworkView* v = ref.Get()) AttachToClient(*v);
    }
    // Raised after the attaching, so handlers find the scene's views already networked.
    joinedRoom.Invoke();
}

void NetworkService::OnLeftRoom() {
    // Network-instantiated objects belong to the room that was left.
    std::vector<Ref<NetworkView>> instantiated;
    for (auto& [id, ref] : views_) {
        // Scene views stay in the map and are attached again when the next room is joined.
        if (!netservice::IsSceneViewId(id)) instantiated.push_back(ref);
    }
    for (auto& ref : instantiated) {
        if (NetworkView* v = ref.Get()) {
            Unregister(*v);
            GetWorld().Destroy(&v->GetEntity());
        }
    }
    leftRoom.Invoke();
}

void NetworkService::OnInstantiate(const netservice::ObjectRecord& record) {
    // A view that already exists under this identifier is kept, so a repeated announcement does
    // not make a second entity.
    if (Find(record.viewId)) return;
    Create(record);
}

// The client is the one reporting the destruction, so only the local side is cleaned up and no
// request goes back to it.
void NetworkService::OnDestroy(int32_t viewId) {
    NetworkView* view = Find(viewId);
    if (!view) return;
    Unregister(*view);
    GetWorld().Destroy(&view->GetEntity());
}

// The event hands out a view, so nothing is raised for an object that does not exist here.
void NetworkService::OnOwnershipRequest(int32_t viewId, int32_t requester) {
    if (NetworkView* view = Find(viewId)) ownershipRequested.Invoke(view, requester);
}

void NetworkService::OnOwnershipTransferred(int32_t viewId, int32_t owner, int32_t previous) {
    if (NetworkView* view = Find(viewId)) ownershipTransferred.Invoke(view, owner, previous);
}

void NetworkService::OnRemoteCall(const netservice::RemoteCall& call) {
    NetworkView* view = Find(call.viewId);
    if (!view) {
        Log::Error(Format("Remote call \"{0}\" for view {1}, which does not exist here; dropped",
                          call.method, call.viewId));
        return;
    }
    // The previous sender is restored instead of 0, so nested deliveries work: if a call from
    // actor 2 is delivered while one from actor 5 runs, callSender_ is 2 during the inner call and
    // 5 again after it.
    int32_t outer = callSender_;
    callSender_ = call.sender;
    view->Deliver(call);
    callSender_ = outer;
}

void NetworkService::OnStream(int32_t viewId, double sendTime, std::span<const uint8_t> payload) {
    // Updates may overtake their object's creation; they are simply not needed yet.
    if (NetworkView* view = Find(viewId)) view->ReadStream(payload, sendTime);
}

}  // namespace engine
