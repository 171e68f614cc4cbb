/*
 * Keeps one process-wide table from asset type to loader function and runs the matching loader on
 * request; a mutex guards the table.
 */
#include "engine/core/Assets.h"

#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct LoaderTable {
    std::mutex mutex;
    std::unordered_map<std::type_index, AssetLoaders::Loader> loaders;
};
// Built on first use, so loaders can be registered even while other static objects are being
// initialised.
LoaderTable& Table() {
    static LoaderTable table;
    return table;
}
}  // namespace

void AssetLoaders::Register(std::type_index kind, Loader loader) {
    std::lock_guard lock(Table().mutex);
    Table().loaders[kind] = std::move(loader);
}

bool AssetLoaders::HasLoader(std::type_index kind) {
    std::lock_guard lock(Table().mutex);
    return Table().loaders.count(kind) > 0;
}

std::shared_ptr<void> AssetLoaders::Load(std::type_index kind, const std::string& name) {
    Loader loader;
    {
        // Copies the loader out so the lock is released before it runs. A loader that loads
        // another asset would otherwise lock this non-recursive mutex twice.
        std::lock_guard lock(Table().mutex);
        auto it = Table().loaders.find(kind);
        if (it != Table().loaders.end()) loader = it->second;
    }
    if (!loader) {
        Log::Error("No loader for the asset kind of \"" + name + "\"");
        return nullptr;
    }
    auto asset = loader(name);
    if (!asset) Log::Error("Asset \"" + name + "\" not found");
    return asset;
}

}  // namespace engine
