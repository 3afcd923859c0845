// The shaders every game scene can use without writing GLSL, and the prelude
// custom shaders are written against.

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <glm/vec4.hpp>

namespace eng {

namespace {

// Has to open the assembled source, since GLSL wants #version before any other statement. Both
// stages start with this same block, so these uniforms have the same type in each, which linking
// requires.
constexpr const char* kCommon = R"(#version 330 core
uniform mat4 u_View;
uniform mat4 u_Proj;
uniform mat4 u_ViewProj;
uniform vec3 u_CameraPos;
uniform vec3 u_LightDir;       // the way the light travels, world space, unit length
uniform vec3 u_LightColour;
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
uniform vec4 u_FogColour;      // rgb, a = strength
uniform vec3 u_FogParams;      // start, end, enabled (0 or 1)
uniform vec4 _Time;            // t/20, t, 2t, 3t [Unit: s]
)";

// Example: UV1.y = 3.14 gives code 3, the left arm, a pivot at 0.14 x 10 = 1.4 m and the swing in
// i_Pose.z. The 1e-4 stops a code stored as 2.99999 from falling to limb 2. A positive swing moves
// what hangs below the pivot towards +z: at 90 degrees a point 0.5 m below it ends level with it
// at z = 0.5. Codes outside 1..4 leave the vertex alone. The normal turns by the same angle, or
// the lighting would not follow the limb.
constexpr const char* kVertexPrelude = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Colour;
layout(location = 3) in vec2 a_UV0;
layout(location = 4) in vec2 a_UV1;
layout(location = 5) in mat4 i_Model;   // locations 5..8
layout(location = 9) in vec4 i_Colour;
layout(location = 10) in vec4 i_Pose;   // limb swings of a figure [Unit: rad]
// A figure's limb vertex carries its limb in UV1.y: the whole part is the limb (1 left
// leg, 2 right leg, 3 left arm, 4 right arm), the fraction x 10 its pivot height [Unit: m].
// The limb turns about the pivot across the body (the x axis), by its swing in i_Pose.
void PoseLimb(inout vec3 p, inout vec3 n) {
  float code = floor(a_UV1.y + 1e-4);
  if (code < 0.5 || code > 4.5) return;
  float pivot = (a_UV1.y - code) * 10.0;
  float angle = code < 1.5 ? i_Pose.x : code < 2.5 ? i_Pose.y : code < 3.5 ? i_Pose.z : i_Pose.w;
  float c = cos(angle), s = sin(angle);
  float dy = p.y - pivot;
  p = vec3(p.x, pivot + c * dy + s * p.z, -s * dy + c * p.z);
  n = vec3(n.x, c * n.y + s * n.z, -s * n.y + c * n.z);
}
)";

// Fog example: start 20, end 70, strength 0.8 and a point 45 away give 25 / 50 x 0.8 = 0.4; the
// 1e-4 avoids dividing by zero when start equals end. Lighting() needs a unit normal. A face
// edge-on to the light still gets 0.2 of it, and the light reaches zero at a dot product of -0.25.
// A normal pointing straight up takes the sky ambient, straight down the ground ambient, sideways
// half of each.
constexpr const char* kFragmentPrelude = R"(
float FogFactor(vec3 worldPos) {
  if (u_FogParams.z < 0.5) return 0.0;
  float d = distance(worldPos, u_CameraPos);
  return clamp((d - u_FogParams.x) / max(u_FogParams.y - u_FogParams.x, 1e-4), 0.0, 1.0) * u_FogColour.a;
}
vec3 ApplyFog(vec3 colour, vec3 worldPos) { return mix(colour, u_FogColour.rgb, FogFactor(worldPos)); }
// Wrapped diffuse and a sky/ground ambient: soft, bright, readable faces.
vec3 Lighting(vec3 albedo, vec3 n) {
  float ndl = dot(n, -u_LightDir);
  float diffuse = clamp(ndl * 0.8 + 0.2, 0.0, 1.0);
  vec3 ambient = mix(u_AmbientGround, u_AmbientSky, n.y * 0.5 + 0.5);
  return albedo * (ambient + u_LightColour * diffuse);
}
)";

// Vertex colour x _Color x instance colour; UV1.x = 1 keeps a vertex out of the
// instance tint (a figure's skin stays skin whatever its team colour).
constexpr const char* kStandardVertex = R"(
uniform vec4 _Color;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec4 v_Colour;
out vec2 v_UV;
void main() {
  vec3 p = a_Position, n = a_Normal;
  PoseLimb(p, n);
  vec4 world = i_Model * vec4(p, 1.0);
  v_WorldPos = world.xyz;
  v_Normal = mat3(i_Model) * n;
  vec3 tint = mix(i_Colour.rgb, vec3(1.0), clamp(a_UV1.x, 0.0, 1.0));
  v_Colour = a_Colour * _Color * vec4(tint, i_Colour.a);
  v_UV = a_UV0;
  gl_Position = u_ViewProj * world;
}
)";

