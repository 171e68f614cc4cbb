#pragma once
// Uploads textures and meshes to the graphics device when they are first drawn or have
// changed, and creates the framebuffers of render targets. Handles are released when their
// asset dies, as long as the context lives.
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/Gl.h"

namespace engine::gl {

class GpuResources {
public:
    GpuResources();
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    // Binds the texture (plain white for none) to a texture unit.
    void BindTexture(const Texture* texture, int unit = 0);
    // Binds the mesh's vertex array; false for an empty mesh.
    bool BindMesh(const Mesh& mesh);
    // The framebuffer that draws into the target (created on first use).
    GLuint Framebuffer(const RenderTexture& target);

private:
    GLuint Upload(const Texture& texture);
    // Forgets handles an asset got in an earlier context.
    void Adopt(const Texture& texture) const;
    void Adopt(const Mesh& mesh) const;
    GLuint white_ = 0;
    std::uint64_t context_ = 0;
    static inline std::uint64_t lastContext_ = 0;
};

}  // namespace engine::gl
