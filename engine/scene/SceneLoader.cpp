/*
 * Turns a JSON list into entities in two passes. Builder first walks each object depth first,
 * creating or copying the entity, then setting its own fields, its components and its children,
 * and stops at the first error. References between objects wait in ctx_.pendingRefs until the
 * whole tree stands, then are looked up by path. On failure the roots built so far are destroyed;
 * on success the caller receives them and has to bring them up.
 */
#include "engine/scene/SceneLoader.h"

#include <functional>

#include "engine/core/FieldTraits.h"
#include "engine/core/LayerMask.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/TemplateLibrary.h"

namespace engine {

// Accepts 1 to 128 characters from a fixed ASCII set. Slashes and backslashes are not in the set,
// so a name cannot add a directory to the path it is pasted into. Single dots pass but two in a
// row do not: "Level 1.2" is accepted, "a..b" is refused. The ranges are spelled out so that the
// locale has no say.
bool IsSafeContentName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == ' ' || c == '.' || c == '(' || c == ')';
        if (!ok) return false;
    }
    return true;
}

namespace {

// Holds the state of one Build call: the entities made so far, the read context shared by the
// components and the first error. The steps return false through Fail, and callers pass that
// straight up without touching the message.
class Builder {
public:
    Builder(World& world, const std::string& file, bool prototype)
        : world_(world), file_(file), prototype_(prototype) {}

    // Builds one object and, by recursion, its children. `parentPath` is used only to word errors,
    // for example "Player/Body". `out` is set before fields are applied, so it may point to a
    // half-built entity when the result is false.
    bool BuildObject(const JsonValue& json, Transform* parent, const std::string& parentPath,
                     Entity*& out) {
        if (!json.IsObject()) return Fail(parentPath, "an object must be a JSON object");
        std::string name = Json::GetString(json, "name", "GameObject");
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;

        Entity* e = nullptr;
        if (const JsonValue* tpl = Json::Find(json, "template")) {
            if (!tpl->IsString()) return Fail(path, "\"template\" must be a template name");
            const Entity* prototype = world_.Templates().Get(tpl->GetString());
            if (!prototype)
                return Fail(path, std::string("unknown template \"") + tpl->GetString() + "\"");
            // The copy arrives already attached to `parent`, and its entities are appended to
            // built_.all, so neither is done again here. Without a "name" in the JSON the copy
            // keeps the prototype's name, and the error path is rebuilt to match.
            e = world_.Templates().CopyInto(*prototype, parent, prototype_, built_.all);
            if (!Json::Find(json, "name")) name = e->name;
            path = parentPath.empty() ? name : parentPath + "/" + name;
        } else {
            e = world_.NewEntity(name);
            e->SetPrototypeFlag(prototype_);
            built_.all.push_back(e);
            if (parent) e->GetTransform().AttachTo(parent);
        }
        e->name = name;
        out = e;
        // Registered before anything below can fail: Build cleans up by destroying the roots,
        // which must include the one being built.
        if (!parent) built_.roots.push_back(e);

        for (auto it = json.MemberBegin(); it != json.MemberEnd(); ++it) {
            std::string_view key(it->name.GetString(), it->name.GetStringLength());
            const JsonValue& v = it->value;
            // These keys are handled outside the loop. Any other key goes to ApplyObjectField,
            // which refuses what it does not know, so a misspelt key fails the build.
            if (key == "name" || key == "template" || key == "components" || key == "children")
                continue;
            if (!ApplyObjectField(*e, key, v, path)) return false;
        }
        if (const JsonValue* comps = Json::Find(json, "components")) {
            if (!comps->IsArray()) return Fail(path, "\"components\" must be a list");
            for (auto& c : comps->GetArray())
                if (!BuildComponent(*e, c, path)) return false;
        }
        if (const JsonValue* children = Json::Find(json, "children")) {
            if (!children->IsArray()) return Fail(path, "\"children\" must be a list");
            for (auto& c : children->GetArray()) {
                Entity* child = nullptr;
                if (!BuildObject(c, &e->GetTransform(), path, child)) return false;
            }
        }
        return true;
    }

    // Must run after the last BuildObject, since a reference may point to an object that comes
    // later in the list.
    bool ResolveRefs(const std::function<Entity*(std::string_view)>& find) {
        for (auto& resolve : ctx_.pendingRefs) resolve(find);
        return true;
    }

    BuiltTree& Built() { return built_; }
    const std::string& Error() const { return error_; }

private:
    bool Fail(const std::string& path, const std::string& message) {
        error_ = file_ + ": object '" + path + "': " + message;
        return false;
    }

