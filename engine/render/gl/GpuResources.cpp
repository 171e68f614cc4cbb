/*
 * Mirrors CPU textures, meshes and render targets on the device and stores the resulting handles
 * in the assets themselves. Every bind first adopts the asset into the current context, then
 * creates what is missing and sends the data again if the version has moved on. The constructor
 * numbers the context and installs the release functions that dying assets call; the destructor
 * removes them. The GL context must be current throughout, from construction to destruction.
 */
#include "engine/render/gl/GpuResources.h"

#include <cstddef>

namespace engine::gl {

namespace {
void ReleaseTexture(unsigned handle) {
    GLuint h = handle;
    glDeleteTextures(1, &h);
}
void ReleaseMesh(unsigned vao, unsigned vbo, unsigned ibo) {
    GLuint a = vao, b[2] = {vbo, ibo};
    glDeleteVertexArrays(1, &a);
    glDeleteBuffers(2, b);
}
// The colour attachment is left alone, because the target's Texture part owns and releases it.
void ReleaseFramebuffer(unsigned framebuffer, unsigned depth) {
    GLuint f = framebuffer, d = depth;
    glDeleteFramebuffers(1, &f);
    glDeleteRenderbuffers(1, &d);
}

void ApplySampling(const Texture& t, bool mipmaps) {
    GLint wrap = t.wrap == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    GLint mag = t.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Minification is the only case that can use mip levels. Asking for them on a texture that has
    // none makes it incomplete, and it would not sample its image, hence plain GL_LINEAR.
    GLint min = t.filter == FilterMode::Point       ? GL_NEAREST
                : !mipmaps                          ? GL_LINEAR
                : t.filter == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                    : GL_LINEAR_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
}
}  // namespace

// Context numbers start at 1, so the 0 in a new texture never passes for a live context.
GpuResources::GpuResources() : context_(++lastContext_) {
    Texture::liveGpuContext = context_;
    Texture::releaseGpuHandle = &ReleaseTexture;
    Mesh::releaseGpu = &ReleaseMesh;
    RenderTexture::releaseFramebuffer = &ReleaseFramebuffer;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const unsigned char pixel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The default minification filter expects mip levels, which this single pixel does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuResources::~GpuResources() {
    // The context goes with us; assets that outlive it must not touch it.
    Texture::releaseGpuHandle = nullptr;
    Texture::liveGpuContext = 0;
    Mesh::releaseGpu = nullptr;
    RenderTexture::releaseFramebuffer = nullptr;
    glDeleteTextures(1, &white_);
}

// Old handles are dropped without a delete call: their context is gone, and the same numbers may
// by now name other objects in this one.
void GpuResources::Adopt(const Texture& t) const {
    if (t.gpuContext == context_) return;
    t.gpuHandle = 0;
    t.gpuVersion = 0;
    if (t.IsRenderTarget()) {
        // The cast relies on IsRenderTarget() being true for RenderTexture objects only.
        auto& rt = static_cast<const RenderTexture&>(t);
        rt.framebuffer = rt.depthBuffer = 0;
    }
    t.gpuContext = context_;
}

void GpuResources::Adopt(const Mesh& m) const {
    if (m.gpuContext == context_) return;
    m.vertexArray = m.vertexBuffer = m.indexBuffer = 0;
    m.gpuVersion = 0;
    m.gpuContext = context_;
}

GLuint GpuResources::Upload(const Texture& t) {
    Adopt(t);
    // A render target has no CPU pixels to send; creating its framebuffer also fills in gpuHandle.
    if (t.IsRenderTarget()) {
        Framebuffer(static_cast<const RenderTexture&>(t));
        return t.gpuHandle;
    }
    // A new texture has version 1 or higher against a gpuVersion of 0, so it fails this test and
    // is uploaded.
    if (t.gpuHandle && t.gpuVersion == t.Version()) return t.gpuHandle;
    if (t.Width() <= 0 || t.Height() <= 0) return white_;
    if (!t.gpuHandle) {
        GLuint h = 0;
        glGenTextures(1, &h);
        t.gpuHandle = h;
    }
    glBindTexture(GL_TEXTURE_2D, t.gpuHandle);
    // Rows are width * 4 bytes, always a multiple of 4, so GL reads them without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t.Pixels().data());
    bool mipmaps = t.mipmaps && t.filter != FilterMode::Point;
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // Filter and wrap reach the device only during an upload. After changing them on a texture
    // already drawn, call MarkChanged() to have them applied.
    ApplySampling(t, mipmaps);
    t.gpuVersion = t.Version();
    return t.gpuHandle;
}

void GpuResources::BindTexture(const Texture* texture, int unit) {
    GLuint handle = texture ? Upload(*texture) : white_;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, handle ? handle : white_);
}

// On false nothing has been bound, so the caller must skip the draw or it would use the previous
// mesh.
bool GpuResources::BindMesh(const Mesh& mesh) {
    if (mesh.indices.empty() || mesh.vertices.empty()) return false;
    Adopt(mesh);
    if (!mesh.vertexArray) {
        GLuint vao = 0, buffers[2] = {0, 0};
        glGenVertexArrays(1, &vao);
        glGenBuffers(2, buffers);
        mesh.vertexArray = vao;
        mesh.vertexBuffer = buffers[0];
        mesh.indexBuffer = buffers[1];
        // The vertex array must be bound first: it records the index buffer and the attribute
        // layout set below, so later draws need only bind it again.
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        const GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        // Locations 0, 1 and 2 match aPosition, aNormal and aUv in the lit vertex shader.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    } else {
        glBindVertexArray(mesh.vertexArray);
    }
    if (mesh.gpuVersion != mesh.Version()) {
        // The GL_ARRAY_BUFFER binding is not part of the vertex array and has to be restored by
        // hand; the index buffer came back with it.
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        mesh.gpuVersion = mesh.Version();
    }
    return true;
}

// Builds the colour texture and a depth buffer of the same size once, then returns the stored
// framebuffer. The call that creates it ends with framebuffer 0 bound, so the caller must bind the
// result itself before drawing.
GLuint GpuResources::Framebuffer(const RenderTexture& target) {
    Adopt(target);
    if (target.framebuffer) return target.framebuffer;
    GLuint color = 0, depth = 0, fbo = 0;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    // A null pointer allocates the storage and leaves its contents undefined until something is
    // drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.Width(), target.Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    ApplySampling(target, false);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.Width(), target.Height());
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Stored as the ordinary texture handle, so the target can be sampled and released like any
    // texture.
    target.gpuHandle = color;
    target.framebuffer = fbo;
    target.depthBuffer = depth;
    return fbo;
}

}  // namespace engine::gl
