#pragma once
// Named templates (prefabs): content/templates/NAME.json, read once per world on first use and
// kept as inactive prototypes that instantiation copies.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Entity;
class Transform;
class World;

class TemplateLibrary {
public:
    explicit TemplateLibrary(World& world) : world_(world) {}

    // The prototype, loaded on first use; none (with one error line per name) when missing.
    const Entity* Get(std::string_view name);
    bool Exists(std::string_view name);
    // Adds a template from JSON text (one object); false with an error line when it is refused.
    bool AddFromJson(std::string_view name, std::string_view json);
    // Starts a template built in code: add components and children with AddChild.
    Entity* Define(std::string_view name);
    Entity* AddChild(Entity& parent, std::string_view name);

    // Copies `prototype` under `parent` without callbacks (for loaders).
    Entity* CopyInto(const Entity& prototype, Transform* parent, bool asPrototype,
                     std::vector<Entity*>& created);

private:
    bool Load(const std::string& name, const std::string& file, std::string_view text);
    World& world_;
    std::map<std::string, Entity*, std::less<>> prototypes_;
    std::set<std::string, std::less<>> failed_;
    std::set<std::string, std::less<>> loading_;  // guards against templates that nest themselves
};

}  // namespace engine
