/*
 * Gathers the match's characters into table rows, passing over references that hold no character,
 * and sorts them.
 */
#include "network/ResultRows.h"

#include <algorithm>

#include "match/GameController.h"

namespace game {

std::vector<PlayerStruct> CollectResultRows(const GameController& match) {
    std::vector<PlayerStruct> rows;
    for (const auto& ref : match.OtherPlayers)
        if (const IMatchCharacter* other = ref.Get())
            rows.push_back({other->PlayerName(), other->Frags(), false, other->Team()});
    if (const IMatchCharacter* ours = match.OurPlayer.Get())
        rows.push_back({ours->PlayerName(), ours->Frags(), true, ours->Team()});
    SortByFrags(rows);
    return rows;
}

void SortByFrags(std::vector<PlayerStruct>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const PlayerStruct& a, const PlayerStruct& b) {
        // Frags of 5, 9 and 5 put the 9 first and order the two 5s by name; rows equal in both
        // keep their collected order.
        if (a.frags != b.frags) return a.frags > b.frags;
        return a.name < b.name;
    });
}

}  // namespace game
