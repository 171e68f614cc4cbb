/*
 * Reads the navigation settings from a JSON file on top of the defaults. Each value is checked by
 * itself, so a bad one is logged and the others still apply.
 */
#include "engine/nav/NavMeshSettings.h"

#include <filesystem>

#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace engine {

NavMeshSettings NavMeshSettings::Load(const std::string& path) {
    NavMeshSettings s;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return s;
    JsonDocument doc;
    std::string error;
    if (!Json::ParseFile(path, doc, &error) || !doc.IsObject()) {
        // An empty error means the file parsed but its root is not an object.
        Log::Error(error.empty() ? path + ": the navigation settings are one JSON object" : error);
        return s;
    }
    // A missing key keeps the default silently; the minimum itself is allowed.
    auto number = [&](const char* key, float& value, float min) {
        const JsonValue* v = Json::Find(doc, key);
        if (!v) return;
        if (v->IsNumber() && v->GetFloat() >= min)
            value = v->GetFloat();
        else
            Log::Error(Format("{0}: \"{1}\" should be a number of at least {2}", path, key, min));
    };
    number("agentRadius", s.agentRadius, 0.0f);
    number("agentHeight", s.agentHeight, 0.01f);
    number("agentMaxClimb", s.agentMaxClimb, 0.0f);
    number("agentMaxSlope", s.agentMaxSlope, 0.0f);
    // Build divides by both cell sizes, so they must stay above zero.
    number("cellSize", s.cellSize, 0.01f);
    number("cellHeight", s.cellHeight, 0.01f);
    number("maxEdgeLength", s.maxEdgeLength, 0.0f);
    number("maxSimplificationError", s.maxSimplificationError, 0.0f);
    // Goes through a float because `number` takes one; a fraction is cut off, so 64.9 gives 64.
    float tile = static_cast<float>(s.tileSize);
    number("tileSize", tile, 16.0f);
    s.tileSize = static_cast<int>(tile);
    if (const JsonValue* layers = Json::Find(doc, "layers")) {
        FieldReadContext ctx;
        // Read into a separate mask, so a failed read leaves the default layers untouched.
        LayerMask mask;
        if (ReadField(*layers, mask, ctx))
            s.layers = mask;
        else
            Log::Error(path + ": \"layers\": " + ctx.error);
    }
    return s;
}

}  // namespace engine
