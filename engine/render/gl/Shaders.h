#pragma once
// The GLSL sources of the renderer.

namespace engine::gl::shaders {

// Meshes: sun, hemisphere ambient, a highlight, emission and fog.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Coloured, textured triangles: the interface, particles, lines and blob shadows.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
// The sky's gradient behind everything.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace engine::gl::shaders
