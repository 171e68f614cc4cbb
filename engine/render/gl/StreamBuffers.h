#pragma once
// Vertex and index buffers for the triangles built anew each frame (shadows, particles, lines,
// canvases, the interface). Every upload of a frame goes to a buffer the frame has not drawn
// from yet: rewriting one that a queued draw still reads would make the driver finish all the
// drawing queued so far first (a software rasteriser then stops overlapping with the game).
#include <cstddef>
#include <vector>

#include "engine/render/gl/Gl.h"

namespace engine::gl {

struct StreamBuffer {
    GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
};

class StreamBuffers {
public:
    // `describe` sets the vertex attributes of a new vertex array, with its buffers bound.
    using DescribeVertex = void (*)();
    explicit StreamBuffers(DescribeVertex describe) : describe_(describe) {}
    ~StreamBuffers();
    StreamBuffers(const StreamBuffers&) = delete;
    StreamBuffers& operator=(const StreamBuffers&) = delete;

    // A frame has been shown: every buffer may be written again.
    void BeginFrame() { next_ = 0; }
    // Binds a buffer not drawn from this frame and fills it.
    const StreamBuffer& Upload(const void* vertices, std::size_t vertexBytes, const void* indices,
                               std::size_t indexBytes);
    std::size_t Allocated() const { return buffers_.size(); }

private:
    DescribeVertex describe_;
    std::vector<StreamBuffer> buffers_;
    std::size_t next_ = 0;
};

}  // namespace engine::gl
