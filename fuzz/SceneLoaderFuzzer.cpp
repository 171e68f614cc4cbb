// Feeds arbitrary text to the scene and template loader, which reads the content folder's scene
// and template files. It must never crash; a list it refuses must leave no object behind, one it
// builds must give back roots without parents and every object it made; a template it takes in
// must instantiate, and the copy must go again without a trace.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TemplateLibrary.h"

using namespace engine;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

World& TheWorld() {
    static World* world = [] {
        Log::SetEcho(false);
        auto* w = new World();
        w->MakeCurrent();
        return w;
    }();
    return *world;
}

void FuzzScene(World& world, std::string_view text) {
    JsonDocument doc;
    std::string error;
    if (!Json::Parse(text, doc, &error)) return;
    // A scene file holds its list under "objects"; the loader takes the list.
    const JsonValue* objects = doc.IsObject() ? Json::Find(doc, "objects") : &doc;
    if (!objects || !objects->IsArray()) return;
    size_t before = world.EntityCount();
    BuiltTree tree;
    if (!SceneLoader::Build(world, *objects, "fuzz.json", false, tree, error)) {
        Check(!error.empty());
        Check(world.EntityCount() == before);
        return;
    }
    Check(tree.roots.size() == objects->Size());
    Check(world.EntityCount() == before + tree.all.size());
    for (Entity* root : tree.roots) {
        Check(root->GetTransform().Parent() == nullptr);
        world.DestroyImmediate(root);
    }
    Check(world.EntityCount() == before);
}

void FuzzTemplate(World& world, std::string_view text) {
    if (!world.Templates().AddFromJson("Fuzzed", text)) return;
    size_t before = world.EntityCount();
    Entity* copy = world.InstantiateTemplate("Fuzzed");
    Check(copy != nullptr);
    Check(!copy->IsPrototype());
    world.DestroyImmediate(copy);
    Check(world.EntityCount() == before);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = TheWorld();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzScene(world, text);
    FuzzTemplate(world, text);
    world.Logs().Clear();
    return 0;
}
