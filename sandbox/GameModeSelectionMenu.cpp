/*
 * Reports the chosen room mode through a callback and lights the matching highlight. The three
 * handlers differ only in the pair they give Choose, and Start makes the first choice itself.
 */
#include "sandbox/GameModeSelectionMenu.h"

#include "engine/core/Entity.h"

namespace game {

TR_REGISTER_COMPONENT(GameModeSelectionMenu)

void GameModeSelectionMenu::Reflect(engine::TypeBuilder<GameModeSelectionMenu>& t) {
    t.Field("deathmatchSelect", &GameModeSelectionMenu::deathmatchSelect)
        .Field("TeamFightSelect", &GameModeSelectionMenu::TeamFightSelect)
        .Field("SandboxSelect", &GameModeSelectionMenu::SandboxSelect)
        .Method("TeamfightSelected", &GameModeSelectionMenu::TeamfightSelected)
        .Method("DeathmatchSelected", &GameModeSelectionMenu::DeathmatchSelected)
        .Method("SandboxSelected", &GameModeSelectionMenu::SandboxSelected);
}

// Team fight is the default and goes through the normal path, so the callback hears it too,
// provided it was set before Start runs.
void GameModeSelectionMenu::Start() {
    TeamfightSelected();
}

void GameModeSelectionMenu::Choose(GameMode mode, engine::Entity* highlight) {
    // Calling an empty std::function throws, hence the test; the highlights change either way.
    if (OnGameModeSelected) OnGameModeSelected(mode);
    // Every highlight is set on each choice, so the previous one goes dark without being
    // remembered.
    for (engine::Entity* e : {deathmatchSelect.Get(), TeamFightSelect.Get(), SandboxSelect.Get()})
        if (e) e->SetActive(e == highlight);
}

void GameModeSelectionMenu::TeamfightSelected() {
    Choose(GameMode::TeamFight, TeamFightSelect.Get());
}

void GameModeSelectionMenu::DeathmatchSelected() {
    Choose(GameMode::PvP, deathmatchSelect.Get());
}

void GameModeSelectionMenu::SandboxSelected() {
    Choose(GameMode::Sandbox, SandboxSelect.Get());
}

}  // namespace game