// The normal is normalised per pixel because interpolation and any scale in i_Model change its
// length. Fog alters the colour only, so alpha reaches the blend stage untouched.
constexpr const char* kLitFragment = R"(
uniform sampler2D _MainTex;
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec4 v_Colour;
in vec2 v_UV;
out vec4 o_Colour;
void main() {
  vec4 albedo = v_Colour * texture(_MainTex, v_UV);
  vec3 c = Lighting(albedo.rgb, normalize(v_Normal));
  o_Colour = vec4(ApplyFog(c, v_WorldPos), albedo.a);
}
)";

// Takes the same inputs as the lit version, so both work with kStandardVertex; fog is still
// applied, but the light and ambient uniforms have no effect.
constexpr const char* kUnlitFragment = R"(
uniform sampler2D _MainTex;
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec4 v_Colour;
in vec2 v_UV;
out vec4 o_Colour;
void main() {
  vec4 albedo = v_Colour * texture(_MainTex, v_UV);
  o_Colour = vec4(ApplyFog(albedo.rgb, v_WorldPos), albedo.a);
}
)";

// Fog fades a blob shadow out instead of tinting it.
constexpr const char* kShadowFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec4 v_Colour;
in vec2 v_UV;
out vec4 o_Colour;
void main() {
  o_Colour = vec4(v_Colour.rgb, v_Colour.a * (1.0 - FogFactor(v_WorldPos)));
}
)";

// The dot maps UV 0..1 to -1..1 and fades by distance r from the centre: full alpha up to r = 2/3,
// 0.6 at r = 0.8, nothing from r = 1, so the quad's corners vanish. With _SoftDot at 0 the alpha
// comes from the texture and colour alone. Full fog also halves the alpha, on top of tinting the
// colour.
constexpr const char* kParticleFragment = R"(
uniform sampler2D _MainTex;
uniform float _SoftDot;        // 1: cut a soft round dot out of the quad (no texture needed)
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec4 v_Colour;
in vec2 v_UV;
out vec4 o_Colour;
void main() {
  vec4 c = v_Colour * texture(_MainTex, v_UV);
  float r = length(v_UV * 2.0 - 1.0);
  c.a *= mix(1.0, clamp((1.0 - r) * 3.0, 0.0, 1.0), _SoftDot);
  o_Colour = vec4(ApplyFog(c.rgb, v_WorldPos), c.a * (1.0 - FogFactor(v_WorldPos) * 0.5));
}
)";

// Neither light nor fog is applied, so the texture keeps its own colours at any distance from the
// camera.
constexpr const char* kTexturedFragment = R"(
uniform sampler2D _MainTex;
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec4 v_Colour;
in vec2 v_UV;
out vec4 o_Colour;
void main() { o_Colour = v_Colour * texture(_MainTex, v_UV); }
)";

// The sea: vertex colour, with what lies below the surface showing through where
// the refraction pass drew something (its alpha), wobbled by small moving ripples,
// and a soft glint on the ripple crests. What is linear in the position (the
// ripples' phases, where the point falls in the refraction image before the divide)
// is worked out per vertex; interpolated, it is the same as worked out per pixel.
constexpr const char* kWaterVertex = R"(
uniform vec4 _Color;
uniform mat4 _WaterVPMatrix;
out vec3 v_WorldPos;
out vec4 v_Colour;
out vec4 v_Phase;            // of sin, sin, cos, sin [Unit: rad]
out vec3 v_RefractionUV;     // image uv times w, and w
void main() {
  vec3 p = a_Position, n = a_Normal;
  PoseLimb(p, n);
  vec4 world = i_Model * vec4(p, 1.0);
  v_WorldPos = world.xyz;
  vec3 tint = mix(i_Colour.rgb, vec3(1.0), clamp(a_UV1.x, 0.0, 1.0));
  v_Colour = a_Colour * _Color * vec4(tint, i_Colour.a);
  float t = _Time.y;
  vec2 q = world.xz;
  v_Phase = vec4(q.x * 0.55 + t * 1.3, q.y * 0.7 - t * 1.1, q.y * 0.45 + t * 1.7, (q.x + q.y) * 0.38 + t * 0.9);
  vec4 clip = _WaterVPMatrix * world;
  v_RefractionUV = vec3((clip.xy + clip.w) * 0.5, clip.w);
  gl_Position = u_ViewProj * world;
}
)";

