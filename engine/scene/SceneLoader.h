#pragma once
// Builds entity trees from the JSON of scenes and templates.
//
// An object: {"name", "tag", "layer" (name or number), "active", "position", "rotation"
// ([pitch, yaw, roll] degrees), "scale", "components": [{"type": "Name", "enabled": true,
// "field": value, ...}], "children": [...]}; or {"template": "Name", ...} to place a copy of a
// template there (name, tag, layer, active and pose may be overridden).
// References to objects are paths from the tree's root ("Body/Arms"; "" is the root).
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace engine {

class Entity;
class Transform;
class World;

struct BuiltTree {
    std::vector<Entity*> roots;
    std::vector<Entity*> all;  // every entity built, parents before children
};

class SceneLoader {
public:
    // Builds the objects of `objects` (a JSON array) as roots. Nothing is left behind on failure,
    // and `error` names the file, the object and the field. No callbacks run here.
    static bool Build(World& world, const JsonValue& objects, const std::string& file,
                      bool prototype, BuiltTree& out, std::string& error);
};

// True when `name` can name a scene or template file (no paths, no parent references).
bool IsSafeContentName(std::string_view name);

}  // namespace engine
