/*
 * Reads the physics settings from a JSON file and keeps the table of which layers collide. Load
 * starts from the defaults and replaces only what the file states correctly, logging the rest, so
 * it returns usable settings even after an error. Ignored layer pairs go through LayerFromJson
 * into the matrix.
 */
#include "engine/physics/PhysicsSettings.h"

#include <filesystem>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace engine {

bool LayerCollisionMatrix::Collides(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (masks_[a] & (1u << b)) != 0;
}

// Each pair is stored twice because Collides looks only at masks_[a]. For layers 2 and 5 this
// changes bit 5 of masks_[2] and bit 2 of masks_[5]; updating one alone would make the answer
// depend on the argument order.
void LayerCollisionMatrix::SetCollides(int a, int b, bool collides) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (collides) {
        masks_[a] |= 1u << b;
        masks_[b] |= 1u << a;
    } else {
        masks_[a] &= ~(1u << b);
        masks_[b] &= ~(1u << a);
    }
}

namespace {
// Accepts a number from 0 to 31 or a layer name. A negative result means there is no such layer.
int LayerFromJson(const JsonValue& v) {
    if (v.IsInt()) {
        int layer = v.GetInt();
        return layer >= 0 && layer < 32 ? layer : -1;
    }
    if (v.IsString()) return Layers::NameToLayer(v.GetString());
    return -1;
}
}  // namespace

PhysicsSettings PhysicsSettings::Load(const std::string& path) {
    PhysicsSettings settings;
    std::error_code ec;
    // A missing file is not an error and logs nothing. The error_code overload keeps a failed
    // lookup from throwing.
    if (!std::filesystem::exists(path, ec)) return settings;
    JsonDocument doc;
    std::string error;
    if (!Json::ParseFile(path, doc, &error) || !doc.IsObject()) {
        // An empty error means the text parsed but its root is not an object.
        Log::Error(error.empty() ? path + ": the physics settings are one JSON object" : error);
        return settings;
    }
    if (const JsonValue* g = Json::Find(doc, "gravity")) {
        if (g->IsArray() && g->Size() == 3 && (*g)[0].IsNumber() && (*g)[1].IsNumber() &&
            (*g)[2].IsNumber())
            settings.gravity = {(*g)[0].GetFloat(), (*g)[1].GetFloat(), (*g)[2].GetFloat()};
        else
            Log::Error(path + ": \"gravity\" should be three numbers");
    }
    settings.queriesHitTriggers = Json::GetBool(doc, "queriesHitTriggers", true);
    if (const JsonValue* pairs = Json::Find(doc, "ignoreLayerCollisions")) {
        if (!pairs->IsArray()) {
            Log::Error(path + ": \"ignoreLayerCollisions\" should be a list of layer pairs");
            return settings;
        }
        for (const JsonValue& pair : pairs->GetArray()) {
            // Starting at -1 sends a malformed entry to the same error as an unknown layer; it is
            // skipped and the other pairs still count.
            int a = -1, b = -1;
            if (pair.IsArray() && pair.Size() == 2) {
                a = LayerFromJson(pair[0]);
                b = LayerFromJson(pair[1]);
            }
            if (a < 0 || b < 0) {
                Log::Error(path + ": unknown layer pair " + Json::Write(pair) +
                           " in \"ignoreLayerCollisions\"");
                continue;
            }
            settings.matrix.SetCollides(a, b, false);
        }
    }
    return settings;
}

}  // namespace engine