    bool ApplyObjectField(Entity& e, std::string_view key, const JsonValue& v,
                          const std::string& path) {
        // A local context, used here for its error text; the references Build resolves later are
        // those in ctx_.
        FieldReadContext ctx;
        Transform& t = e.GetTransform();
        if (key == "tag") {
            if (!v.IsString()) return Fail(path, "\"tag\" must be a string");
            e.tag = v.GetString();
        } else if (key == "layer") {
            // Stays -1 when the value is neither an integer nor a string, so the range check below
            // refuses that case together with numbers out of range.
            int layer = -1;
            if (v.IsInt())
                layer = v.GetInt();
            else if (v.IsString())
                layer = Layers::NameToLayer(v.GetString());
            if (layer < 0 || layer >= Layers::Count)
                return Fail(path, "unknown layer " + Json::Write(v));
            e.SetLayer(layer);
        } else if (key == "active") {
            if (!v.IsBool()) return Fail(path, "\"active\" must be true or false");
            e.SetActiveFlag(v.GetBool());
        } else if (key == "position") {
            Vec3 p;
            if (!ReadField(v, p, ctx)) return Fail(path, "position: " + ctx.error);
            t.SetLocalPosition(p);
        } else if (key == "rotation") {
            Quat q;
            if (!ReadField(v, q, ctx)) return Fail(path, "rotation: " + ctx.error);
            t.SetLocalRotation(q);
        } else if (key == "scale") {
            Vec3 s;
            // A single number scales evenly: 2 becomes (2, 2, 2). Otherwise the value is read as a
            // vector.
            if (v.IsNumber())
                s = Vec3::One() * static_cast<float>(v.GetDouble());
            else if (!ReadField(v, s, ctx))
                return Fail(path, "scale: " + ctx.error);
            t.SetLocalScale(s);
        } else if (key == "keepAcrossScenes") {
            if (v.IsBool() && v.GetBool()) e.KeepAcrossScenes();
        } else {
            return Fail(path, "unknown object field \"" + std::string(key) + "\"");
        }
        return true;
    }

    bool BuildComponent(Entity& e, const JsonValue& json, const std::string& path) {
        if (!json.IsObject()) return Fail(path, "a component must be a JSON object");
        std::string typeName = Json::GetString(json, "type");
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) return Fail(path, "unknown component \"" + typeName + "\"");
        if (!type->create) return Fail(path, "component \"" + typeName + "\" cannot be created");
        // A template placed here may already carry this component: then the fields override it.
        Component* c = nullptr;
        // "override" has to be asked for: without it a second component of the type is attached
        // beside the template's. When it is set but the entity has no such component, one is
        // created as usual.
        if (Json::GetBool(json, "override", false)) c = e.GetComponent(*type);
        if (!c) c = e.AttachComponent(type->create());
        for (auto it = json.MemberBegin(); it != json.MemberEnd(); ++it) {
            std::string key(it->name.GetString(), it->name.GetStringLength());
            if (key == "type" || key == "override") continue;
            if (key == "enabled") {
                if (!it->value.IsBool())
                    return Fail(path, typeName + ": \"enabled\" must be true or false");
                c->SetEnabledFlag(it->value.GetBool());
                continue;
            }
            const TypeInfo* declaredOn = nullptr;
            // `declaredOn` receives the type that declares the field, and its fieldOwner turns the
            // component into the pointer the field's reader works on. Reads share ctx_, which
            // gathers the references for ResolveRefs.
            const FieldInfo* field = type->FindField(key, &declaredOn);
            if (!field)
                return Fail(path, "component " + typeName + ": unknown field \"" + key + "\"");
            if (!field->read(declaredOn->fieldOwner(c), it->value, ctx_))
                return Fail(path,
                            "component " + typeName + ": field \"" + key + "\": " + ctx_.error);
        }
        return true;
    }

    World& world_;
    std::string file_;
    bool prototype_;
    BuiltTree built_;
    FieldReadContext ctx_;
    std::string error_;
};

}  // namespace

bool SceneLoader::Build(World& world, const JsonValue& objects, const std::string& file,
                        bool prototype, BuiltTree& out, std::string& error) {
    World::Scope scope(world);
    Builder builder(world, file, prototype);
    bool ok = objects.IsArray();
    if (!ok) error = file + ": expected a list of objects";
    if (ok) {
        for (auto& json : objects.GetArray()) {
            Entity* root = nullptr;
            if (!builder.BuildObject(json, nullptr, "", root)) {
                ok = false;
                error = builder.Error();
                break;
            }
        }
    }
    BuiltTree& built = builder.Built();
    // Destroying the roots is enough, because the other entities were attached below one of them
    // as they were made. `out` is left untouched.
    if (!ok) {
        for (Entity* root : built.roots) world.DestroyImmediate(root);
        return false;
    }
    // Paths start at the tree's root: for one root its own children, for a scene the roots' names.
    auto find = [&built](std::string_view path) -> Entity* {
        // With one root, paths are tried relative to it first, so a child wins over the root when
        // both fit the name.
        if (built.roots.size() == 1) {
            if (path.empty() || path == ".") return built.roots[0];
            Transform* t = built.roots[0]->GetTransform().Find(path);
            if (t) return &t->GetEntity();
        }
        // Here the first part names a root. "Player/Body/Arms" gives `first` = "Player" (6
        // characters), and substr(7) leaves "Body/Arms" to find below it. When roots share a name,
        // the search goes on to the next one if the rest of the path is not found.
        std::string_view first = path.substr(0, path.find('/'));
        for (Entity* root : built.roots) {
            if (root->name != first) continue;
            if (first.size() == path.size()) return root;
            Transform* t = root->GetTransform().Find(path.substr(first.size() + 1));
            if (t) return &t->GetEntity();
        }
        return nullptr;
    };
    builder.ResolveRefs(find);
    // Only after ResolveRefs, because `find` reads `built` by reference.
    out = std::move(built);
    return true;
}

}  // namespace engine
