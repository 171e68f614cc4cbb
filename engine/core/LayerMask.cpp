#include "engine/core/LayerMask.h"

#include <mutex>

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
    if (name.empty()) return -1;
    auto& names = Names();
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

}  // namespace engine
