/*
 * Keeps images on the CPU and finds them by name. Changes to the pixels raise a version number,
 * which the renderer compares with the version it last uploaded. A named lookup goes through one
 * cache table shared by plain and render textures; MakeTexture tries a render target description,
 * a PNG, a pattern description and a built-in pattern, in that order. The destructors hand device
 * handles back through function pointers that the renderer installs while its context lives.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/render/AssetCache.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

Texture::Texture(int width, int height, Color32 fill) {
    Resize(width, height, fill);
}

Texture::~Texture() {
    // A handle number means something only in the context that created it. Releasing it after a
    // newer context has started could delete an unrelated object there.
    if (gpuHandle && releaseGpuHandle && gpuContext == liveGpuContext) releaseGpuHandle(gpuHandle);
}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Widening y first keeps the product out of int range limits. With a width of 4, pixel (1, 2)
    // is at index 2 * 4 + 1 = 9.
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
    ++version_;
}

// A mismatch leaves the old image and its version untouched. Negative sizes are tested first,
// because the cast to size_t would turn them into huge counts.
void Texture::SetPixels(int width, int height, std::vector<Color32> pixels) {
    if (width < 0 || height < 0 || pixels.size() != static_cast<size_t>(width) * height) {
        Log::Error("Texture " + name + ": pixel count does not match its size");
        return;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    ++version_;
}

// Negative sizes become 0. The whole image is refilled, so nothing of the old picture survives a
// change of size.
void Texture::Resize(int width, int height, Color32 fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<size_t>(width_) * height_, fill);
    ++version_;
}

namespace {

std::shared_ptr<Texture> DecodePng(const std::string& path, const std::string& name) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return nullptr;
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load_thread(1);  // row 0 at the bottom, like the screen
    // The last argument asks for four channels whatever the file holds, which the copy of 4 bytes
    // per pixel below depends on; `channels` reports what the file had.
    unsigned char* data =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("Texture " + name + ": cannot decode " + path + " (" + stbi_failure_reason() +
                   ")");
        return nullptr;
    }
    std::vector<Color32> pixels(static_cast<size_t>(w) * h);
    std::memcpy(pixels.data(), data, pixels.size() * 4);
    stbi_image_free(data);
    auto texture = std::make_shared<Texture>();
    texture->SetPixels(w, h, std::move(pixels));
    texture->name = name;
    return texture;
}

std::shared_ptr<Texture> LoadPattern(const std::string& path, const std::string& name) {
    std::string text;
    if (!ReadWholeFile(path, text)) return nullptr;
    JsonDocument doc;
    std::string error;
    if (!Json::Parse(text, doc, &error)) {
        Log::Error("Texture " + name + ": " + path + ": " + error);
        return nullptr;
    }
    PatternSpec spec;
    if (!ProceduralTexture::ParseSpec(doc, spec, error)) {
        Log::Error("Texture " + name + ": " + path + ": " + error);
        return nullptr;
    }
    auto texture = ProceduralTexture::Make(spec);
    texture->name = name;
    // Only a literal true changes the sampling; a missing field or one of another type leaves what
    // Make chose.
    if (doc.HasMember("clamp") && doc["clamp"].IsBool() && doc["clamp"].GetBool())
        texture->wrap = WrapMode::Clamp;
    if (doc.HasMember("point") && doc["point"].IsBool() && doc["point"].GetBool())
        texture->filter = FilterMode::Point;
    return texture;
}

std::shared_ptr<Texture> MakeTexture(const std::string& name) {
    if (!IsSafeContentName(name)) {
        Log::Error("Texture name \"" + name + "\" is not a plain name");
        return nullptr;
    }
    std::string base = CurrentContentDir();
    // The render target's own lookup uses the same table and name, so both lookups lead to a
    // RenderTexture.
    if (IsRegularFile(base + "/rendertextures/" + name + ".json")) return RenderTexture::Find(name);
    // A missing or undecodable PNG gives null here, and the search moves on to the pattern and the
    // built-ins.
    if (auto t = DecodePng(base + "/textures/" + name + ".png", name)) return t;
    if (IsRegularFile(base + "/textures/" + name + ".json"))
        return LoadPattern(base + "/textures/" + name + ".json", name);
    return ProceduralTexture::BuiltIn(name);
}

struct RegisterLoaders {
    RegisterLoaders() {
        // The type is erased to void, so whoever receives the pointer must cast it back to exactly
        // the type it was registered under.
        AssetLoaders::Register(typeid(Texture), [](const std::string& name) {
            return std::static_pointer_cast<void>(Texture::Find(name));
        });
        AssetLoaders::Register(typeid(RenderTexture), [](const std::string& name) {
            return std::static_pointer_cast<void>(RenderTexture::Find(name));
        });
    }
} registerLoaders;

}  // namespace

std::shared_ptr<Texture> Texture::Find(const std::string& name) {
    return AssetCache<Texture>::Get(name, MakeTexture);
}

std::shared_ptr<Texture> Texture::White() {
    static std::shared_ptr<Texture> white = ProceduralTexture::BuiltIn("White");
    return white;
}

// Only the size is set, at least 1 x 1, and no CPU pixels are allocated: the image lives on the
// device. There are no mip levels, since drawing into the target would not refresh them.
RenderTexture::RenderTexture(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    filter = FilterMode::Bilinear;
    wrap = WrapMode::Clamp;
    mipmaps = false;
}

// The colour image is not released here: it sits in gpuHandle, which the base destructor releases
// next.
RenderTexture::~RenderTexture() {
    if (framebuffer && releaseFramebuffer && gpuContext == liveGpuContext)
        releaseFramebuffer(framebuffer, depthBuffer);
}

std::shared_ptr<RenderTexture> RenderTexture::Find(const std::string& name) {
    auto make = [](const std::string& n) -> std::shared_ptr<Texture> {
        if (!IsSafeContentName(n)) return nullptr;
        int width = 512, height = 512;
        std::string text;
        std::string path = CurrentContentDir() + "/rendertextures/" + n + ".json";
        // Without a file the target is 512 x 512. A file that fails to parse is logged and gives
        // the same size, and a field that is not an integer keeps its own default.
        if (ReadWholeFile(path, text)) {
            JsonDocument doc;
            std::string error;
            if (Json::Parse(text, doc, &error) && doc.IsObject()) {
                if (doc.HasMember("width") && doc["width"].IsInt()) width = doc["width"].GetInt();
                if (doc.HasMember("height") && doc["height"].IsInt())
                    height = doc["height"].GetInt();
            } else {
                Log::Error("Render texture " + n + ": " + path + ": " + error);
            }
        }
        // A width of 8192 becomes 4096 and a height of 0 becomes 1.
        auto rt = std::make_shared<RenderTexture>(std::clamp(width, 1, 4096),
                                                  std::clamp(height, 1, 4096));
        rt->name = n;
        return rt;
    };
    // Shares the texture table, so a material or image naming it gets the same target.
    auto texture = AssetCache<Texture>::Get(name, make);
    // The shared table may already hold an ordinary image under this name; the cast then gives
    // null and the error below is logged.
    auto rt = std::dynamic_pointer_cast<RenderTexture>(texture);
    if (!rt && texture) Log::Error("Texture " + name + " is not a render texture");
    return rt;
}

}  // namespace engine
