/*
 * Reads the text table into one map per language and answers look-ups from them. The table and the
 * language choice are function-local statics shared by the whole process, so look-ups work without
 * any component; the component adds the fonts and settles the language when it is created.
 * Look-ups load the table on first use and, when no language has been chosen yet, choose one from
 * the current world. A generation number rises when the language changes or the table is reloaded,
 * and labels compare it with the one they last applied.
 */
#include "core/LocalizatioManager.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/render/AssetCache.h"
#include "engine/store/KeyValueStore.h"

namespace game {

TR_REGISTER_COMPONENT(LocalizatioManager)

namespace {

// Result of one reading attempt. `loaded` means the file was tried, not that it was sound; `error`
// tells the two apart.
struct Table {
    bool loaded = false;
    std::vector<std::string> keys;  // in the file's order
    std::unordered_map<std::string, std::string> english, russian;
    std::vector<std::string> missing;
    std::string error;
};

Table& TheTable() {
    static Table table;
    return table;
}

// `chosen` is false until a language has been settled, and `current` is only a default until then.
// `forced` outranks the other sources in ChooseLanguage.
struct LanguageState {
    bool chosen = false;
    LanguageKey current = LanguageKey::English;
    std::optional<LanguageKey> forced;
    int generation = 0;
};

LanguageState& State() {
    static LanguageState state;
    return state;
}

void ReadTable(Table& table) {
    // Starting from an empty table keeps a reload from mixing old texts with new ones.
    table = Table{};
    // Set before anything can fail, so a broken file is read and logged once and not again at
    // every look-up.
    table.loaded = true;
    std::string path = engine::CurrentContentDir() + "/texts/texts.json";
    engine::JsonDocument doc;
    std::string error;
    if (!engine::Json::ParseFile(path, doc, &error)) {
        table.error = error;
        engine::Log::Error("Interface texts not read: " + error);
        return;
    }
    const engine::JsonValue* texts = engine::Json::Find(doc, "texts");
    if (!texts || !texts->IsArray()) {
        table.error = path + ": no \"texts\" list";
        engine::Log::Error("Interface texts not read: " + table.error);
        return;
    }
    for (const engine::JsonValue& entry : texts->GetArray()) {
        if (!entry.IsObject()) continue;
        std::string key = engine::Json::GetString(entry, "key");
        // The first entry of a key wins. Both maps are checked because a key may have a text in
        // only one language.
        if (key.empty() || table.english.count(key) || table.russian.count(key)) {
            table.missing.push_back(key.empty() ? "(entry without a key)" : key + " (twice)");
            continue;
        }
        table.keys.push_back(key);
        for (auto [code, map] : {std::pair{"en", &table.english}, std::pair{"ru", &table.russian}}) {
            const engine::JsonValue* text = engine::Json::Find(entry, code);
            // An empty text counts as missing: key "play" with "en": "Play" and "ru": "" fills
            // only the English map and adds "play (ru)" to the missing list.
            if (text && text->IsString() && text->GetStringLength() > 0)
                (*map)[key] = text->GetString();
            else
                table.missing.push_back(key + " (" + code + ")");
        }
    }
    if (!table.missing.empty())
        engine::Log::Error("Interface texts without every language: " +
                           std::to_string(table.missing.size()));
}

const std::vector<std::string> kPlayerTemplateNamesEn = {
    "Bouncy Bob", "Captain Crunch", "Rusty Robot", "Lucky Lou",    "Turbo Ted",
    "Pixel Pete", "Sneaky Sam",     "Wobbly Will", "Fuzzy Fred",   "Zippy Zoe",
    "Dizzy Dan",  "Mighty Max",     "Jolly Jack",  ""};
// Not read by any screen: the ready-made names always come from the English list.
const std::vector<std::string> kPlayerTemplateNamesRu = {
    "Прыгун", "Капитан", "Ржавый робот", "Везунчик", "Турбо", "Пиксель", "Хитрюга", "Силач", ""};

}  // namespace

void LocalizatioManager::Reflect(engine::TypeBuilder<LocalizatioManager>& t) {
    t.Field("EnFont", &LocalizatioManager::EnFont).Field("RuFont", &LocalizatioManager::RuFont);
}

void LocalizatioManager::OnCreate() {
    instance = this;  // the latest one created
    EnsureLoaded();
    // Chooses afresh for this world, so a choice stored since the last one takes effect here.
    SetLanguageKey(ChooseLanguage(GetWorld()));
}

void LocalizatioManager::OnDestroy() {
    // An older manager destroyed after a newer one was created must not clear the newer one's
    // pointer.
    if (instance == this) instance = nullptr;
}

void LocalizatioManager::EnsureLoaded() {
    Table& table = TheTable();
    if (!table.loaded) ReadTable(table);
}

void LocalizatioManager::ReloadTable() {
    ReadTable(TheTable());
    // The language is the same but the texts may differ, so labels have to apply theirs again.
    ++State().generation;
}

// There is no fallback to the other language: a key with only an English text gives "not found"
// while Russian is current.
std::string LocalizatioManager::GetStringByKey(const std::string& key) {
    std::optional<std::string> text = TextIn(CurrentLanguage(), key);
    return text ? *text : "not found";
}

void LocalizatioManager::SetLanguageKey(LanguageKey key) {
    LanguageState& state = State();
    state.chosen = true;
    // Compared before `current` is overwritten. Setting the language already in use leaves the
    // generation alone, so labels do no needless work.
    if (state.current != key) ++state.generation;
    state.current = key;
}

// Without a world it returns the language held so far and leaves `chosen` false, so a later call
// tries again.
LanguageKey LocalizatioManager::CurrentLanguage() {
    LanguageState& state = State();
    if (!state.chosen)
        if (engine::World* world = engine::World::Current()) SetLanguageKey(ChooseLanguage(*world));
    return state.current;
}

LanguageKey LocalizatioManager::ChooseLanguage(engine::World& world) {
    if (State().forced) return *State().forced;
    // The default -1 matches no language, so a missing key, like any unknown number, falls through
    // to the system language.
    int stored = world.Store().GetInt(kLanguageStoreKey, -1);
    if (stored == static_cast<int>(LanguageKey::English)) return LanguageKey::English;
    if (stored == static_cast<int>(LanguageKey::Russian)) return LanguageKey::Russian;
    engine::PlatformInfo* platform = world.System<engine::PlatformInfo>();
    if (platform && platform->language == engine::SystemLanguage::Russian)
        return LanguageKey::Russian;
    return LanguageKey::English;
}

// Passing nothing lifts the force without switching at once: clearing `chosen` makes the next
// CurrentLanguage() choose again from the store or the system.
void LocalizatioManager::ForceLanguage(std::optional<LanguageKey> key) {
    LanguageState& state = State();
    state.forced = key;
    if (key) SetLanguageKey(*key);
    else state.chosen = false;
}

engine::AssetRef<engine::Font> LocalizatioManager::GetLocalizedFont() const {
    return CurrentLanguage() == LanguageKey::Russian ? RuFont : EnFont;
}

const std::vector<std::string>& LocalizatioManager::PlayerTemplateNames() {
    return kPlayerTemplateNamesEn;
}

const std::vector<std::string>& LocalizatioManager::Keys() {
    EnsureLoaded();
    return TheTable().keys;
}

// A text in one language is enough for the key to count as present.
bool LocalizatioManager::HasKey(const std::string& key) {
    EnsureLoaded();
    return TheTable().english.count(key) || TheTable().russian.count(key);
}

// Tells a missing text from a present one by returning nothing, where GetStringByKey puts its
// placeholder.
std::optional<std::string> LocalizatioManager::TextIn(LanguageKey language, const std::string& key) {
    EnsureLoaded();
    const auto& map = language == LanguageKey::Russian ? TheTable().russian : TheTable().english;
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

const std::vector<std::string>& LocalizatioManager::MissingTexts() {
    EnsureLoaded();
    return TheTable().missing;
}

const std::string& LocalizatioManager::LoadError() {
    EnsureLoaded();
    return TheTable().error;
}

int LocalizatioManager::Generation() {
    return State().generation;
}

}  // namespace game
