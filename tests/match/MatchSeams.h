#pragma once
// Stand-ins for the components the match controller talks to, recording every request: the
// network session's choices, the game window, the advertising controller and the input.
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/PerWorld.h"
#include "engine/core/TypeRegistry.h"
#include "match/IAdsController.h"
#include "match/IGameInputController.h"
#include "match/IGameWindow.h"
#include "match/IMatchSession.h"

namespace match_test {

// The menus' choices for the match, kept across scene loads like the real session.
class TestSession : public engine::Component, public game::IMatchSession {
    TR_COMPONENT(TestSession, engine::Component)
public:
    static inline engine::PerWorld<game::GameMode> mode;
    bool savedGameRoom = false;
    game::TeamID team = game::TeamID::None;
    int leaves = 0;

    static void Reflect(engine::TypeBuilder<TestSession>&) {}
    void OnCreate() override;
    bool IsSavedGameRoom() const override { return savedGameRoom; }
    game::TeamID SelectedTeam() const override { return team; }
    void OnGameSceneLeave() override { ++leaves; }
};

// Lives in the map scene and answers for the window, the advertisements and the input at once.
class RecordingSeams : public engine::Component,
                       public game::IGameWindow,
                       public game::IAdsController,
                       public game::IGameInputController {
    TR_COMPONENT(RecordingSeams, engine::Component)
public:
    std::vector<std::string> calls;  // in order: "ShowTeamJoiningPanel", "Ads 1", ...
    bool showingAds = false;

    static void Reflect(engine::TypeBuilder<RecordingSeams>&) {}
    void OnCreate() override;
    int Count(const std::string& call) const;

    void ShowTeamJoiningPanel() override { calls.push_back("ShowTeamJoiningPanel"); }
    void HideNetworkConnectionPanel() override { calls.push_back("HideNetworkConnectionPanel"); }
    void OnMatchFinished() override { calls.push_back("OnMatchFinished"); }
    void OnContinurGame() override { calls.push_back("OnContinurGame"); }
    void UpdateFragsCount() override { calls.push_back("UpdateFragsCount"); }
    void HideTeamJoiningPanel() override { calls.push_back("HideTeamJoiningPanel"); }
    void ShowMainUI(bool show) override { calls.push_back(show ? "ShowMainUI" : "HideMainUI"); }
    // The characters' chat writes here; it is no request of the match controller's.
    void SetChatText(const std::vector<std::string>& lines) override { chat = lines; }
    std::vector<std::string> chat;
    void ShowAdsOnGameFinished(float delay) override;
    bool IsShowingAdsNow() const override { return showingAds; }
    void StopAll() override { calls.push_back("StopAll"); }
};

}  // namespace match_test
