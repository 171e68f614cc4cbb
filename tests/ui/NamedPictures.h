#pragma once
// The pictures the content names: the sprites of the interface's images and scenes, and the
// icons of the catalogue's records (shop and inventory items, maps, categories, teams).
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "engine/json/Json.h"

namespace uitest {

struct Named {
    std::string sprite;
    std::string where;    // the file that names it
    bool record = false;  // named by a catalogue record (an item, a map, a category, a team)
};

// The components that are records of a catalogue: every "...icon" field of theirs names a
// picture. On any other component "icon" names a child object (a button's image).
inline bool IsCatalogueRecord(const engine::JsonValue& object) {
    if (!object.IsObject()) return false;
    std::string type = engine::Json::GetString(object, "type");
    return type == "ShopItem" || type == "InventoryObject" || type == "DataModel";
}

inline bool EndsWithIcon(const std::string& key) {
    static const std::string kIcon = "icon";
    if (key.size() < kIcon.size()) return false;
    for (size_t i = 0; i < kIcon.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(key[key.size() - kIcon.size() + i])) !=
            kIcon[i])
            return false;
    return true;
}

// Every "sprite" of an image anywhere in the file, and every icon a catalogue record names.
inline void Collect(const engine::JsonValue& value, bool inRecord, const std::string& where,
                    std::vector<Named>& out) {
    if (value.IsObject()) {
        inRecord = inRecord || IsCatalogueRecord(value);
        for (auto m = value.MemberBegin(); m != value.MemberEnd(); ++m) {
            std::string key(m->name.GetString(), m->name.GetStringLength());
            if (m->value.IsString() && m->value.GetStringLength() > 0 &&
                (key == "sprite" || (inRecord && EndsWithIcon(key))))
                out.push_back({m->value.GetString(), where, key != "sprite"});
            else
                Collect(m->value, inRecord, where, out);
        }
    } else if (value.IsArray()) {
        for (const auto& item : value.GetArray()) Collect(item, inRecord, where, out);
    }
}

inline std::vector<Named> NamedSprites(const std::string& contentDir) {
    std::vector<Named> named;
    for (const char* folder : {"templates", "scenes"})
        ForEachContentJson(contentDir, folder,
                           [&](const std::filesystem::path& path, const engine::JsonDocument& doc) {
                               Collect(doc, false, path.filename().string(), named);
                           });
    return named;
}

}  // namespace uitest
