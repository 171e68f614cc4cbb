/*
 * Builds the end table whenever the panel is enabled and settles the local player's result in the
 * same pass. MakeTable takes the collected result rows, replaces the old panel rows, and for the
 * local player's row also counts a win, fills the totals and pays the reward. What was shown is
 * then appended to the log of shown tables. Calling MakeTable again therefore pays again; it is
 * not a mere redraw.
 */
#include "network/FinalTable.h"

#include <string>

#include "core/MatchReward.h"
#include "core/StorageController.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"
#include "network/FinalTableRow.h"
#include "network/PanelRows.h"
#include "network/ResultRows.h"
#include "network/ShownTables.h"

namespace game {

TR_REGISTER_COMPONENT(FinalTable)

void FinalTable::Reflect(engine::TypeBuilder<FinalTable>& t) {
    t.Field("scrollContent", &FinalTable::scrollContent)
        .Field("finalTableRowPrefab", &FinalTable::finalTableRowPrefab)
        .Field("totalExpLabel", &FinalTable::totalExpLabel)
        .Field("totalCoinsLabel", &FinalTable::totalCoinsLabel)
        .Method("MakeTable", &FinalTable::MakeTable)
        .Method("OnLoadMenu", &FinalTable::OnLoadMenu)
        .Method("OnPlayAgain", &FinalTable::OnPlayAgain);
}

void FinalTable::OnCreate() {
    instance = this;
}

void FinalTable::OnDestroy() {
    // Clears the registration only if it is still this panel's, so a newer panel that has
    // registered since is kept.
    if (instance.Get() == this) instance = nullptr;
}

void FinalTable::OnEnable() {
    MakeTable();
}

int FinalTable::GetRewardByFrag(int frags) {
    // No frags still earns 1; 7 frags earn 7.
    return frags == 0 ? 1 : frags;
}

void FinalTable::MakeTable() {
    GameController* match = GameController::instance;
    if (!match) {
        engine::Log::Error("FinalTable: no match controller; no table");
        return;
    }
    // Places are counted from the order of this list, so it must arrive best first.
    std::vector<PlayerStruct> players = CollectResultRows(*match);
    if (engine::Transform* content = scrollContent.Get())
        for (engine::Transform* child : content->Children())
            GetWorld().Destroy(&child->GetEntity());

    ShownTable shown;
    shown.mode = GameMode::PvP;
    int place = 0;
    for (const PlayerStruct& player : players) {
        ++place;
        int reward = GetRewardByFrag(player.frags);
        shown.rows.push_back({player.name, player.team, player.frags, reward, player.isMine});
        engine::Entity* copy = AddPanelRow(GetWorld(), finalTableRowPrefab.Get(), scrollContent.Get());
        // A row that cannot be made leaves this null; the loop goes on, so the payment and the log
        // do not depend on the panel's prefab.
        FinalTableRow* row = copy ? copy->GetComponent<FinalTableRow>() : nullptr;
        if (row) row->Fill(place, player.name, player.frags, reward);
        if (!player.isMine) continue;
        if (row) row->Highlight();
        if (place == 1) {
            if (StorageController* storage = StorageController::instance) storage->IncreaseWinsCount();
        }
        if (engine::Text* label = totalExpLabel.Get()) label->SetText(std::to_string(reward));
        if (engine::Text* label = totalCoinsLabel.Get()) label->SetText(std::to_string(reward));
        // Both amounts are the same reward: 7 frags pay 7 and 7.
        PayMatchReward(reward, reward);
        shown.coins = shown.experience = reward;
        shown.place = place;
    }
    ShownTables::log->push_back(std::move(shown));
}

void FinalTable::OnLoadMenu() {
    GameController::GoToMainMenu();
}

void FinalTable::OnPlayAgain() {
    if (GameController* match = GameController::instance) match->OnClickPlayAgain();
}

}  // namespace game
