#pragma once
// Draws one world into the current OpenGL context: every camera in depth order (render targets
// first) with sky, meshes, blob shadows, see-through meshes, particles, lines and world
// canvases, then the screen interface on top.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl/GpuResources.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/StreamBuffers.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Camera;
class World;
class Material;
class Mesh;
class MeshRenderer;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    long long triangles = 0;
    int streamBuffers = 0;  // buffers for the triangles built each frame, kept from frame to frame
};

class SceneRenderer {
public:
    // Compiles the shaders; false (with the reason) when the context cannot run them.
    bool Initialise(std::string& error);
    ~SceneRenderer();
    // Draws a frame into the default framebuffer of `width` x `height` pixels.
    void RenderFrame(World& world, int width, int height);
    const RenderStats& Stats() const { return stats_; }
    // Off: every mesh at full detail however small it is on screen (for comparisons).
    void SetDetailLevels(bool on) { detailLevels_ = on; }
    // Off: one draw call for every mesh draw, none shared (for comparisons).
    void SetBatching(bool on) { batching_ = on; }

private:
    struct MeshDraw {
        MeshRenderer* renderer;
        const Mesh* mesh;
        const Material* material;
        Mat4 model;
        float distance;  // squared, from the eye to the bounds' centre
        float order;     // opaque drawing order: near and small first
    };
    void RenderCamera(World& world, Camera& camera, int screenWidth, int screenHeight);
    void DrawSky(const Camera& camera, const Mat4& viewProj);
    void CollectMeshes(World& world, Camera& camera, const Mat4& viewProj,
                       std::vector<MeshDraw>& opaque, std::vector<MeshDraw>& transparent);
    void DrawMeshes(const std::vector<MeshDraw>& draws, const Camera& camera, const Mat4& viewProj);
    void DrawShadows(World& world, Camera& camera, const Mat4& viewProj);
    void DrawParticles(World& world, Camera& camera, const Mat4& viewProj);
    void DrawLines(World& world, Camera& camera, const Mat4& viewProj);
    void DrawWorldCanvases(World& world, Camera& camera, const Mat4& viewProj);
    void DrawDebugLines(const Mat4& viewProj);
    void DrawSprites(const UiMesh& mesh, const Mat4& viewProj, bool useClip, int targetHeight);
    void SetBlend(int blendMode);
    // A buffer for this pass's instances that no queued draw of this frame reads.
    GLuint NextInstanceBuffer();
    // Points the bound mesh's instance inputs at `buffer` from its `firstInstance`th on.
    void PointInstances(GLuint buffer, std::size_t firstInstance);
    static void DescribeUiVertex();

    gl::GpuResources gpu_;
    gl::ShaderProgram lit_, litCutout_, litPlain_, sprite_, sky_;
    gl::StreamBuffers sprites_{&DescribeUiVertex};
    GLuint skyVao_ = 0, skyVbo_ = 0;
    UiMesh scratch_;
    // What the lit shader reads per instance.
    struct MeshInstance {
        float model[16];
        float normal[9];  // the normal matrix's three columns
        float color[4];
        float emissionShine[4];  // emission, and the highlight's strength
    };
    std::vector<MeshInstance> instances_;
    std::vector<GLuint> instanceBuffers_;
    std::size_t nextInstanceBuffer_ = 0;
    std::vector<UiVertex> debugLines_;  // this frame's debug lines, two vertices each
    RenderStats stats_;
    bool ready_ = false;
    bool detailLevels_ = true;
    bool batching_ = true;
    // Mesh draws between two flushes of the queued drawing (see DrawMeshes).
    static constexpr int kDrawsPerFlush = 24;
    int drawsSinceFlush_ = 0;
};

}  // namespace engine
