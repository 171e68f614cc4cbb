#pragma once
// Every JSON file of one content folder, parsed, for the tests that read what the content names.
// A file that does not parse is left out (the loaders' own tests cover those).
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/json/Json.h"

namespace uitest {

inline void ForEachContentJson(
    const std::string& contentDir, const char* folder,
    const std::function<void(const std::filesystem::path&, const engine::JsonDocument&)>& visit) {
    std::filesystem::path dir = std::filesystem::path(contentDir) / folder;
    if (!std::filesystem::is_directory(dir)) return;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        engine::JsonDocument doc;
        if (!engine::Json::Parse(text.str(), doc, nullptr)) continue;
        visit(entry.path(), doc);
    }
}

}  // namespace uitest
