#pragma once
// References to assets by name (sprites, textures, materials, audio clips, animation assets).
// Each asset kind registers a loader; a reference loads its asset the first time it is used.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace engine {

class AssetLoaders {
public:
    using Loader = std::function<std::shared_ptr<void>(const std::string& name)>;
    static void Register(std::type_index kind, Loader loader);
    static std::shared_ptr<void> Load(std::type_index kind, const std::string& name);
    static bool HasLoader(std::type_index kind);
};

struct AssetRefBase {};

template <class T>
class AssetRef : public AssetRefBase {
public:
    AssetRef() = default;
    explicit AssetRef(std::string name) : name_(std::move(name)) {}
    explicit AssetRef(std::shared_ptr<T> asset, std::string name = {})
        : name_(std::move(name)), asset_(std::move(asset)), loaded_(true) {}

    const std::string& Name() const { return name_; }
    bool Empty() const { return name_.empty() && !asset_; }
    // The asset, loaded on first use; none when the name is empty or unknown.
    T* Get() const {
        if (!loaded_) {
            loaded_ = true;
            if (!name_.empty())
                asset_ = std::static_pointer_cast<T>(AssetLoaders::Load(typeid(T), name_));
        }
        return asset_.get();
    }
    std::shared_ptr<T> Shared() const {
        Get();
        return asset_;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const AssetRef& o) const { return name_ == o.name_ && Get() == o.Get(); }

private:
    std::string name_;
    mutable std::shared_ptr<T> asset_;
    mutable bool loaded_ = false;
};

}  // namespace engine
