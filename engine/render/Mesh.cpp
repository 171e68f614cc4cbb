/*
 * Maintains mesh data derived from vertices and indices (bounds, normals, winding) and loads
 * meshes by name. Find passes MakeMesh to the asset cache; it tries the built-in shapes first,
 * then a JSON file in the content folder. Methods that rewrite normals or index order finish with
 * MarkChanged, which renews the bounds and version and drops the coarser copies. Code that edits
 * the lists directly has to call MarkChanged itself.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/render/AssetCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

// Handles mean something just in the context that made them. If that context is no longer the live
// one, the same numbers could belong to other objects, so they are left alone.
Mesh::~Mesh() {
    if (vertexArray && releaseGpu && gpuContext == Texture::liveGpuContext)
        releaseGpu(vertexArray, vertexBuffer, indexBuffer);
}

void Mesh::MarkChanged() {
    // Raised even when the mesh is now empty, so a holder of an older number can tell its copy is
    // stale.
    ++version_;
    coarser.clear();  // copies of the old shape
    if (vertices.empty()) {
        boundsMin_ = boundsMax_ = {};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    boundsMin_ = boundsMax_ = vertices[0].position;
    for (const auto& v : vertices) {
        boundsMin_ = Vec3::Min(boundsMin_, v.position);
        boundsMax_ = Vec3::Max(boundsMax_, v.position);
    }
}

void Mesh::RecalculateNormals() {
    for (auto& v : vertices) v.normal = {};
    // The bound skips one or two leftover indices at the end instead of reading past the list.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        MeshVertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]],
                   &c = vertices[indices[i + 2]];
        // Front faces wind clockwise as seen from outside in this left-handed frame.
        Vec3 n = Vec3::Cross(c.position - a.position, b.position - a.position);
        // The cross product is added unnormalized. Its length is twice the triangle's area, so
        // large triangles weigh more in the normal of a shared vertex.
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (auto& v : vertices) v.normal = v.normal.Normalized();
    MarkChanged();
}

void Mesh::FixWinding() {
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const MeshVertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]],
                         &c = vertices[indices[i + 2]];
        Vec3 geometric = Vec3::Cross(c.position - a.position, b.position - a.position);
        // A negative dot product means the winding faces against the summed vertex normals;
        // swapping two corners turns it round. A triangle without area gives zero and stays as it
        // is. The normals must therefore be set before this runs.
        if (Vec3::Dot(geometric, a.normal + b.normal + c.normal) < 0)
            std::swap(indices[i + 1], indices[i + 2]);
    }
    MarkChanged();
}

namespace {

// Writes `count` floats in a row from `out`, so callers pass the address of x and rely on the
// vector's components lying next to each other. On failure some of them may already be written.
bool ReadVec(const JsonValue& j, int count, float* out) {
    if (!j.IsArray() || static_cast<int>(j.Size()) != count) return false;
    for (int i = 0; i < count; ++i) {
        if (!j[static_cast<rapidjson::SizeType>(i)].IsNumber()) return false;
        out[i] = static_cast<float>(j[static_cast<rapidjson::SizeType>(i)].GetDouble());
    }
    return true;
}

// {"vertices": [[x, y, z], ...], "normals": [...] (optional), "uvs": [[u, v], ...] (optional),
//  "triangles": [i0, i1, i2, ...]}
std::shared_ptr<Mesh> FromJson(const std::string& name, const std::string& path) {
    JsonDocument doc;
    std::string error;
    if (!Json::ParseFile(path, doc, &error)) {
        Log::Error("Mesh " + name + ": " + error);
        return nullptr;
    }
    auto fail = [&](const std::string& why) -> std::shared_ptr<Mesh> {
        Log::Error("Mesh " + name + ": " + path + ": " + why);
        return nullptr;
    };
    if (!doc.IsObject() || !doc.HasMember("vertices") || !doc["vertices"].IsArray() ||
        !doc.HasMember("triangles") || !doc["triangles"].IsArray())
        return fail("needs \"vertices\" and \"triangles\" lists");
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    const JsonValue& vs = doc["vertices"];
    mesh->vertices.resize(vs.Size());
    for (rapidjson::SizeType i = 0; i < vs.Size(); ++i)
        if (!ReadVec(vs[i], 3, &mesh->vertices[i].position.x))
            return fail("vertex " + std::to_string(i) + " is not [x, y, z]");
    bool hasNormals = doc.HasMember("normals");
    if (hasNormals) {
        const JsonValue& ns = doc["normals"];
        // Normals pair with vertices by position in the list, so the counts must agree; the same
        // holds for uvs below.
        if (!ns.IsArray() || ns.Size() != vs.Size())
            return fail("\"normals\" must match \"vertices\"");
        for (rapidjson::SizeType i = 0; i < ns.Size(); ++i)
            if (!ReadVec(ns[i], 3, &mesh->vertices[i].normal.x))
                return fail("normal " + std::to_string(i) + " is not [x, y, z]");
    }
    if (doc.HasMember("uvs")) {
        const JsonValue& us = doc["uvs"];
        if (!us.IsArray() || us.Size() != vs.Size()) return fail("\"uvs\" must match \"vertices\"");
        for (rapidjson::SizeType i = 0; i < us.Size(); ++i)
            if (!ReadVec(us[i], 2, &mesh->vertices[i].uv.x))
                return fail("uv " + std::to_string(i) + " is not [u, v]");
    }
    const JsonValue& ts = doc["triangles"];
    if (ts.Size() % 3 != 0) return fail("\"triangles\" must hold three indices per triangle");
    for (rapidjson::SizeType i = 0; i < ts.Size(); ++i) {
        // IsUint turns away negative and fractional numbers. The range check matters because
        // RecalculateNormals uses these indices to address vertices without checking them again.
        if (!ts[i].IsUint() || ts[i].GetUint() >= vs.Size())
            return fail("index " + std::to_string(i) + " is out of range");
        mesh->indices.push_back(ts[i].GetUint());
    }
    // Normals from the file are kept as given and the winding is not adjusted to them. Both
    // branches end in MarkChanged, so the bounds are set before the mesh is handed out.
    if (hasNormals)
        mesh->MarkChanged();
    else
        mesh->RecalculateNormals();
    return mesh;
}

std::shared_ptr<Mesh> MakeMesh(const std::string& name) {
    // Built-in names win, so a file called Box.json is not reached through this path.
    if (auto builtIn = MeshPrimitives::ByName(name)) return builtIn;
    if (!IsSafeContentName(name)) {
        Log::Error("Mesh name \"" + name + "\" is not a plain name");
        return nullptr;
    }
    std::string path = CurrentContentDir() + "/meshes/" + name + ".json";
    if (IsRegularFile(path)) return FromJson(name, path);
    return nullptr;
}

// Its constructor runs during static initialization and ties the Mesh type to Mesh::Find. The cast
// to void lets loaders of different asset types share one signature.
struct RegisterMeshLoader {
    RegisterMeshLoader() {
        AssetLoaders::Register(typeid(Mesh), [](const std::string& name) {
            return std::static_pointer_cast<void>(Mesh::Find(name));
        });
    }
} registerMeshLoader;

}  // namespace

std::shared_ptr<Mesh> Mesh::Find(const std::string& name) {
    return AssetCache<Mesh>::Get(name, MakeMesh);
}

}  // namespace engine
