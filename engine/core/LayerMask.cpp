/*
 * Keeps one process-wide table of 32 layer names and translates between names, numbers and bit
 * masks. The table starts with the built-in names, and LoadNames writes project names over them
 * through SetName. Lookups and writes take no lock, so names should be in place before other
 * threads use them.
 */
#include "engine/core/LayerMask.h"

#include <charconv>
#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace engine {

namespace {
// Layer names are project content, the same for every world; they are set once at start-up.
std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them, layer 3.
    if (name.empty()) return -1;
    auto& names = Names();
    // If two layers share a name, the lower number wins.
    for (int i = 0; i < Count; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < Count ? Names()[layer] : std::string();
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto n : names) {
        int layer = NameToLayer(n);
        // Unknown names are skipped silently. "Water" and "UI" are layers 4 and 5, giving 16 | 32
        // = 48.
        if (layer >= 0) mask |= 1u << layer;
    }
    return LayerMask(mask);
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < Count) Names()[layer] = std::move(name);
}

void Layers::ResetNames() {
    auto& names = Names();
    for (auto& n : names) n.clear();
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
}

bool Layers::LoadNames(const std::string& projectFile) {
    // The project file is optional; without it the current names stay and the call succeeds.
    if (!std::filesystem::exists(projectFile)) return true;
    JsonDocument doc;
    std::string error;
    if (!Json::ParseFile(projectFile, doc, &error)) {
        Log::Error(error);
        return false;
    }
    const JsonValue* layers = Json::Find(doc, "layers");
    if (!layers) return true;
    if (!layers->IsObject()) {
        Log::Error(projectFile + ": \"layers\" must map layer numbers to names");
        return false;
    }
    bool ok = true;
    for (auto it = layers->MemberBegin(); it != layers->MemberEnd(); ++it) {
        std::string_view key(it->name.GetString(), it->name.GetStringLength());
        int layer = -1;
        auto parsed = std::from_chars(key.data(), key.data() + key.size(), layer);
        // The whole key must be a number in range: "9" passes, while "9a" leaves a character over
        // and "32" is too large. A bad entry is logged and skipped, so the valid ones still take
        // effect although the result is false.
        if (parsed.ec != std::errc() || parsed.ptr != key.data() + key.size() || layer < 0 ||
            layer >= Count || !it->value.IsString()) {
            Log::Error(projectFile + ": layer \"" + std::string(key) +
                       "\" is not a number 0-31 with a name");
            ok = false;
            continue;
        }
        SetName(layer, it->value.GetString());
    }
    return ok;
}

}  // namespace engine
