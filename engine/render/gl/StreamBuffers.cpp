/*
 * Hands out buffer sets in order through next_ and creates one only when a frame makes more
 * uploads than there are sets. The list therefore grows to the busiest frame's count and is freed
 * by the destructor, which needs the GL context current. A returned reference holds only until the
 * next Upload, which may grow the vector.
 */
#include "engine/render/gl/StreamBuffers.h"

namespace engine::gl {

StreamBuffers::~StreamBuffers() {
    for (const StreamBuffer& b : buffers_) {
        GLuint buffers[2] = {b.vertexBuffer, b.indexBuffer};
        glDeleteBuffers(2, buffers);
        glDeleteVertexArrays(1, &b.vertexArray);
    }
}

const StreamBuffer& StreamBuffers::Upload(const void* vertices, std::size_t vertexBytes,
                                          const void* indices, std::size_t indexBytes) {
    if (next_ == buffers_.size()) {
        StreamBuffer b;
        glGenVertexArrays(1, &b.vertexArray);
        GLuint buffers[2] = {0, 0};
        glGenBuffers(2, buffers);
        b.vertexBuffer = buffers[0];
        b.indexBuffer = buffers[1];
        glBindVertexArray(b.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
        describe_();
        buffers_.push_back(b);
    }
    const StreamBuffer& b = buffers_[next_++];
    glBindVertexArray(b.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STREAM_DRAW);
    // The index buffer needs no bind here: its binding belongs to the vertex array's state, unlike
    // that of GL_ARRAY_BUFFER.
    if (indexBytes > 0)
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices,
                     GL_STREAM_DRAW);
    return b;
}

}  // namespace engine::gl
