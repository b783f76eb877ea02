#pragma once
// GLSL 3.30 sources of the 3D drawing. Lighting happens in world space; colours are linear and written as
// they come out (no sRGB framebuffer), which keeps authored material colours what a designer picked.
namespace desktop::shaders {

// Lit meshes: material colour under the ambient light (a little brighter on upward faces, so that faces
// of a box read apart even in shadow), one sun with a shadow map, up to eight point or spot lights, and
// fog: exponential-squared when the scene asks for it, and always a fade into the horizon over the last
// quarter of the far clip distance so that nothing pops at the far plane.
//
// Built in variants (defines put after the version line, see GlProgram::Build): SHADOW_TAPS 0 (no shadow
// map), 1 or 2; SURFACE 0 (a plain colour), 1 (a surface) or 2 (a surface with its coarse detail lookup).
// A software renderer shades both sides of a branch on a uniform, so what a variant leaves out is what its
// pixels no longer pay for. Flashes take no light: they are drawn with the vertex-lit program at every
// quality level, which gives the same pixels without a lit variant of their own to compile.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uModelScale;  // the model's scale along its own axes: surfaces are laid out in metres
uniform float uShadowOffset;  // metres
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLight;
out vec3 vSurface;
out vec3 vSurfaceNormal;
void main() {
  vSurface = aPosition * uModelScale;
  vSurfaceNormal = aNormal;
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(uNormalMatrix * aNormal);
  // Offsetting the shadow lookup along the normal by a texel and a half of the shadow map keeps lit faces
  // free of self-shadowing stripes at every map size, without lifting shadows off their casters.
  vLight = uLightViewProj * vec4(world.xyz + vNormal * uShadowOffset, 1.0);
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kLitFragment = R"(#version 330 core
#ifndef SHADOW_TAPS
#define SHADOW_TAPS 2
#endif
#ifndef SURFACE
#define SURFACE 1
#endif
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLight;
in vec3 vSurface;
in vec3 vSurfaceNormal;
uniform vec4 uColor;
uniform sampler2DArray uSurfaces;
uniform int uSurfaceLayer;
uniform float uSurfaceScale;   // tiles per metre
uniform vec3 uAmbient;
uniform vec3 uSunDirection;  // toward the sun
uniform vec3 uSunColor;      // colour times intensity; black without a sun
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowBias;  // a centimetre of the light box's depth
uniform int uLightCount;
uniform vec4 uLightPosition[8];  // xyz, w: range
uniform vec4 uLightColor[8];     // rgb: colour times intensity, w: 1 for a spot light
uniform vec4 uLightSpot[8];      // xyz: the spot's forward, w: cosine of its half angle
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uHaze;    // the share of the fog over this material (people take less)
uniform vec2 uFarFade;  // depth where the fade into the horizon starts and ends
out vec4 fragColor;

// Bilinear comparisons (each a 2 x 2 percentage-closer filter in the sampler) one texel apart on the
// diagonals: a kernel of four, soft edges at a quarter of the cost of a 3 x 3 one. With two taps a pixel
// takes one diagonal and its neighbours the other, in a checkerboard: next to one another they make the
// whole kernel's edge (the difference shows only where a penumbra runs along a diagonal, and there by a
// few levels), at half its cost, which matters on a software renderer.
float SunShadow() {
#if SHADOW_TAPS == 0
  return 1.0;
#else
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float z = p.z - uShadowBias;
#if SHADOW_TAPS == 1
  return texture(uShadowMap, vec3(p.xy, z));
#else
  float d = uShadowTexel;
  vec2 o = ((int(gl_FragCoord.x) + int(gl_FragCoord.y)) & 1) != 0 ? vec2(d, d) : vec2(d, -d);
  return 0.5 * (texture(uShadowMap, vec3(p.xy + o, z)) + texture(uShadowMap, vec3(p.xy - o, z)));
#endif
#endif
}

// The material's surface as a brightness factor (mean about 1): the tile laid on the face's plane in the
// object's own axes (exact for boxes and planes), texels stored as factor / 1.6.
vec3 Surface() {
#if SURFACE == 0
  return vec3(1.0);
#else
  vec3 a = abs(vSurfaceNormal);
  vec2 uv = a.x > a.y && a.x > a.z ? vSurface.zy : (a.y > a.z ? vSurface.xz : vSurface.xy);
  uv = vec2(uv.x, -uv.y) * uSurfaceScale;
  float layer = float(uSurfaceLayer);
  vec3 t = texture(uSurfaces, vec3(uv, layer)).rgb * 1.6;
#if SURFACE == 2
  t *= mix(1.0, texture(uSurfaces, vec3(uv * 0.137 + 0.31, layer)).g * 1.6, 0.4);
#endif
  return t;
#endif
}

void main() {
  vec3 color = uColor.rgb * Surface();
  vec3 toEye = uCameraPosition - vWorld;
  float distance = length(toEye);
  {
    vec3 n = normalize(vNormal);
    vec3 v = toEye / max(distance, 1e-4);
    vec3 light = uAmbient * (0.75 + 0.25 * n.y);
    float sun = max(dot(n, uSunDirection), 0.0);
    vec3 specular = vec3(0.0);
    if (sun > 0.0) {
      float shadow = SunShadow();
      light += uSunColor * sun * shadow;
      vec3 h = normalize(uSunDirection + v);
      // The 32nd power by five squarings: pow() is a logarithm and an exponential per pixel.
      float s = max(dot(n, h), 0.0);
      s *= s;
      s *= s;
      s *= s;
      s *= s;
      s *= s;
      specular += uSunColor * s * 0.15 * shadow;
    }
    for (int i = 0; i < uLightCount; ++i) {
      vec3 toLight = uLightPosition[i].xyz - vWorld;
      float d = length(toLight);
      float range = uLightPosition[i].w;
      if (d >= range) continue;
      vec3 l = toLight / max(d, 1e-4);
      float q = d / range;
      float window = clamp(1.0 - q * q, 0.0, 1.0);
      float falloff = window * window / (1.0 + 25.0 * q * q);
      if (uLightColor[i].w > 0.5) {
        float cosAngle = dot(-l, uLightSpot[i].xyz);
        float edge = uLightSpot[i].w;
        falloff *= smoothstep(edge, mix(edge, 1.0, 0.25), cosAngle);
      }
      light += uLightColor[i].rgb * max(dot(n, l), 0.0) * falloff;
    }
    color = color * light + specular;
  }
  float f = uFogDensity * distance;
  float fog = max((1.0 - exp(-f * f)) * uHaze, smoothstep(uFarFade.x, uFarFade.y, dot(-toEye, uCameraForward)));
  fragColor = vec4(mix(color, uFogColor, fog), uColor.a);
}
)";

// Lit meshes at the low quality: the same light as kLitFragment's (without the sun's shadow) summed at
// each vertex and interpolated, so a pixel costs a colour multiply and the fog (and the lookup of its
// surface where the level draws surfaces). Point lights on large faces light only near the vertices; that is
// what low quality gives up. The surface's coordinates come from the vertex's own face (exact for boxes and
// planes, where every corner of a triangle shares its face).
inline constexpr const char* kVertexLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform bool uUnlit;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uLightCount;
uniform vec4 uLightPosition[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightSpot[8];
uniform vec3 uCameraPosition;
uniform vec3 uModelScale;
uniform float uSurfaceScale;
out vec3 vWorld;
out vec3 vLight;
out vec3 vSpecular;
out vec2 vLocal;
out vec2 vUv;
void main() {
  vLocal = aPosition.xy;
  vec3 s = aPosition * uModelScale;
  vec3 a = abs(aNormal);
  vec2 uv = a.x > a.y && a.x > a.z ? s.zy : (a.y > a.z ? s.xz : s.xy);
  vUv = vec2(uv.x, -uv.y) * uSurfaceScale;
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  gl_Position = uViewProj * world;
  vLight = vec3(1.0);
  vSpecular = vec3(0.0);
  if (uUnlit) return;
  vec3 n = normalize(uNormalMatrix * aNormal);
  vec3 v = normalize(uCameraPosition - world.xyz);
  vec3 light = uAmbient * (0.75 + 0.25 * n.y);
  float sun = max(dot(n, uSunDirection), 0.0);
  if (sun > 0.0) {
    light += uSunColor * sun;
    vSpecular = uSunColor * pow(max(dot(n, normalize(uSunDirection + v)), 0.0), 32.0) * 0.15;
  }
  for (int i = 0; i < uLightCount; ++i) {
    vec3 toLight = uLightPosition[i].xyz - world.xyz;
    float d = length(toLight);
    float range = uLightPosition[i].w;
    if (d >= range) continue;
    vec3 l = toLight / max(d, 1e-4);
    float q = d / range;
    float window = clamp(1.0 - q * q, 0.0, 1.0);
    float falloff = window * window / (1.0 + 25.0 * q * q);
    if (uLightColor[i].w > 0.5) {
      float edge = uLightSpot[i].w;
      falloff *= smoothstep(edge, mix(edge, 1.0, 0.25), dot(-l, uLightSpot[i].xyz));
    }
    light += uLightColor[i].rgb * max(dot(n, l), 0.0) * falloff;
  }
  vLight = light;
}
)";

// Variants: SURFACE 0 (a plain colour) or 1 (a surface), as kLitFragment's.
inline constexpr const char* kVertexLitFragment = R"(#version 330 core
#ifndef SURFACE
#define SURFACE 1
#endif
in vec3 vWorld;
in vec3 vLight;
in vec3 vSpecular;
in vec2 vLocal;
in vec2 vUv;
uniform vec4 uColor;
uniform bool uSoftQuad;
uniform sampler2DArray uSurfaces;
uniform int uSurfaceLayer;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uHaze;
uniform vec2 uFarFade;
out vec4 fragColor;
void main() {
  vec3 albedo = uColor.rgb;
#if SURFACE
  albedo *= texture(uSurfaces, vec3(vUv, float(uSurfaceLayer))).rgb * 1.6;
#endif
  vec3 color = albedo * vLight + vSpecular;
  vec3 toEye = uCameraPosition - vWorld;
  float f = uFogDensity * length(toEye);
  float fog = max((1.0 - exp(-f * f)) * uHaze, smoothstep(uFarFade.x, uFarFade.y, dot(-toEye, uCameraForward)));
  float alpha = uColor.a;
  if (uSoftQuad) alpha *= 1.0 - smoothstep(0.15, 0.5, length(vLocal));
  fragColor = vec4(mix(color, uFogColor, fog), alpha);
}
)";

