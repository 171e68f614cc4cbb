#pragma once
// A process-wide cache of loaded assets of one kind, by content directory and name, so every
// reference to "Checker" shares one texture. Only the main thread loads assets.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

// The content directory of the current world (or the default one with no world).
std::string CurrentContentDir();
// Whether a file exists and is a regular file.
bool IsRegularFile(const std::string& path);
// The whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out);

template <class T>
class AssetCache {
public:
    using Factory = std::function<std::shared_ptr<T>(const std::string& name)>;
    static std::shared_ptr<T> Get(const std::string& name, const Factory& make) {
        auto& table = Table();
        std::string key = CurrentContentDir() + '\n' + name;
        auto it = table.find(key);
        if (it != table.end()) return it->second;
        std::shared_ptr<T> asset = make(name);
        if (asset) table[key] = asset;
        return asset;
    }
    static void Put(const std::string& name, std::shared_ptr<T> asset) {
        Table()[CurrentContentDir() + '\n' + name] = std::move(asset);
    }
    static void Clear() { Table().clear(); }

private:
    static std::map<std::string, std::shared_ptr<T>>& Table() {
        static std::map<std::string, std::shared_ptr<T>> table;
        return table;
    }
};

}  // namespace engine
