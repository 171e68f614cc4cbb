#pragma once
// The per-object networking component: names an object by its view identifier on every client,
// knows its owner, carries its instantiation data, sends and receives its remote calls (to every
// component of the object that registers the method by name) and streams its observed
// components. A view without an identifier is a local object: it counts as mine and sends nothing.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enums.h"
#include "engine/core/Value.h"
#include "engine/net/NetworkObserved.h"
#include "netservice/ClientListener.h"
#include "netservice/Records.h"

namespace engine {

// Who may take the object over: nobody, anyone at once, or whoever its owner agrees to.
TR_ENUM(ViewOwnership, int, Fixed = 0, Takeover = 1, Request = 2)

template <class T>
class TypeBuilder;

class NetworkView : public Component {
    TR_COMPONENT(NetworkView, Component)

public:
    // Set in a scene file for the map's own objects (1 to 999); given by the service otherwise.
    int32_t viewId = 0;
    ViewOwnership ownershipOption = ViewOwnership::Fixed;
    // Components whose state is streamed; empty: every observed component of this object.
    std::vector<Ref<NetworkObserved>> observed;

    static void Reflect(TypeBuilder<NetworkView>& t);

    int32_t ViewId() const { return viewId; }
    // The owner's actor number (0: the room, whose objects the master client controls).
    int32_t Owner() const;
    int32_t Creator() const { return creator_; }
    // This client decides the object's state (always so for a local object).
    bool IsMine() const;
    bool IsSceneObject() const;
    bool IsRoomObject() const;
    // The owner has left the room (its objects may outlive it for a moment, or for good when
    // the room keeps them).
    bool OwnerGone() const;
    std::string OwnerNickname() const;
    const std::vector<Value>& InstantiationData() const { return data_; }

    // Remote call of a method registered by name on this object's components.
    bool Call(std::string_view method, netservice::CallTarget target,
              std::span<const Value> args = {});
    bool Call(std::string_view method, netservice::CallTarget target,
              std::initializer_list<Value> args) {
        return Call(method, target, std::span<const Value>(args.begin(), args.size()));
    }
    bool RequestOwnership();
    bool TransferOwnership(int32_t actor);

    // For the service.
    void SetNetworkIdentity(int32_t id, int32_t creator, std::vector<Value> data);
    void Deliver(const netservice::RemoteCall& call);
    bool WriteStream(netservice::StreamWriter& stream);
    void ReadStream(std::span<const uint8_t> payload, double sendTime);
    netservice::OwnershipOption WireOwnership() const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    std::vector<NetworkObserved*> Observed() const;

    int32_t creator_ = 0;
    std::vector<Value> data_;
    bool loggedShortStream_ = false;
};

}  // namespace engine
