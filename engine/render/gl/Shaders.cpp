#include "engine/render/gl/Shaders.h"

namespace engine::gl::shaders {

const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uTiling;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uTiling.xy + uTiling.zw;
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform float uSmoothness;
uniform vec3 uEmission;
uniform int uUnlit;
uniform float uCutoff;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * uColor;
    if (base.a < uCutoff) discard;
    vec3 color = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float facing = max(dot(n, uToSun), 0.0);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 toEye = normalize(uCameraPosition - vWorld);
        float highlight = pow(max(dot(n, normalize(uToSun + toEye)), 0.0), 32.0) * uSmoothness;
        color = base.rgb * (ambient + uSunColor * facing) + uSunColor * highlight * facing;
    }
    color += uEmission;
    if (uFog.z > 0.5) {
        float d = length(uCameraPosition - vWorld);
        color = mix(color, uFogColor, clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0));
    }
    fragColor = vec4(color, base.a);
}
)";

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

const char* const kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
out vec2 vNdc;
void main() {
    vNdc = aPosition;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float h = dir.y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uSky, pow(clamp(h, 0.0, 1.0), 0.55))
                      : mix(uHorizon, uGround, pow(clamp(-h * 4.0, 0.0, 1.0), 0.7));
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace engine::gl::shaders
