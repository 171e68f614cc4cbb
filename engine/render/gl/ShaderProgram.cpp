/*
 * Compiles a vertex and a fragment shader, links them into one program and sends uniforms to it.
 * Build must succeed before the program is used or its locations are asked for, since locations
 * are cached by name for the life of the object.
 */
#include "engine/render/gl/ShaderProgram.h"

#include <vector>

namespace engine::gl {

namespace {
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte keeps log.data() a valid, terminated string even when the
        // driver has no log.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
                log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource,
                          std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        // The vertex shader is not attached to anything yet, so it has to be deleted here.
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // An attached shader is only marked for deletion and goes away with the program, so this is
    // right after a good or a failed link.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    // After a failed link program_ stays set, and the destructor deletes it.
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program_, length, nullptr, log.data());
        error = std::string("link: ") + log.data();
        return false;
    }
    return true;
}

GLint ShaderProgram::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    GLint location = glGetUniformLocation(program_, name);
    // A name without an active uniform is cached as -1, which glUniform calls silently ignore.
    // Setting a uniform that a shader variant does not use therefore does nothing.
    locations_.emplace(name, location);
    return location;
}

void ShaderProgram::SetMat3(const char* name, const Mat4& m) {
    // The fourth value of each group is skipped to pack nine floats. GL_FALSE makes GL read each
    // group of three as a column, so the first index of m is the column.
    float v[9] = {m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1],
                  m.m[1][2], m.m[2][0], m.m[2][1], m.m[2][2]};
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, v);
}

}  // namespace engine::gl
