#pragma once
// The GLSL sources of the renderer.
#include <string>

namespace engine::gl::shaders {

// Meshes: sun, hemisphere ambient, a highlight, emission and fog.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// The same, cutting out what is below the alpha cut-off, or for materials without a texture.
std::string LitFragment(bool cutout, bool textured);
// Coloured, textured triangles: the interface, particles, lines and blob shadows.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
// The sky's gradient behind everything.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace engine::gl::shaders
