#pragma once
// A component whose state a network view streams: the owner's client writes it at each send tick
// of the networking service, every copy reads the same values back in the same order.

#include "netservice/StreamWriter.h"

namespace engine {

class NetworkObserved {
public:
    virtual ~NetworkObserved() = default;
    virtual void OnNetworkWrite(netservice::StreamWriter& stream) = 0;
    // sendTime: the network time at which the owner wrote the update.
    virtual void OnNetworkRead(netservice::StreamReader& stream, double sendTime) = 0;
};

}  // namespace engine
