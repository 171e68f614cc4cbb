/*
 * GLSL sources for three kinds of drawing: lit meshes, flat textured triangles and the sky, plus a
 * function that builds variants of the lit fragment shader. Costs are pushed to the vertex stage,
 * so fragments mostly blend interpolated colours and read at most one texture. Each vertex source
 * pairs with the fragment source of the same prefix, and their out and in variables must keep
 * matching names and types or the program will not link. Attribute locations must likewise agree
 * with the vertex arrays that feed them.
 */
#include "engine/render/gl/Shaders.h"

namespace engine::gl::shaders {

// Lighting and fog are worked out per vertex and folded into two colours, one multiplying the
// texture and one added to it: the toy look needs no more, and a software rasteriser then spends
// almost nothing per pixel beyond the texture read.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: where it stands, how its normals turn, its colour, and its glow and shine.
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iEmissionShine;
uniform mat4 uViewProj;
uniform vec4 uTiling;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform int uUnlit;
uniform int uDoubleSided;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec2 vUv;
out vec4 vTint;
out vec3 vAdd;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vUv = aUv * uTiling.xy + uTiling.zw;
    gl_Position = uViewProj * world;
    vec3 toEye = uCameraPosition - world.xyz;
    float distance = length(toEye);
    float fog = uFog.z > 0.5 ? clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) : 0.0;
    vec3 light = vec3(1.0);
    vec3 highlight = vec3(0.0);
    if (uUnlit == 0) {
        vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
        float facing = dot(n, uToSun);
        facing = uDoubleSided != 0 ? abs(facing) : max(facing, 0.0);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        light = ambient + uSunColor * facing;
        vec3 halfway = normalize(uToSun + toEye / max(distance, 0.0001));
        // The 32nd power by five squarings: far cheaper than pow() on a software rasteriser.
        float s = max(dot(n, halfway), 0.0);
        s *= s;
        s *= s;
        s *= s;
        s *= s;
        s *= s;
        highlight = uSunColor * (s * iEmissionShine.w * facing);
    }
    // mix(texel * colour * light + highlight + emission, fog colour, fog), taken apart.
    vTint = vec4(iColor.rgb * light * (1.0 - fog), iColor.a);
    vAdd = (highlight + iEmissionShine.rgb) * (1.0 - fog) + uFogColor * fog;
}
)";

// Finishes the sum that the vertex stage split in two: a texel of 0.5 with a tint of 0.8 and an
// added 0.1 gives 0.5. Fog is already inside both colours and leaves alpha alone. Neither
// UNTEXTURED nor CUTOUT is defined in this text, so compiled as it stands it reads the texture and
// never discards.
const char* const kLitFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vTint;
in vec3 vAdd;
uniform sampler2D uTexture;
uniform float uCutoff;
out vec4 fragColor;
void main() {
#ifdef UNTEXTURED
    // A plain colour: no texture read, which is most of what a pixel costs in software.
    vec4 texel = vec4(1.0);
#else
    vec4 texel = texture(uTexture, vUv);
#endif
    float alpha = texel.a * vTint.a;
#ifdef CUTOUT
    // Only where needed: a shader that may discard loses the early depth test.
    if (alpha < uCutoff) discard;
#endif
    fragColor = vec4(texel.rgb * vTint.rgb + vAdd, alpha);
}
)";

// There is no model matrix here: positions must already be in the space that uViewProj starts
// from.
const char* const kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The cut at 0.002 lies below one 8-bit step (1/255, about 0.0039), so it drops only what is
// practically invisible. A dropped fragment writes no depth either.
const char* const kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// The sky's colour is worked out at the corners of a grid over the screen and blended across
// each cell: a smooth gradient at almost no cost per pixel.
const char* const kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uGroundFade;
out vec3 vColor;
void main() {
    vec4 far = uInverseViewProj * vec4(aPosition, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float h = dir.y;
    vColor = h >= 0.0 ? mix(uHorizon, uSky, sqrt(h)) : mix(uHorizon, uGround, clamp(-h / uGroundFade, 0.0, 1.0));
    // On the far plane: drawn after the scene, it fills only what nothing else covered.
    gl_Position = vec4(aPosition, 1.0, 1.0);
}
)";

// Corner colours arrive already mixed: a direction of height 0.25 is halfway from horizon to sky,
// since sqrt(0.25) is 0.5. The depth is 1, equal to a buffer cleared to 1, so a depth test must
// let equal values pass.
const char* const kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// Picks one of four variants. A variant leaves uCutoff or uTexture unused when its branch is
// compiled out, so a driver may report location -1 for it.
std::string LitFragment(bool cutout, bool textured) {
    std::string source = kLitFragment;
    // GLSL wants #version ahead of everything but comments and blank space, so the defines go in
    // right after the first line break.
    size_t firstLine = source.find('\n') + 1;
    std::string defines;
    if (cutout) defines += "#define CUTOUT\n";
    if (!textured) defines += "#define UNTEXTURED\n";
    return source.insert(firstLine, defines);
}

}  // namespace engine::gl::shaders
