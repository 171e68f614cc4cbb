#include "network/ConnectionFailureReport.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "network/MultiplayerController.h"

namespace game {

TR_REGISTER_COMPONENT(ConnectionFailureReport)

void ConnectionFailureReport::OnCreate() {
    // The menu scene comes back after every match; the first report stays with its session.
    if (instance) return;
    instance = this;
    if (engine::NetworkService* net = engine::NetworkService::Of(GetWorld()))
        net->connectionFailed.Add(this, [this](netservice::DisconnectCause cause) {
            // The session reports the failure itself (before or after this); here only its cause.
            cause_ = netservice::CauseText(cause);
            reason_ = cause_;
        });
    // A connect refused at once fires only the session's event.
    if (MultiplayerController* session = MultiplayerController::instance)
        session->ConnectionFailed.Add(this,
                                      [this] { Record(cause_.empty() ? kNotStarted : cause_); });
}

void ConnectionFailureReport::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void ConnectionFailureReport::Record(const std::string& reason) {
    reason_ = reason;
    unseen_ = true;
}

std::string ConnectionFailureReport::TakeReason() {
    unseen_ = false;
    return reason_;
}

void ConnectionFailureReport::Clear() {
    cause_.clear();
    reason_.clear();
    unseen_ = false;
}

}  // namespace game
