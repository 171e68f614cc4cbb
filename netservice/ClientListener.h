#pragma once
// The notifications of the client library. All arrive on the thread that calls Client::Service(),
// from inside that call, except the local copy of a call to all (or to oneself), which runs
// inside Client::Call() before it returns.

#include <cstdint>
#include <span>
#include <string>

#include "netservice/Errors.h"
#include "netservice/Records.h"

namespace netservice {

struct RemoteCall {
    int32_t sender = 0;  // the actor that sent it, as stamped by the server
    int32_t viewId = 0;
    std::string method;
    ValueList args;
};

class ClientListener {
public:
    virtual ~ClientListener() = default;

    virtual void OnConnected() {}
    // Ready for the lobby and for room operations; also after leaving a room.
    virtual void OnConnectedToMaster() {}
    virtual void OnJoinedLobby() {}
    virtual void OnLeftLobby() {}
    virtual void OnRoomListUpdated() {}
    virtual void OnCreatedRoom() {}
    virtual void OnJoinedRoom() {}
    virtual void OnCreateRoomFailed(ErrorCode) {}
    virtual void OnJoinRoomFailed(ErrorCode) {}
    virtual void OnJoinRandomFailed(ErrorCode) {}
    virtual void OnLeftRoom() {}
    // A connection that failed or broke; never for the client's own disconnect.
    virtual void OnConnectionFailed(DisconnectCause) {}
    // Every end of a connection, after OnConnectionFailed when it was a failure.
    virtual void OnDisconnected(DisconnectCause) {}
    virtual void OnUserLimitReached() {}
    virtual void OnPlayerEntered(const PlayerInfo&) {}
    // The player is already gone from the list; its objects are destroyed after this.
    virtual void OnPlayerLeft(const PlayerInfo&) {}
    virtual void OnNicknameChanged(const PlayerInfo&) {}
    virtual void OnMasterClientSwitched(int32_t /*newMaster*/) {}
    virtual void OnRoomPropertiesChanged(const PropertyMap& /*changed*/) {}
    virtual void OnInstantiate(const ObjectRecord&) {}
    virtual void OnDestroy(int32_t /*viewId*/) {}
    // Another player asks for an object this client controls whose option is Request; grant it
    // with Client::TransferOwnership or ignore it.
    virtual void OnOwnershipRequest(int32_t /*viewId*/, int32_t /*requester*/) {}
    virtual void OnOwnershipTransferred(int32_t /*viewId*/, int32_t /*newOwner*/,
                                        int32_t /*previousOwner*/) {}
    virtual void OnRemoteCall(const RemoteCall&) {}
    // One stream update of a copy, in send order; older ones than the last are never delivered.
    virtual void OnStream(int32_t /*viewId*/, double /*sendTime*/,
                          std::span<const uint8_t> /*payload*/) {}
};

}  // namespace netservice
