#pragma once
// Loads scenes by name from content/scenes/NAME.json. Objects kept across scenes stay; everything
// else is destroyed. A scene that cannot be read is refused and the current one stays.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

class World;

class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}

    // Happens at the end of the current frame.
    void LoadScene(std::string_view name);
    // Happens now; false (with an error line) when the scene is missing or invalid.
    bool LoadSceneNow(std::string_view name);
    bool Exists(std::string_view name) const;
    const std::string& ActiveSceneName() const { return active_; }
    bool HasPendingLoad() const { return !pending_.empty(); }
    // Scenes given as text (tests); they take precedence over files of the same name.
    void AddScene(std::string_view name, std::string json);

    // Called with the scene's name once its objects are up.
    Event<const std::string&> sceneLoaded;

    void ProcessPendingLoad();

private:
    bool ReadScene(std::string_view name, std::string& text, std::string& file) const;
    World& world_;
    std::string active_;
    std::string pending_;
    std::map<std::string, std::string, std::less<>> inline_;
};

}  // namespace engine
