/*
 * Plugs the recording components into the match code: when created, each sets itself as the
 * current object behind the interfaces it implements.
 */
#include "MatchSeams.h"

#include <algorithm>

#include "core/GameConfigData.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"

namespace match_test {

TR_REGISTER_COMPONENT(TestSession)
TR_REGISTER_COMPONENT(RecordingSeams)

void TestSession::OnCreate() {
    GetEntity().KeepAcrossScenes();
    current = this;
    // Read at each call, so a mode assigned after the menu has loaded still counts.
    game::GameConfigData::gameModeSource = [] { return *TestSession::mode; };
}

void RecordingSeams::OnCreate() {
    game::IGameWindow::current = this;
    game::IAdsController::current = this;
    game::IGameInputController::current = this;
}

int RecordingSeams::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void RecordingSeams::ShowAdsOnGameFinished(float delay) {
    calls.push_back(engine::Format("Ads {0}", delay));
}

}  // namespace match_test
