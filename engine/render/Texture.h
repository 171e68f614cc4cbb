#pragma once
// An image in RGBA8 with its sampling settings. Kept on the CPU; the renderer uploads it when it
// first draws with it and again after every change (Version()). Row 0 is the bottom row.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Enums.h"
#include "engine/math/Color.h"

namespace engine {

TR_ENUM(FilterMode, int, Point = 0, Bilinear, Trilinear)
TR_ENUM(WrapMode, int, Repeat = 0, Clamp)

class Texture {
public:
    Texture() = default;
    Texture(int width, int height, Color32 fill = Color32(255, 255, 255, 255));
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    // Bilinear samples the nearest mip level, Trilinear blends two (dearer in software).
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Repeat;
    bool mipmaps = true;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<Color32>& Pixels() const { return pixels_; }
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    // Replaces the whole image (pixels.size() must be width * height).
    void SetPixels(int width, int height, std::vector<Color32> pixels);
    void Resize(int width, int height, Color32 fill = Color32(0, 0, 0, 0));
    void MarkChanged() { ++version_; }
    std::uint64_t Version() const { return version_; }
    // A texture the renderer draws into (cameras with a target).
    virtual bool IsRenderTarget() const { return false; }

    // Owned by the renderer: its handle, the version it holds and the context it lives in.
    mutable unsigned gpuHandle = 0;
    mutable std::uint64_t gpuVersion = 0;
    mutable std::uint64_t gpuContext = 0;
    // Set by the renderer while its context lives, so assets freed later release their handles;
    // handles of an earlier context are only forgotten (that context took them with it).
    static inline void (*releaseGpuHandle)(unsigned handle) = nullptr;
    static inline std::uint64_t liveGpuContext = 0;

    // The named texture: content/textures/NAME.png or NAME.json (a pattern), or a built-in
    // pattern ("White", "Checker", ...). None, with an error line, when it is unknown.
    static std::shared_ptr<Texture> Find(const std::string& name);
    static std::shared_ptr<Texture> White();

protected:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
    std::uint64_t version_ = 1;
};

// A texture that cameras render into (the minimap, the shop's stage), drawn like any texture.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture() override;
    bool IsRenderTarget() const override { return true; }
    mutable unsigned framebuffer = 0;
    mutable unsigned depthBuffer = 0;
    static inline void (*releaseFramebuffer)(unsigned framebuffer, unsigned depth) = nullptr;
    // content/rendertextures/NAME.json ({"width", "height"}) or 512 x 512.
    static std::shared_ptr<RenderTexture> Find(const std::string& name);
};

}  // namespace engine