// The divide by w has to happen here, since the image position is not linear across a triangle
// after it. The ripples shift the lookup by at most 2 x 0.0035 = 0.007 of the image, and the clamp
// keeps them from reading past its edge. Where the refraction alpha is 1 and the clarity 0.6, the
// result is 0.39 of the image and 0.61 of the water colour. The glint sum peaks at 2.2 and shows
// only above 1.55, so only where crests coincide.
constexpr const char* kWaterFragment = R"(
uniform sampler2D _WaterRefractionTex;
uniform float _WaterRefractionOn;
uniform float _WaterClarity;   // how much of the refraction shows [Limit: 0..1]
in vec3 v_WorldPos;
in vec4 v_Colour;
in vec4 v_Phase;
in vec3 v_RefractionUV;
out vec4 o_Colour;
void main() {
  float w1 = sin(v_Phase.x) + sin(v_Phase.y);
  float w2 = cos(v_Phase.z) + sin(v_Phase.w);
  vec3 c = v_Colour.rgb;
  if (_WaterRefractionOn > 0.5) {
    vec2 uv = v_RefractionUV.xy / max(v_RefractionUV.z, 1e-4) + vec2(w1, w2) * 0.0035;
    // One level, filtered alike both ways: no derivatives needed to choose it.
    vec4 below = textureLod(_WaterRefractionTex, clamp(uv, 0.001, 0.999), 0.0);
    vec3 seen = mix(below.rgb, c, 0.35);
    c = mix(c, seen, below.a * _WaterClarity);
  }
  float glint = smoothstep(1.55, 1.95, w1 * 0.6 + w2 * 0.5);
  c += vec3(0.10, 0.12, 0.12) * glint;
  o_Colour = vec4(ApplyFog(c, v_WorldPos), v_Colour.a);
}
)";

// The sources given here have no #version line and use names such as u_ViewProj and PoseLimb
// undeclared; they compile only behind the matching ShaderPrelude() text.
std::shared_ptr<Shader> Make(std::string_view name, const char* fragment, ShaderState state,
                             const char* vertex = kStandardVertex) {
  auto s = Shader::Create(std::string(name), vertex, fragment, state);
  // Both vertex shaders multiply by _Color, so white leaves the vertex and instance colours
  // unchanged, where zero would turn everything black and clear.
  s->SetDefault("_Color", glm::vec4(1.0f));
  return s;
}

}  // namespace

// The views point into function statics built on the first call, so callers may keep them without
// copying the text.
std::string_view ShaderPrelude(bool isVertex) {
  static const std::string vertex = std::string(kCommon) + kVertexPrelude;
  static const std::string fragment = std::string(kCommon) + kFragmentPrelude;
  return isVertex ? vertex : fragment;
}

// Names match exactly, case included. Each branch starts from one of the two base states and
// changes only what differs, so an edit to a base state reaches every shader built from it.
std::shared_ptr<Shader> MakeBuiltinShader(std::string_view name) {
  ShaderState opaque;
  ShaderState transparent;
  transparent.blend = BlendMode::Alpha;
  // See-through surfaces still leave depth alone, or one drawn first would hide another behind it
  // that is drawn later.
  transparent.depthWrite = false;
  transparent.renderQueue = RenderQueue::Transparent;

  if (name == "Lit") return Make(name, kLitFragment, opaque);
  if (name == "Unlit") return Make(name, kUnlitFragment, opaque);
  if (name == "Transparent") return Make(name, kLitFragment, transparent);
  if (name == "UnlitTransparent") return Make(name, kUnlitFragment, transparent);
  if (name == "Textured") {
    ShaderState s = opaque;
    // Both faces are drawn, so a quad that is mirrored or seen from behind does not disappear.
    s.cull = CullMode::None;
    return Make(name, kTexturedFragment, s);
  }
  if (name == "Shadow") {
    // After the ground, before anything see-through; still inside the opaque
    // pass so the scissor band clips it with the figures that cast it.
    ShaderState s = transparent;
    s.renderQueue = RenderQueue::AlphaTest + 50;
    return Make(name, kShadowFragment, s);
  }
  if (name == "Particles" || name == "ParticlesAdditive") {
    ShaderState s = transparent;
    s.cull = CullMode::None;
    // The two particle shaders differ only in how they blend; source, queue and defaults are
    // shared.
    if (name == "ParticlesAdditive") s.blend = BlendMode::Additive;
    auto shader = Make(name, kParticleFragment, s);
    // Particles are round dots unless a material sets this to 0, which it must do for a texture to
    // show its full square.
    shader->SetDefault("_SoftDot", 1.0f);
    return shader;
  }
  if (name == "Water") {
    // Uses the opaque state although the water looks clear: what lies below is mixed in from
    // _WaterRefractionTex inside the shader, so no blending with the framebuffer is needed.
    auto shader = Make(name, kWaterFragment, opaque, kWaterVertex);
    shader->SetDefault("_WaterClarity", 0.6f);
    return shader;
  }
  if (name == "Lines") {
    ShaderState s = transparent;
    s.cull = CullMode::None;
    // Shares the unlit fragment, so lines fade into the fog with the scene; with culling off their
    // winding does not matter.
    return Make(name, kUnlitFragment, s);
  }
  // An unknown name gives null and logs nothing here, so the caller has to check.
  return nullptr;
}

}  // namespace eng
