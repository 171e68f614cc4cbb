/*
 * Wraps a GL program so that callers build it once, make it current and set uniforms by name, with
 * the overload picking the matching GL call.
 */
#pragma once
// A linked GLSL program with its uniform locations looked up once.
#include <string>
#include <unordered_map>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/render/gl/Gl.h"

namespace engine::gl {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    // A copy would delete the same program twice.
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False with the compiler's log in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    // Call this before any Set: glUniform calls write to the program in use, not to the one whose
    // location was looked up.
    void Use() const { glUseProgram(program_); }
    GLint Location(const char* name);

    // Also the one for samplers, whose value is a texture unit number.
    void Set(const char* name, int v) { glUniform1i(Location(name), v); }
    void Set(const char* name, float v) { glUniform1f(Location(name), v); }
    void Set(const char* name, const Vec2& v) { glUniform2f(Location(name), v.x, v.y); }
    void Set(const char* name, const Vec3& v) { glUniform3f(Location(name), v.x, v.y, v.z); }
    void Set(const char* name, const Vec4& v) { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
    void Set(const char* name, const Color& c) { glUniform4f(Location(name), c.r, c.g, c.b, c.a); }
    // For vec3 uniforms such as uSunColor; Set with a Color sends four components, which GL
    // rejects for a vec3.
    void SetRgb(const char* name, const Color& c) { glUniform3f(Location(name), c.r, c.g, c.b); }
    void Set(const char* name, const Mat4& m) {
        glUniformMatrix4fv(Location(name), 1, GL_FALSE, m.Data());
    }
    // The upper-left 3 x 3 of a matrix.
    void SetMat3(const char* name, const Mat4& m);

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine::gl
