/*
 * Draws a world's frame with OpenGL: every camera's view in turn, then the screen interface on
 * top. RenderFrame resets the per-frame counters and calls RenderCamera, which clears its area,
 * has CollectMeshes cull and sort out the visible meshes, and then draws from solid things to
 * see-through ones. DrawMeshes turns those lists into instanced calls, fed from a pool of instance
 * buffers that is reused from frame to frame. Initialise must succeed before anything is drawn,
 * and the OpenGL context must be current throughout, the destructor included.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/ActiveComponents.h"
#include "engine/core/World.h"
#include "engine/debug/DebugDraw.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBatches.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkyGrid.h"
#include "engine/render/gl/Shaders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The six clip planes of a view-projection matrix, positive on the inside. A point is in view when
// -w <= x <= w, so w + x >= 0 and w - x >= 0, and likewise for y and z; that is row 3 plus or
// minus each other row.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        // The matrix is indexed column first, so row i gathers element i of every column.
        auto row = [&](int i) { return Vec4(m.m[0][i], m.m[1][i], m.m[2][i], m.m[3][i]); };
        Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    // False only when the sphere lies wholly behind one plane; a sphere just outside a corner may
    // still pass, which costs a draw but loses nothing. The planes are not unit length, so the
    // radius is scaled instead. Plane (2, 0, 0, 4) has length 2 and means x >= -2: a sphere of
    // radius 1 at x = -3.5 gives -3 < -2 and is dropped, one at x = -2.5 gives -1 and stays.
    bool SphereVisible(const Vec3& c, float radius) const {
        for (const Vec4& p : planes) {
            float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius * length) return false;
        }
        return true;
    }
};

// The length of each basis column is the scale along that mesh axis without its sign, so a scale
// of (1, -3, 2) gives 3. Taking the largest keeps bounding spheres big enough under uneven scale.
float MaxAbsScale(const Mat4& m) {
    float sx = m.GetColumn3(0).Magnitude(), sy = m.GetColumn3(1).Magnitude(),
          sz = m.GetColumn3(2).Magnitude();
    return std::max(sx, std::max(sy, sz));
}

// Triple product of the basis columns, negative when the matrix mirrors. A scale of (-1, 1, 1)
// gives -1, while (-1, -1, 1) gives 1, as two flips make a rotation.
float Determinant3(const Mat4& m) {
    Vec3 a = m.GetColumn3(0), b = m.GetColumn3(1), c = m.GetColumn3(2);
    return Vec3::Dot(a, Vec3::Cross(b, c));
}

// The coarsest copy of the mesh whose surface strays by under a pixel on screen, with
// `pixelsPerUnit` at the nearest point of the mesh: a software rasteriser pays for every
// triangle, and triangles much smaller than a pixel add nothing to the picture.
const Mesh& DetailFor(const Mesh& mesh, float worldScale, float pixelsPerUnit) {
    const Mesh* chosen = &mesh;
    for (const MeshDetail& copy : mesh.coarser) {
        // Copies run from finer to coarser, so the first that fails ends the search. At scale 2
        // and 50 pixels per unit, a deviation of 0.005 makes half a pixel and passes; 0.02 makes 2
        // pixels and stops.
        if (!copy.mesh || copy.deviation * worldScale * pixelsPerUnit >= 1.0f) break;
        chosen = copy.mesh.get();
    }
    return *chosen;
}

// Screen pixels per world unit at `distance` in front of the camera.
float PixelsPerUnit(const Camera& camera, float distance) {
    float height = camera.PixelRect().w;
    // orthographicSize is half the visible height, and distance plays no part.
    if (camera.orthographic) return height / (2 * std::max(camera.orthographicSize, 1e-4f));
    float halfView = std::tan(camera.fieldOfView * Math::Deg2Rad / 2);
    // The view is 2 * distance * tan(fov / 2) units high: with 1080 pixels, 90 degrees and
    // distance 10 that is 20 units, or 54 pixels each. The near plane steps in when distance is
    // zero or negative, as it is with the eye inside a mesh's bounding sphere.
    return height / (2 * std::max(distance, camera.nearClipPlane) * std::max(halfView, 1e-4f));
}

// A screen camera that paints every pixel of the screen: its sky or its colour, and depth.
bool CoversScreen(const Camera& camera, int width, int height) {
    if (camera.targetTexture.Get()) return false;
    if (camera.clearFlags != CameraClearFlags::Skybox &&
        camera.clearFlags != CameraClearFlags::SolidColor)
        return false;
    // Edges are rounded to whole pixels, so a right edge at 1919.6 counts as reaching 1920.
    Vec4 r = camera.PixelRect();
    return std::lround(r.x) <= 0 && std::lround(r.y) <= 0 && std::lround(r.x + r.z) >= width &&
           std::lround(r.y + r.w) >= height;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    if (!instanceBuffers_.empty())
        glDeleteBuffers(static_cast<GLsizei>(instanceBuffers_.size()), instanceBuffers_.data());
    glDeleteBuffers(1, &skyVbo_);
    glDeleteVertexArrays(1, &skyVao_);
}

// Records the UiVertex layout in whichever vertex array and array buffer are bound at the time of
// the call, so both must be bound first.
void SceneRenderer::DescribeUiVertex() {
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised: a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
}

bool SceneRenderer::Initialise(std::string& error) {
    // Three fragment variants share one vertex shader; DrawMeshes picks among them by blend mode
    // and by whether there is a texture.
    std::string cutout = gl::shaders::LitFragment(true, true);
    std::string plain = gl::shaders::LitFragment(false, false);
    if (!lit_.Build(gl::shaders::kLitVertex, gl::shaders::kLitFragment, error) ||
        !litCutout_.Build(gl::shaders::kLitVertex, cutout.c_str(), error) ||
        !litPlain_.Build(gl::shaders::kLitVertex, plain.c_str(), error) ||
        !sprite_.Build(gl::shaders::kSpriteVertex, gl::shaders::kSpriteFragment, error) ||
        !sky_.Build(gl::shaders::kSkyVertex, gl::shaders::kSkyFragment, error))
        return false;
    std::vector<float> grid = SkyGrid::CellVertices();
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Unbound so that later attribute calls cannot alter the sky's vertex array.
    glBindVertexArray(0);
    // Set last, because RenderFrame takes it to mean that every program and the sky grid exist.
    ready_ = true;
    return true;
}

// Sets the blend state alone; depth writing is the caller's to choose. Cutout falls under the
// default, since it needs no blending.
void SceneRenderer::SetBlend(int mode) {
    switch (static_cast<BlendMode>(mode)) {
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // What is already there is kept whole and the new light is added, so additive draws
            // give the same sum in any order among themselves.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        default:
            glDisable(GL_BLEND);
            break;
    }
}

void SceneRenderer::RenderFrame(World& world, int width, int height) {
    if (!ready_) return;
    World::Scope scope(world);
    stats_ = {};
    // The last frame has been shown, so nothing still reads the buffers it filled.
    sprites_.BeginFrame();
    nextInstanceBuffer_ = 0;
    drawsSinceFlush_ = 0;
    // Layout is settled before the cameras draw the world canvases and before the screen mesh is
    // built at the end.
    if (auto* ui = world.System<UiSystem>()) ui->RefreshLayout();

    // The partition below is stable: within each of the two groups cameras keep the order they
    // came in, which decides who paints over whom.
    std::vector<Camera*> cameras = Camera::AllCameras();
    // Render targets first, so the screen cameras and the interface can show them.
    std::stable_partition(cameras.begin(), cameras.end(),
                          [](Camera* c) { return c->targetTexture.Get() != nullptr; });

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the depth mask, so state left from earlier drawing would
    // confine the clear or keep it from the depth buffer.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Black where no camera draws. A camera that fills the screen with its sky or colour
    // makes that a whole-screen pass a software rasteriser would pay for for nothing.
    bool covered = std::any_of(cameras.begin(), cameras.end(),
                               [&](Camera* c) { return CoversScreen(*c, width, height); });
    if (!covered) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Gathered once per frame as pairs of vertices, then drawn again by each camera that shows on
    // the screen.
    debugLines_.clear();
    if (DebugDraw* debug = DebugDraw::Of(world))
        for (const DebugLine& line : debug->Collect()) {
            Color32 c(line.color);
            debugLines_.push_back({line.from, {0, 0}, c});
            debugLines_.push_back({line.to, {0, 0}, c});
        }

    for (Camera* camera : cameras) RenderCamera(world, *camera, width, height);

    // The screen interface over everything.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The cameras have set viewports of their own, so the full screen has to be restored.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (auto* ui = world.System<UiSystem>()) {
        scratch_.Clear();
        ui->BuildScreenMesh(scratch_);
        // One unit is one pixel with the origin at the bottom left, the same space glScissor uses,
        // so DrawSprites can pass clip rectangles on without converting them.
        Mat4 ortho = Mat4::Orthographic(0, static_cast<float>(width), 0, static_cast<float>(height),
                                        -1000, 1000);
        DrawSprites(scratch_, ortho, true, height);
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    stats_.streamBuffers = static_cast<int>(sprites_.Allocated());
}

// Draws one camera into its texture, or into the screen when it has none. Depth writing is on and
// blending off again when it returns.
void SceneRenderer::RenderCamera(World& world, Camera& camera, int, int) {
    ++stats_.cameras;
    RenderTexture* target = camera.targetTexture.Get();
    glBindFramebuffer(GL_FRAMEBUFFER, target ? gpu_.Framebuffer(*target) : 0);
    Vec4 r = camera.PixelRect();
    GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    // At least one pixel each way, as OpenGL rejects negative sizes and an empty viewport would
    // show nothing.
    GLsizei w = std::max(1, static_cast<int>(std::lround(r.z))),
            h = std::max(1, static_cast<int>(std::lround(r.w)));
    glViewport(x, y, w, h);
    // The viewport does not limit glClear, only the scissor box does. Without it, one half of a
    // split screen would wipe the other.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    Mat4 viewProj = camera.ViewProjectionMatrix();
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox: {
            // The sky's flat ground colour; the rest of the sky covers what the opaque meshes
            // leave after them.
            const Color& ground = RenderSettings::Active().groundColor;
            glClearColor(ground.r, ground.g, ground.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::SolidColor:
            glClearColor(camera.backgroundColor.r, camera.backgroundColor.g,
                         camera.backgroundColor.b, camera.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours already drawn, so this camera's picture lies over the earlier ones
        // whatever their depth.
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        // Depth stays too, so what was drawn earlier can still hide this camera's meshes.
        case CameraClearFlags::Nothing:
            break;
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a mesh drawn again with a further material can land on the depth its
    // first pass wrote.
    glDepthFunc(GL_LEQUAL);

    std::vector<MeshDraw> opaque, transparent;
    CollectMeshes(world, camera, viewProj, opaque, transparent);
    // A software rasteriser pays per shaded pixel far more than per state change.
    std::sort(opaque.begin(), opaque.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.order < b.order; });
    DrawMeshes(opaque, camera, viewProj);
    if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(camera, viewProj);
    DrawShadows(world, camera, viewProj);
    // Farthest first, because blending needs whatever lies behind to be in place already. The key
    // is a squared distance, which sorts the same way.
    std::sort(transparent.begin(), transparent.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });
    DrawMeshes(transparent, camera, viewProj);
    DrawParticles(world, camera, viewProj);
    DrawLines(world, camera, viewProj);
    DrawWorldCanvases(world, camera, viewProj);
    // Debug lines belong to the screen and stay out of render textures.
    if (!target) DrawDebugLines(viewProj);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws just the cells of the sky grid that are in view. It runs after the opaque meshes so that
// the depth test spares the sky's shading on pixels they cover.
void SceneRenderer::DrawSky(const Camera& camera, const Mat4& viewProj) {
    const RenderSettings& settings = RenderSettings::Active();
    Mat4 inverseViewProj = viewProj.Inverse();
    Vec3 eye = camera.GetTransform().Position();
    SkyGrid::Runs runs = SkyGrid::VisibleRuns(inverseViewProj, eye);
    if (runs.Empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The sky is tested against depth but leaves none behind, so it cannot hide the passes that
    // follow.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_.Use();
    sky_.Set("uInverseViewProj", inverseViewProj);
    sky_.Set("uCameraPosition", eye);
    sky_.Set("uGroundFade", SkyGrid::kGroundFade);
    sky_.SetRgb("uSky", settings.skyColor);
    sky_.SetRgb("uHorizon", settings.horizonColor);
    sky_.SetRgb("uGround", settings.groundColor);
    glBindVertexArray(skyVao_);
    // One call draws every run: firsts[i] is where run i starts in the grid's vertices and
    // counts[i] is how many it has.
    glMultiDrawArrays(GL_TRIANGLES, runs.firsts.data(), runs.counts.data(),
                      static_cast<GLsizei>(runs.firsts.size()));
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

// Adds one MeshDraw per material for every mesh that passes the layer, emptiness and frustum
// tests. A mesh with both solid and see-through materials ends up in both lists.
void SceneRenderer::CollectMeshes(World& world, Camera& camera, const Mat4& viewProj,
                                  std::vector<MeshDraw>& opaque,
                                  std::vector<MeshDraw>& transparent) {
    Frustum frustum(viewProj);
    Vec3 eye = camera.GetTransform().Position();
    ActiveComponents<MeshRenderer>::ForEach(world, [&](MeshRenderer& renderer) {
        MeshRenderer* r = &renderer;
        if (!camera.DrawsLayer(r->GetEntity().Layer())) return;
        const Mesh* mesh = r->mesh.Get();
        if (!mesh || mesh->indices.empty()) return;
        const Mat4& model = r->GetTransform().LocalToWorldMatrix();
        Vec3 centre = model.MultiplyPoint3x4((mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f);
        // Half the box's diagonal, stretched by the largest scale, reaches every corner however
        // the mesh is turned: a unit cube at scale 2 gives 0.866 * 2 = 1.73.
        float radius =
            ((mesh->BoundsMax() - mesh->BoundsMin()) * 0.5f).Magnitude() * MaxAbsScale(model);
        if (!frustum.SphereVisible(centre, radius)) return;
        // Both sort keys come from this: its square for see-through draws, and itself plus twice
        // the radius for opaque ones. A crate of radius 1 at distance 10 gets 12 and goes before a
        // ground of radius 50 at distance 5, which gets 105.
        float distance = (centre - eye).Magnitude();
        // distance - radius is the nearest the mesh can come, where its errors look largest. The
        // mesh is swapped only after its bounds are read, so culling and sorting rest on the full
        // one.
        if (detailLevels_ && !mesh->coarser.empty())
            mesh = &DetailFor(*mesh, MaxAbsScale(model), PixelsPerUnit(camera, distance - radius));
        // A renderer with no materials is still drawn once, with the default one.
        int count = std::max(1, r->MaterialCount());
        for (int i = 0; i < count; ++i) {
            const Material* m = r->SharedMaterial(i);
            // Near, small things first so the depth test spares the pixels they hide; big
            // things (the ground) whose centre says little about their depth go last.
            MeshDraw d{r, mesh, m, model, distance * distance, distance + 2 * radius};
            (m->IsTransparent() ? transparent : opaque).push_back(d);
        }
    });
}

// Groups the draws into batches, uploads one instance per draw, then makes one instanced call per
// batch. The list must be already sorted and all of one kind, see-through or opaque, because the
// first draw decides for the whole list whether order is kept.
void SceneRenderer::DrawMeshes(const std::vector<MeshDraw>& draws, const Camera& camera,
                               const Mat4& viewProj) {
    if (draws.empty()) return;
    Light* sun = Light::Sun();
    const RenderSettings& settings = RenderSettings::Active();
    // The light shines along its forward axis, so the way to the sun is the opposite. With no sun,
    // a fixed direction and colour keep meshes lit.
    Vec3 toSun =
        sun ? (-sun->GetTransform().Forward()).Normalized() : Vec3{0.3f, 0.8f, -0.5f}.Normalized();
    Color sunColor = sun ? sun->color * sun->intensity : Color(0.9f, 0.9f, 0.85f, 1);
    // What every draw of this camera shares, set when a program comes into use.
    auto begin = [&](gl::ShaderProgram& p) {
        p.Use();
        p.Set("uViewProj", viewProj);
        p.Set("uTexture", 0);
        p.Set("uToSun", toSun);
        p.SetRgb("uSunColor", sunColor);
        p.SetRgb("uAmbientSky", settings.ambientSkyColor);
        p.SetRgb("uAmbientGround", settings.ambientGroundColor);
        p.Set("uCameraPosition", camera.GetTransform().Position());
        // Packed as start, end and a switch of 1 or 0.
        p.Set("uFog", Vec3{settings.fogStart, settings.fogEnd, settings.fog ? 1.0f : 0.0f});
        p.SetRgb("uFogColor", settings.fogColor);
    };
    std::vector<BatchInput> inputs;
    inputs.reserve(draws.size());
    for (const MeshDraw& d : draws)
        inputs.push_back({d.mesh, d.material, Determinant3(d.model) < 0});
    // See-through meshes blend in the order given; opaque ones only need the depth test.
    bool keepOrder = draws.front().material->IsTransparent();
    std::vector<MeshBatch> batches;
    if (batching_) {
        batches = GroupIntoBatches(inputs, keepOrder);
    } else {
        // One batch per draw sends unbatched drawing down the same path.
        for (std::size_t i = 0; i < draws.size(); ++i) batches.push_back({{i}});
    }

    // Every instance of this pass in one buffer, batch after batch.
    instances_.clear();
    // Instances are stored in batch order, not draw order: batches {0, 2} and {1} store draws 0,
    // 2, 1, so the second batch begins at instance 2.
    for (const MeshBatch& batch : batches)
        for (std::size_t i : batch.members) {
            const MeshDraw& d = draws[i];
            const Material& m = *d.material;
            MeshInstance instance;
            std::copy(d.model.Data(), d.model.Data() + 16, instance.model);
            // The inverse transpose keeps normals at right angles to the surface under uneven
            // scale: with x scaled by 2, the normal (1, 1, 0) turns into (0.5, 1, 0).
            Mat4 normal = d.model.Inverse().Transposed();
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 3; ++r) instance.normal[c * 3 + r] = normal.m[c][r];
            instance.color[0] = m.color.r;
            instance.color[1] = m.color.g;
            instance.color[2] = m.color.b;
            instance.color[3] = m.color.a;
            instance.emissionShine[0] = m.emission.r;
            instance.emissionShine[1] = m.emission.g;
            instance.emissionShine[2] = m.emission.b;
            instance.emissionShine[3] = m.smoothness;
            instances_.push_back(instance);
        }
    // Each pass fills a buffer of its own, so it need not wait for queued draws that still read an
    // earlier one.
    GLuint instanceBuffer = NextInstanceBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)),
                 instances_.data(), GL_STREAM_DRAW);

    gl::ShaderProgram* program = nullptr;
    std::size_t first = 0;
    for (const MeshBatch& batch : batches) {
        // Speaks for the whole batch: SameBatch has made sure that the mesh, texture, tiling,
        // blending and sidedness read from it are the same for every member.
        const MeshDraw& lead = draws[batch.members.front()];
        const Material& m = *lead.material;
        std::size_t count = batch.members.size();
        // `first` moves on before the `continue` below, so a mesh that fails to bind does not
        // shift the instances of later batches.
        std::size_t offset = first;
        first += count;
        gl::ShaderProgram* wanted = m.blend == BlendMode::Cutout ? &litCutout_
                                    : m.texture.Get()            ? &lit_
                                                                 : &litPlain_;
        // A fresh program needs the camera's shared uniforms; successive batches with the same one
        // skip that work.
        if (wanted != program) {
            program = wanted;
            begin(*program);
        }
        gl::ShaderProgram& lit = *program;
        lit.Set("uTiling", Vec4{m.tiling.x, m.tiling.y, m.offset.x, m.offset.y});
        lit.Set("uUnlit", m.unlit ? 1 : 0);
        lit.Set("uCutoff", 0.5f);
        lit.Set("uDoubleSided", m.doubleSided ? 1 : 0);
        gpu_.BindTexture(m.texture.Get());
        SetBlend(static_cast<int>(m.blend));
        // See-through surfaces are hidden by solid ones but write no depth, or they would cut out
        // things drawn after them.
        glDepthMask(m.IsTransparent() ? GL_FALSE : GL_TRUE);
        if (m.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        // A mirrored object turns its triangles inside out; flip which side counts as front.
        glFrontFace(inputs[batch.members.front()].mirrored ? GL_CW : GL_CCW);
        if (!gpu_.BindMesh(*lead.mesh)) continue;
        // Has to follow BindMesh, because the pointers are recorded in the vertex array bound at
        // that moment. They are set anew for each batch, as the same mesh may start at another
        // instance next time.
        PointInstances(instanceBuffer, offset);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(lead.mesh->indices.size()),
                                GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
        ++stats_.drawCalls;
        // Widened before multiplying, so many copies of a large mesh do not overflow an int.
        stats_.triangles += static_cast<long long>(lead.mesh->TriangleCount()) *
                            static_cast<long long>(count);
        // Hand what is queued to the driver now and then: a software rasteriser then starts on
        // it in its own threads while we go on submitting, instead of all of it at the swap.
        if (++drawsSinceFlush_ == kDrawsPerFlush) {
            // The count runs on across passes and cameras until RenderFrame resets it.
            glFlush();
            drawsSinceFlush_ = 0;
        }
    }
    // A mirrored or see-through last batch must not leave its winding or depth mask to the next
    // pass.
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
}

// Hands out the pool's buffers in turn and makes a new one only when they run out, so the pool
// settles at the most that one frame has asked for.
GLuint SceneRenderer::NextInstanceBuffer() {
    if (nextInstanceBuffer_ == instanceBuffers_.size()) {
        GLuint b = 0;
        glGenBuffers(1, &b);
        instanceBuffers_.push_back(b);
    }
    return instanceBuffers_[nextInstanceBuffer_++];
}

// Points the per-instance attributes at a batch's first instance. The start is built into the
// pointers because glDrawElementsInstanced has no argument for it.
void SceneRenderer::PointInstances(GLuint buffer, std::size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = sizeof(MeshInstance);
    auto at = [&](std::size_t field) {
        return reinterpret_cast<void*>(firstInstance * sizeof(MeshInstance) + field);
    };
    auto point = [&](GLuint location, GLint size, std::size_t field) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, at(field));
        // Advances once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    };
    // An attribute holds at most four floats, so the matrices go in by column: the model in
    // locations 3 to 6, the normal matrix in 7 to 9. These numbers and those below must match the
    // lit vertex shader.
    for (GLuint c = 0; c < 4; ++c)
        point(3 + c, 4, offsetof(MeshInstance, model) + c * 4 * sizeof(float));
    for (GLuint c = 0; c < 3; ++c)
        point(7 + c, 3, offsetof(MeshInstance, normal) + c * 3 * sizeof(float));
    point(10, 4, offsetof(MeshInstance, color));
    point(11, 4, offsetof(MeshInstance, emissionShine));
}

// With `useClip`, sets plain alpha blending and honours each batch's clip rectangle. Without it,
// clips are ignored and the blending the caller has set stays in force.
void SceneRenderer::DrawSprites(const UiMesh& mesh, const Mat4& viewProj, bool useClip, int) {
    if (mesh.Indices().empty()) return;
    sprite_.Use();
    sprite_.Set("uViewProj", viewProj);
    sprite_.Set("uTexture", 0);
    if (useClip) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // One upload serves all the batches, each of which draws its own range of indices.
    sprites_.Upload(mesh.Vertices().data(), mesh.Vertices().size() * sizeof(UiVertex),
                    mesh.Indices().data(), mesh.Indices().size() * sizeof(std::uint32_t));
    for (const UiBatch& batch : mesh.Batches()) {
        if (batch.indexCount == 0) continue;
        if (useClip && batch.clip) {
            glEnable(GL_SCISSOR_TEST);
            const Rect& c = *batch.clip;
            // Negative sizes are an error to glScissor, so an inside-out clip becomes an empty one
            // and hides its batch.
            glScissor(static_cast<GLint>(std::floor(c.x)), static_cast<GLint>(std::floor(c.y)),
                      std::max(0, static_cast<int>(std::ceil(c.width))),
                      std::max(0, static_cast<int>(std::ceil(c.height))));
        } else {
            // Keeps the previous batch's clip from cutting this one.
            glDisable(GL_SCISSOR_TEST);
        }
        gpu_.BindTexture(batch.texture);
        // The last argument is a byte offset into the index buffer: firstIndex 6 gives 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.firstIndex) *
                                               sizeof(std::uint32_t)));
        ++stats_.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
