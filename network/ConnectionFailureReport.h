#pragma once
// Keeps why the last connection to the room server failed or ended, across the scene loads that
// follow it, until the menu has told the player.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ConnectionFailureReport : public engine::Component {
    TR_COMPONENT(ConnectionFailureReport, engine::Component)
public:
    static inline engine::Instance<ConnectionFailureReport> instance;
    // When the connection could not even be started (no usable address or transport).
    static constexpr const char* kNotStarted = "the connection could not be started";

    static void Reflect(engine::TypeBuilder<ConnectionFailureReport>&) {}
    void OnCreate() override;
    void OnDestroy() override;

    bool HasUnseen() const { return unseen_; }
    const std::string& Reason() const { return reason_; }
    // The reason, once: the menu shows it and it is gone.
    std::string TakeReason();
    // A new connection attempt starts with nothing to tell.
    void Clear();

private:
    void Record(const std::string& reason);
    std::string cause_;
    std::string reason_;
    bool unseen_ = false;
};

}  // namespace game