// Depth only, for the sun's shadow map.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)";
inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The sky behind everything: the camera's background colour overhead, paler toward the horizon, a
// darker band below it, a glow around the sun and (above the low quality: built with CLOUDS 1) clouds.
// It lies on the far plane and is drawn after the opaque meshes with the depth test on, so only the pixels
// nothing covers are shaded.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
inline constexpr const char* kSkyFragment = R"(#version 330 core
#ifndef CLOUDS
#define CLOUDS 0
#endif
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 fragColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), f.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), f.x), f.y);
}
void main() {
  vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  vec3 color = dir.y >= 0.0 ? mix(uHorizon, uZenith, sqrt(clamp(dir.y, 0.0, 1.0)))
                            : mix(uHorizon, uGround, smoothstep(0.0, 0.15, -dir.y));
  float sun = max(dot(dir, uSunDirection), 0.0);
  color += uSunColor * (pow(sun, 800.0) * 1.5 + pow(sun, 12.0) * 0.12);
  // Clouds on a flat layer overhead: three octaves of noise, thinning toward the horizon, lit on the
  // sun's side.
#if CLOUDS
  if (dir.y > 0.02) {
    vec2 p = dir.xz / (dir.y + 0.08) * 1.6;
    float n = Noise(p) * 0.55 + Noise(p * 2.3 + 5.1) * 0.3 + Noise(p * 5.7 + 1.7) * 0.15;
    float cover = smoothstep(0.5, 0.78, n) * smoothstep(0.02, 0.25, dir.y);
    vec3 cloud = mix(vec3(0.78, 0.8, 0.84), vec3(1.0, 0.98, 0.95), clamp(0.5 + 0.8 * sun * sun, 0.0, 1.0));
    color = mix(color, cloud, cover * 0.85);
  }
#endif
  fragColor = vec4(color, 1.0);
}
)";

