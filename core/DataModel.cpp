/*
 * Turns the content catalogue into a usable form and answers questions about experience and
 * levels. On creation the first instance claims the shared pointer, sorts the maps, indexes the
 * accessories by shop id and starts a short wait, after which the inventory categories are
 * filtered, sorted and numbered. A flag kept per world makes that inventory pass run once, and an
 * event then tells listeners. The experience functions are static and fall back to default
 * thresholds when no catalogue is alive.
 */
#include "core/DataModel.h"

#include <algorithm>
#include <climits>

#include "core/InventoryItem.h"
#include "core/ShopItem.h"
#include "core/StorageKeys.h"
#include "core/StoredValues.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformInfo.h"

namespace game {

TR_REGISTER_COMPONENT(DataModel)

void DataModel::Reflect(engine::TypeBuilder<DataModel>& t) {
    t.Field("urlAndroid", &DataModel::urlAndroid)
        .Field("urlIOS", &DataModel::urlIOS)
        .Field("privacyPolicyUrl", &DataModel::privacyPolicyUrl)
        .Field("allPrefabs", &DataModel::allPrefabs)
        .Field("InventoryCategories", &DataModel::InventoryCategories)
        .Field("Skins", &DataModel::Skins)
        .Field("Skins2", &DataModel::Skins2)
        .Field("Hats", &DataModel::Hats)
        .Field("Shoes", &DataModel::Shoes)
        .Field("Eyes", &DataModel::Eyes)
        .Field("Smiles", &DataModel::Smiles)
        .Field("Wheels", &DataModel::Wheels)
        .Field("Maps", &DataModel::Maps)
        .Field("ZombieMaps", &DataModel::ZombieMaps)
        .Field("FunPhysicsMaps", &DataModel::FunPhysicsMaps)
        .Field("Bodyguards", &DataModel::Bodyguards)
        .Field("teamA_Color", &DataModel::teamA_Color)
        .Field("teamB_Color", &DataModel::teamB_Color)
        .Field("teamA_Icon", &DataModel::teamA_Icon)
        .Field("teamB_Icon", &DataModel::teamB_Icon)
        .Field("playerExpLevels", &DataModel::playerExpLevels)
        .Method("UpdateInventoryItemsList", &DataModel::UpdateInventoryItemsList)
        .ExecutionOrder(-1000);
}

// Thresholds must rise from entry to entry, because the level search stops at the first one above
// the player's experience.
const std::vector<int>& DataModel::DefaultExpLevels() {
    static const std::vector<int> levels = {
        30,    60,    100,   150,   210,   240,   310,   400,   470,   550,          // 1-10
        650,   750,   850,   1000,  1100,  1250,  1400,  1500,  1650,  1800,         // 11-20
        2000,  2300,  2500,  2700,  3000,  3250,  3400,  3600,  3800,  4000,         // 21-30
        4200,  4500,  4700,  5000,  5250,  5500,  5750,  6000,  6250,  6500,         // 31-40
        6750,  7000,  7250,  7500,  7750,  8000,  8250,  8500,  8750,  9000,         // 41-50
        9250,  9500,  9750,  10000, 10250, 10500, 10750, 11000, 11250, 11500,        // 51-60
        11750, 12000, 12250, 12500, 12750, 13000, 14000, 15000, 16000, 17000,        // 61-70
        18000, 20000, 21500, 23000, 24500, 26000, 27500, 29000, 30500, 32000, 33500  // 71-81
    };
    return levels;
}

void DataModel::OnCreate() {
    auto& app = GetWorld().Application();
    app.runInBackground = true;
    app.targetFrameRate = 60;

    isAndroid = engine::Platform::Kind() == engine::PlatformKind::Android;
    isIOS = engine::Platform::Kind() == engine::PlatformKind::IOS;
    // The game is tuned for one store's rules everywhere.
    isAndroid = true;
    isIOS = false;

    if (instance && instance.Get() != this) {
        // A menu scene loaded again brings a second catalogue; the first one keeps serving.
        GetWorld().Destroy(&GetEntity());
        // Leaving here keeps the duplicate from sorting, indexing or starting a second load.
        return;
    }
    instance = this;
    GetEntity().KeepAcrossScenes();

    // Maps of equal order keep their content sequence: orders 1, 3, 1 come out as 3, then the two
    // 1s as listed. ZombieMaps and FunPhysicsMaps are not sorted.
    std::stable_sort(Maps.begin(), Maps.end(),
                     [](const Map& a, const Map& b) { return a.order > b.order; });
    app.keepScreenOn = true;

    FillDictionary(Hats, "Hats", HatsDic);
    FillDictionary(Shoes, "Shoes", ShoesDic);
    FillDictionary(Eyes, "Eyes", EyesDic);
    FillDictionary(Smiles, "Smiles", SmilesDic);

    StartRoutine(LoadInventoryShortly(), "LoadInventoryShortly");
}

// Indexes one accessory list by shop id. Entries that do not resolve or carry no ShopItem are
// logged and left out of the map but stay in the list, so list indices do not shift.
void DataModel::FillDictionary(const TemplateList& list, std::string_view listName,
                               std::map<std::string, engine::TemplateRef, std::less<>>& dic) {
    dic.clear();
    for (const auto& ref : list) {
        const engine::Entity* item = Resolve(ref);
        if (!item || !item->GetComponent<ShopItem>()) {
            engine::Log::Error(engine::Format("Catalogue: {0} lists \"{1}\", which is no shop item",
                                              listName, ref.Name()));
            continue;
        }
        std::string id = ShopIdOf(item);
        // emplace leaves an existing key alone, so the first template wins and dic[id] in the
        // message names it.
        if (!dic.emplace(id, ref).second)
            engine::Log::Error(engine::Format(
                "Catalogue: {0} lists the shop id \"{1}\" twice ({2} and {3}); the first is kept",
                listName, id, dic[id].Name(), ref.Name()));
    }
}

// If UpdateInventoryItemsList is called during the wait, the loaded flag turns this later call
// into a no-op.
engine::Routine DataModel::LoadInventoryShortly() {
    co_await engine::WaitSeconds(0.1f);
    UpdateInventoryItemsList();
}

void DataModel::UpdateInventoryItemsList() {
    if (*isPrefabsLoaded) return;
    LoadPrefabs();
}

// Rebuilds each category's item list in place, then numbers it and announces it. The sequence
// matters: ids come from positions in the filtered, sorted lists, and listeners must find them
// already written.
void DataModel::LoadPrefabs() {
    engine::Log::Info("Done loading prefab " + std::to_string(allPrefabs.size()));
    for (auto& category : InventoryCategories) {
        // Items whose template is missing or is no inventory object cannot be spawned; they are
        // left out so the numbering stays dense and equal on every device.
        struct Entry {
            engine::TemplateRef ref;
            int order;
        };
        std::vector<Entry> entries;
        for (const auto& ref : category.items) {
            const engine::Entity* item = Resolve(ref);
            const InventoryItem* inv = item ? item->GetComponent<InventoryItem>() : nullptr;
            if (!inv) {
                engine::Log::Error(engine::Format(
                    "Catalogue: inventory item \"{0}\" of category \"{1}\" is no inventory object",
                    ref.Name(), category.name));
                continue;
            }
            entries.push_back({ref, inv->order});
        }
        // Higher order comes first, and ties keep their content sequence, which makes the
        // resulting ids repeatable.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.order > b.order; });
        category.items.clear();
        for (auto& e : entries) category.items.push_back(e.ref);
    }
    *isPrefabsLoaded = true;
    // clear alone keeps the capacity; shrink_to_fit asks for the memory to be released as well.
    allPrefabs.clear();
    allPrefabs.shrink_to_fit();
    MakeOtherTasksAfterLoading();
    PrefabsLoaded->Invoke();
}

void DataModel::MakeOtherTasksAfterLoading() {
    for (const auto& category : InventoryCategories) {
        if (category.items.size() > 256)
            engine::Log::Error(engine::Format(
                "Catalogue: category \"{0}\" has {1} items; only 256 can be named over the network",
                category.name, category.items.size()));
        int k = 0;
        for (const auto& ref : category.items) {
            const engine::Entity* item = Resolve(ref);
            // The numbering is written into the template so that every copy carries it.
            InventoryItem* inv = item ? item->GetComponent<InventoryItem>() : nullptr;
            if (!inv) continue;
            // The id is one byte: positions 0 to 255 map to themselves and later ones are held at
            // 255 instead of wrapping, so position 300 gets 255 and not 44.
            inv->id = static_cast<std::uint8_t>(std::min(k, 255));
            inv->categoryId = category.id;
            inv->category = category.categoryType;
            inv->SetPrefabName(ref.Name());  // the name spawn requests and saved games use
            ++k;
        }
    }
}

const engine::Entity* DataModel::Resolve(const engine::TemplateRef& ref) const {
    if (ref.Empty()) return nullptr;
    return GetWorld().Templates().Get(ref.Name());
}

// ---- experience ----------------------------------------------------------------------------

const std::vector<int>& DataModel::ExpTable() {
    DataModel* live = instance;
    return live ? live->playerExpLevels : DefaultExpLevels();
}

// Without a current world there is no store to read, so the answer is 0.
int DataModel::PlayerExp() {
    engine::World* world = engine::World::Current();
    return world ? ReadStoredInt(world->Store(), StorageKeys::PlayerExp) : 0;
}

void DataModel::AddExp(int val) {
    // The sum is formed in 64 bits and then clamped, so 2147483647 plus 10 stays at 2147483647
    // instead of overflowing; a negative val lowers the total.
    long long total = static_cast<long long>(PlayerExp()) + val;
    total = std::clamp<long long>(total, INT_MIN, INT_MAX);
    engine::Prefs::SetInt(StorageKeys::PlayerExp, static_cast<int>(total));
}

// Reaching a threshold already counts as the next level: with the default table 29 gives level 1
// and 30 gives level 2. From 33500 on the loop finds nothing and the answer stays at 81. An empty
// table gives 0.
int DataModel::PlayerLevelIndex() {
    const auto& levels = ExpTable();
    int exp = PlayerExp();
    for (size_t i = 0; i < levels.size(); ++i)
        if (exp < levels[i]) return static_cast<int>(i) + 1;
    return static_cast<int>(levels.size());
}

int DataModel::CurrentLevelMaxExp() {
    const auto& levels = ExpTable();
    int level = PlayerLevelIndex();
    // Level n ends at element n - 1, so with the default table 45 experience is level 2 and gives
    // 60. The range test catches the level 0 of an empty table. At the last level the final
    // threshold is given, even once it is passed.
    return level >= 1 && level <= static_cast<int>(levels.size()) ? levels[level - 1] : 0;
}

std::string ShopIdOf(const engine::Entity* item) {
    const ShopItem* shop = item ? item->GetComponent<ShopItem>() : nullptr;
    return shop ? shop->id : std::string();
}

}  // namespace game
