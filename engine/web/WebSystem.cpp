/*
 * Connects requests to a transport that may answer on any thread: replies gather in a locked inbox
 * until OnNetworkDelivery completes them.
 */
#include "engine/web/WebSystem.h"

#include "engine/core/World.h"

namespace engine {

namespace {
RegisterWorldSystem<WebSystem> webSystemRegistration(210);
}

WebSystem::WebSystem() : transport_(CurlTransport::Shared()), inbox_(std::make_shared<Inbox>()) {}

WebSystem::~WebSystem() = default;

void WebSystem::SetTransport(std::shared_ptr<WebTransport> transport) {
    transport_ = transport ? std::move(transport) : CurlTransport::Shared();
}

void WebSystem::Start(std::shared_ptr<WebRequest> request) {
    // Counted before sending and lowered only on delivery, so the transport's threads never touch
    // the counter.
    ++inFlight_;
    // The inbox outlives this world if a reply comes late; the reply is then dropped.
    std::weak_ptr<Inbox> inbox = inbox_;
    transport_->Send(request->params, [inbox, request](WebResponse r) {
        if (auto box = inbox.lock()) {
            std::lock_guard lock(box->mutex);
            box->arrived.emplace_back(request, std::move(r));
        }
    });
}

int WebSystem::Pending() const {
    return inFlight_;
}

void WebSystem::OnNetworkDelivery() {
    std::vector<std::pair<std::shared_ptr<WebRequest>, WebResponse>> ready;
    {
        std::lock_guard lock(inbox_->mutex);
        // Taking the whole batch lets callbacks run without the lock, so they can start requests
        // that are answered immediately; those replies wait for the next delivery.
        ready.swap(inbox_->arrived);
    }
    for (auto& [request, response] : ready) {
        // Lowered first, so a callback reading Pending no longer counts its own request.
        --inFlight_;
        request->Complete(std::move(response));
    }
}

}  // namespace engine
