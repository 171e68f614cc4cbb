#include "IconRender.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/render/AssetCache.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/window/Window.h"

namespace {

namespace fs = std::filesystem;

constexpr int kIconSize = 256;
// The stage's backdrop, keyed out of the picture afterwards.
constexpr engine::Color32 kKey{255, 0, 255, 255};

struct IconJob {
    std::string icon;
    std::string templateName;
};

// The templates whose item names an icon, in name order.
std::vector<IconJob> FindIconJobs(const std::string& contentDir) {
    std::vector<IconJob> jobs;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(contentDir) / "templates"))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        engine::JsonDocument doc;
        if (!engine::Json::Parse(text.str(), doc, nullptr) || !doc.IsObject()) continue;
        const engine::JsonValue* components = engine::Json::Find(doc, "components");
        if (!components || !components->IsArray()) continue;
        for (const auto& c : components->GetArray()) {
            // A shop entry's icon, or the inventory's own for an object that has no shop entry.
            for (const char* key : {"icon", "itemIcon"}) {
                const engine::JsonValue* icon = c.IsObject() ? engine::Json::Find(c, key) : nullptr;
                if (icon && icon->IsString() && icon->GetStringLength() > 0)
                    jobs.push_back({icon->GetString(), file.stem().string()});
            }
        }
    }
    // Pictures that stand for something other than their template's own item (the spawner
    // gun's choices) name the template to draw in content/icons.json.
    std::ifstream extra(fs::path(contentDir) / "icons.json");
    std::stringstream extraText;
    extraText << extra.rdbuf();
    engine::JsonDocument doc;
    if (extra && engine::Json::Parse(extraText.str(), doc, nullptr) && doc.IsObject())
        if (const engine::JsonValue* from = engine::Json::Find(doc, "drawnFrom");
            from && from->IsObject())
            for (auto m = from->MemberBegin(); m != from->MemberEnd(); ++m)
                if (m->value.IsString())
                    jobs.push_back({m->name.GetString(), m->value.GetString()});
    return jobs;
}

// The world-space box round every mesh under `root`.
bool Bounds(engine::Entity& root, engine::Vec3& lo, engine::Vec3& hi) {
    bool any = false;
    for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>()) {
        engine::Mesh* mesh = r->mesh.Get();
        if (!mesh) continue;
        engine::Vec3 a = mesh->BoundsMin(), b = mesh->BoundsMax();
        for (int k = 0; k < 8; ++k) {
            engine::Vec3 corner{k & 1 ? b.x : a.x, k & 2 ? b.y : a.y, k & 4 ? b.z : a.z};
            engine::Vec3 p = r->GetTransform().TransformPoint(corner);
            if (!any) lo = hi = p;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            any = true;
        }
    }
    return any;
}

bool WriteIcon(engine::Window& window, const std::string& path, std::string& error) {
    int width = 0, height = 0;
    std::vector<engine::Color32> pixels = window.ReadPixels(width, height);
    if (pixels.empty()) {
        error = "nothing was drawn";
        return false;
    }
    for (engine::Color32& p : pixels) {
        // The backdrop and the soft edge against it become clear.
        int distance = std::abs(p.r - kKey.r) + std::abs(p.g - kKey.g) + std::abs(p.b - kKey.b);
        if (distance < 60) p = {0, 0, 0, 0};
    }
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

int RenderIcons(const GameOptions& options) {
    engine::Log::SetEcho(!options.quiet);
    std::string error;
    engine::WindowOptions windowOptions;
    windowOptions.title = "toy-rumble icons";
    windowOptions.width = kIconSize;
    windowOptions.height = kIconSize;
    windowOptions.vsync = false;
    std::unique_ptr<engine::Window> window = engine::Window::Open(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "toy-rumble: --render-icons needs a window: %s\n", error.c_str());
        return 1;
    }
    std::error_code made;
    fs::create_directories(options.renderIcons, made);
    int failures = 0;
    std::vector<std::string> withoutModel;
    engine::WorldOptions worldOptions;
    worldOptions.contentDir = options.contentDir;
    engine::World probe(worldOptions);
    std::vector<IconJob> jobs;
    {
        engine::World::Scope scope(probe);
        jobs = FindIconJobs(engine::CurrentContentDir());
    }
    for (const IconJob& job : jobs) {
        // A world of its own for every item: nothing of the last one is left on the stage.
        engine::World world(worldOptions);
        engine::World::Scope scope(world);
        engine::Log::SetEcho(false);
        if (!window->Attach(world, error)) {
            std::fprintf(stderr, "toy-rumble: %s\n", error.c_str());
            return 1;
        }
        engine::Entity* item = world.InstantiateTemplate(job.templateName);
        // Some items wait inactive in their holder until chosen; on the stage they show.
        if (item && !item->ActiveSelf()) item->SetActive(true);
        engine::Vec3 lo, hi;
        if (!item) {
            std::fprintf(stderr, "toy-rumble: %s: no template %s\n", job.icon.c_str(),
                         job.templateName.c_str());
            ++failures;
            continue;
        }
        if (!Bounds(*item, lo, hi)) {
            // A catalogue record without a model of its own (yet): nothing of it to draw.
            withoutModel.push_back(job.templateName);
            continue;
        }
        engine::Vec3 centre = (lo + hi) * 0.5f;
        float radius = std::max(0.05f, (hi - lo).Magnitude() * 0.5f);
        engine::Entity* cam = world.CreateEntity("IconCamera");
        cam->tag = "MainCamera";
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->fieldOfView = 30;
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = engine::Color(1, 0, 1, 1);
        camera->nearClipPlane = radius * 0.05f;
        camera->farClipPlane = radius * 20;
        // From the left side and a little from the front and above, where a gun shows its
        // outline; a flat thing worn on the face (eyes, a smile) is seen from the front.
        engine::Vec3 size = hi - lo;
        bool flat = size.z < 0.5f * std::max(size.x, size.y);
        engine::Vec3 view =
            (flat ? engine::Vec3{-0.3f, 0.2f, 1} : engine::Vec3{-1, 0.35f, 0.35f}).Normalized();
        float distance = radius / std::sin(15.0f * 3.14159265f / 180) * 1.05f;
        cam->GetTransform().SetPosition(centre + view * distance);
        cam->GetTransform().LookAt(centre);
        engine::Entity* sun = world.CreateEntity("IconLight");
        sun->AddComponent<engine::Light>();
        sun->GetTransform().SetEulerAngles({40, 150, 0});
        for (int i = 0; i < 2; ++i) {
            window->PumpEvents();
            world.Step(1.0 / 60);
        }
        std::string path = (fs::path(options.renderIcons) / (job.icon + ".png")).string();
        if (!WriteIcon(*window, path, error)) {
            std::fprintf(stderr, "toy-rumble: %s: %s\n", job.icon.c_str(), error.c_str());
            ++failures;
        }
        window->Present();
        window->Detach();
    }
    engine::Log::SetEcho(!options.quiet);
    std::printf("toy-rumble: %zu icons drawn in %s", jobs.size() - withoutModel.size() - failures,
                options.renderIcons.c_str());
    if (failures) std::printf(", %d could not be", failures);
    std::printf("\n");
    if (!withoutModel.empty()) {
        std::printf("toy-rumble: %zu items have no model of their own to draw:",
                    withoutModel.size());
        for (const std::string& name : withoutModel) std::printf(" %s", name.c_str());
        std::printf("\n");
    }
    return failures == 0 ? 0 : 1;
}
