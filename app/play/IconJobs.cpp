#include "IconJobs.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>

#include "engine/json/Json.h"

namespace {

namespace fs = std::filesystem;

bool IsType(const engine::JsonValue& component, std::string_view type) {
    return component.IsObject() && engine::Json::GetString(component, "type") == type;
}

void TemplateJobs(const fs::path& file, std::vector<IconJob>& jobs) {
    engine::JsonDocument doc;
    if (!engine::Json::ParseFile(file.string(), doc, nullptr) || !doc.IsObject()) return;
    const engine::JsonValue* components = engine::Json::Find(doc, "components");
    if (!components || !components->IsArray()) return;
    bool skin = std::any_of(components->Begin(), components->End(),
                            [](const engine::JsonValue& c) { return IsType(c, "Skin"); });
    for (const auto& c : components->GetArray()) {
        // Only a catalogue record's icon names a picture (on a button "icon" names a child): the
        // shop's, and the inventory's own for an object the shop does not sell.
        std::string icon = IsType(c, "ShopItem")          ? engine::Json::GetString(c, "icon")
                           : IsType(c, "InventoryObject") ? engine::Json::GetString(c, "itemIcon")
                                                          : "";
        if (icon.empty()) continue;
        // A skin is seen on the character that wears it: most have no model of their own, and
        // those that do look like what the player buys only when worn.
        jobs.push_back({skin ? IconStage::Worn : IconStage::Model, icon, file.stem().string(),
                        engine::Json::GetString(c, "id")});
    }
}

// The maps of the catalogue (every list of them), each drawn from its own scene.
void MapJobs(const std::string& contentDir, std::vector<IconJob>& jobs) {
    engine::JsonDocument doc;
    fs::path file = fs::path(contentDir) / "templates" / "DataModel.json";
    if (!engine::Json::ParseFile(file.string(), doc, nullptr) || !doc.IsObject()) return;
    const engine::JsonValue* components = engine::Json::Find(doc, "components");
    if (!components || !components->IsArray()) return;
    for (const auto& c : components->GetArray()) {
        if (!IsType(c, "DataModel")) continue;
        for (const char* list : {"Maps", "ZombieMaps", "FunPhysicsMaps"}) {
            const engine::JsonValue* maps = engine::Json::Find(c, list);
            if (!maps || !maps->IsArray()) continue;
            for (const auto& map : maps->GetArray()) {
                if (!map.IsObject()) continue;
                std::string icon = engine::Json::GetString(map, "icon");
                std::string scene = engine::Json::GetString(map, "mapID");
                if (!icon.empty() && !scene.empty())
                    jobs.push_back({IconStage::Map, icon, scene, ""});
            }
        }
    }
}

void DrawnFromJobs(const std::string& contentDir, std::vector<IconJob>& jobs) {
    engine::JsonDocument doc;
    if (!engine::Json::ParseFile((fs::path(contentDir) / "icons.json").string(), doc, nullptr) ||
        !doc.IsObject())
        return;
    const engine::JsonValue* from = engine::Json::Find(doc, "drawnFrom");
    if (!from || !from->IsObject()) return;
    for (auto m = from->MemberBegin(); m != from->MemberEnd(); ++m)
        if (m->value.IsString())
            jobs.push_back({IconStage::Model, m->name.GetString(), m->value.GetString(), ""});
}

}  // namespace

std::vector<IconJob> FindIconJobs(const std::string& contentDir) {
    std::vector<IconJob> found;
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(contentDir) / "templates", error))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) TemplateJobs(file, found);
    MapJobs(contentDir, found);
    DrawnFromJobs(contentDir, found);
    // Two records may share a picture (the horse and the pony); the first one draws it.
    std::vector<IconJob> jobs;
    std::set<std::string> named;
    for (IconJob& job : found)
        if (named.insert(job.icon).second) jobs.push_back(std::move(job));
    return jobs;
}
