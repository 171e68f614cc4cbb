#pragma once
// The web requests of one world: hands them to the transport and delivers their replies at
// the network-delivery point of the next frame, on the main thread.
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/web/WebRequest.h"

namespace engine {

class WebSystem : public WorldSystem {
public:
    WebSystem();
    ~WebSystem() override;
    // Replaces the transport (tests); none restores the shared libcurl one.
    void SetTransport(std::shared_ptr<WebTransport> transport);
    void Start(std::shared_ptr<WebRequest> request);
    int Pending() const;
    void OnNetworkDelivery() override;

    // Replies that arrived from the transport, waiting for the next delivery.
    struct Inbox {
        std::mutex mutex;
        std::vector<std::pair<std::shared_ptr<WebRequest>, WebResponse>> arrived;
    };

private:
    std::shared_ptr<WebTransport> transport_;
    std::shared_ptr<Inbox> inbox_;
    int inFlight_ = 0;
};

}  // namespace engine
