/*
 * Builds a save title from the typed name and the local clock, hands it to GameSavingManager and
 * hides the panel only if the save is accepted.
 */
#include "sandbox/SaveGamePanel.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Entity.h"
#include "engine/ui/InputField.h"
#include "sandbox/GameSavingManager.h"

namespace game {

TR_REGISTER_COMPONENT(SaveGamePanel)

void SaveGamePanel::Reflect(engine::TypeBuilder<SaveGamePanel>& t) {
    t.Field("gameNameInput", &SaveGamePanel::gameNameInput)
        .Method("OnSaveBtnClick", &SaveGamePanel::OnSaveBtnClick);
}

std::string SaveGamePanel::BuildTitle(const std::string& name, int hour, int minute, int second) {
    // Hours 0 and 12 both leave a remainder of 0 and show as 12, while 15 becomes 3 and prints as
    // 03.
    int twelve = hour % 12 == 0 ? 12 : hour % 12;
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", twelve, minute, second);
    return name + " game_" + time;
}

std::string SaveGamePanel::TitleNow(const std::string& name) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills this function's own struct, so the result does not sit in a buffer shared
    // with other callers.
    localtime_r(&now, &local);
    return BuildTitle(name, local.tm_hour, local.tm_min, local.tm_sec);
}

void SaveGamePanel::OnSaveBtnClick() {
    engine::InputField* input = gameNameInput.Get();
    std::string title = TitleNow(input ? input->GetText() : std::string());
    // A name the list cannot hold keeps the panel open so the player can change it.
    if (!GameSavingManager::SaveCurrentGameWithName(title)) return;
    GetEntity().SetActive(false);
}

}  // namespace game