// Edge smoothing of the finished scene (drawn with kSkyVertex's full-screen triangle): where the luma of
// the four diagonal neighbours says there is an edge, blend along it; flat areas keep their pixel.
inline constexpr const char* kFxaaFragment = R"(#version 330 core
in vec2 vNdc;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// The pixel and its neighbours are read whole (the pass is drawn at the scene's size, so they lie on texel
// centres): a fetch without filtering costs a software renderer a fraction of a filtered lookup.
vec3 Texel(ivec2 p, ivec2 last) { return texelFetch(uScene, clamp(p, ivec2(0), last), 0).rgb; }
void main() {
  vec2 uv = vNdc * 0.5 + 0.5;
  ivec2 at = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(uScene, 0) - 1;
  vec3 m = Texel(at, last);
  float lnw = Luma(Texel(at + ivec2(-1, -1), last));
  float lne = Luma(Texel(at + ivec2(1, -1), last));
  float lsw = Luma(Texel(at + ivec2(-1, 1), last));
  float lse = Luma(Texel(at + ivec2(1, 1), last));
  float lm = Luma(m);
  float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
  float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
  if (hi - lo < max(0.04, hi * 0.12)) {
    fragColor = vec4(m, 1.0);
    return;
  }
  vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
  float reduce = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
  vec3 a = 0.5 * (texture(uScene, uv - dir / 6.0).rgb + texture(uScene, uv + dir / 6.0).rgb);
  vec3 b = 0.5 * a + 0.25 * (texture(uScene, uv - dir * 0.5).rgb + texture(uScene, uv + dir * 0.5).rgb);
  float lb = Luma(b);
  fragColor = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
)";

// Camera-facing sprites (particles, tracers): vertex colour with a soft round edge (uv (0.5, 0.5) is the
// middle, the edge at distance 0.5), faded by fog like the meshes behind them.
inline constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main() {
  vColor = aColor;
  vUv = aUv;
  vWorld = aPosition;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";
inline constexpr const char* kSpriteFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform float uFogDensity;
uniform vec2 uFarFade;
out vec4 fragColor;
void main() {
  float r = length(vUv * 2.0 - 1.0);
  float edge = 1.0 - smoothstep(0.55, 1.0, r);
  vec3 toEye = uCameraPosition - vWorld;
  float f = uFogDensity * length(toEye);
  float fog = max(1.0 - exp(-f * f), smoothstep(uFarFade.x, uFarFade.y, dot(-toEye, uCameraForward)));
  fragColor = vec4(vColor.rgb, vColor.a * edge * (1.0 - fog));
}
)";

}  // namespace desktop::shaders
