// Feeds arbitrary text to the reader of saved sandbox worlds, which reads records from the
// player's store and from files a player imports. It must never crash; a record it refuses must
// say why; a record it reads must write back into a record that reads to the same world, and
// writing that one again must give the same text, so the writer and reader cannot drift apart.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sandbox/SavedGameRecord.h"

using namespace game;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto info = SavedGameRecord::Parse(text, &error);
    if (!info) {
        Check(!error.empty());
        return 0;
    }
    Check(info->items.has_value());
    std::string once = SavedGameRecord::Build(info->sceneName, info->gameTitle, *info->items);
    auto again = SavedGameRecord::Parse(once, &error);
    Check(again.has_value());
    Check(again->sceneName == info->sceneName && again->gameTitle == info->gameTitle);
    Check(again->items->size() == info->items->size());
    for (size_t i = 0; i < info->items->size(); ++i) {
        const InventoryItemRecord& a = (*info->items)[i];
        const InventoryItemRecord& b = (*again->items)[i];
        Check(a.id == b.id && a.categoryId == b.categoryId && a.prefabName == b.prefabName);
    }
    Check(SavedGameRecord::Build(again->sceneName, again->gameTitle, *again->items) == once);
    return 0;
}
