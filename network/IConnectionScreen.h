#pragma once
// The online menu's connection screen as the network session reports to it: a log label showing
// the last line written and the end of the wait for the lobby. The screen registers itself in
// `current` while it exists; without one the session's lines go only to the debug log.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"

namespace game {

class IConnectionScreen {
public:
    virtual ~IConnectionScreen() = default;

    static inline engine::PerWorld<engine::Ref<IConnectionScreen>> current;

    virtual void PrintLog(const std::string& text) = 0;
    virtual void OnJoinedLobby() = 0;
};

}  // namespace game
