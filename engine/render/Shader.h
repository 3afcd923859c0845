#pragma once
// Shaders, shader property ids and the global shader values.
//
// Section index
//   ShaderProperty  name -> id, once; per-frame writes use ids
//   PropertyValue   float, vector/colour, matrix or texture
//   ShaderGlobals   process-wide values every shader can read ("_Time", refraction textures)
//   Shader          GLSL source plus its fixed-function state
//
// Value lookup order when drawing: the renderer's property block, then the
// material, then the globals, then the shader's default (zero, or white for
// textures).
//
// Writing a shader: the source is GLSL 330 core without the #version line. The
// renderer prepends a common prelude (see ShaderPrelude()) that declares the vertex
// inputs a_Position, a_Normal, a_Colour, a_UV0, a_UV1, the per-instance inputs
// i_Model (mat4) and i_Colour, the camera uniforms u_View, u_Proj, u_ViewProj,
// u_CameraPos, the light and fog uniforms and the helpers ApplyFog() and Lighting().
// Any other uniform is a property: its GLSL name is the property name ("_Color",
// "_MainTex", "_Time").

#include "engine/render/GpuResource.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

class Texture;

using PropertyId = int32_t;  // >= 0; -1 means "no such name"

namespace ShaderProperty {
// The id of a property name; the same name always gives the same id in one run.
PropertyId ToId(std::string_view name);
// The name of an id ("" when unknown).
const std::string& Name(PropertyId id);
}  // namespace ShaderProperty

using PropertyValue = std::variant<float, glm::vec4, glm::mat4, std::shared_ptr<Texture>>;

// Read by every draw on the render thread; set them from the game loop (one thread).
namespace ShaderGlobals {
void SetFloat(PropertyId id, float value);
void SetVector(PropertyId id, const glm::vec4& value);
void SetMatrix(PropertyId id, const glm::mat4& value);
void SetTexture(PropertyId id, std::shared_ptr<Texture> texture);
inline void SetFloat(std::string_view name, float v) { SetFloat(ShaderProperty::ToId(name), v); }
inline void SetVector(std::string_view name, const glm::vec4& v) { SetVector(ShaderProperty::ToId(name), v); }
inline void SetMatrix(std::string_view name, const glm::mat4& v) { SetMatrix(ShaderProperty::ToId(name), v); }
inline void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
  SetTexture(ShaderProperty::ToId(name), std::move(t));
}
// nullptr when the global was never set.
const PropertyValue* Find(PropertyId id);
float GetFloat(PropertyId id, float fallback = 0.0f);
glm::vec4 GetVector(PropertyId id, const glm::vec4& fallback = glm::vec4(0.0f));
// Forgets every global (tests; scene changes).
void Clear();
}  // namespace ShaderGlobals

enum class BlendMode { Opaque, Alpha, Additive, Multiply };
enum class CullMode { Back, Front, None };

// Render queues sort draws before depth does. Values below Transparent draw in the
// opaque pass (front to back, scissored); from Transparent on, back to front.
namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
}  // namespace RenderQueue

struct ShaderState {
  BlendMode blend = BlendMode::Opaque;
  CullMode cull = CullMode::Back;
  bool depthTest = true;
  bool depthWrite = true;
  int renderQueue = RenderQueue::Geometry;  // materials start with this queue
};

class Shader {
 public:
  // A shader from GLSL bodies (prelude added by the renderer). Compile errors show
  // when first drawn with the GL back-end: logged once, the draw is skipped.
  static std::shared_ptr<Shader> Create(std::string name, std::string vertexSource, std::string fragmentSource,
                                        ShaderState state = {});
  // Built-in shaders: "Lit" (flat-shaded, light, fog, vertex colour x _Color x
  // instance colour), "Unlit" (same without light), "Transparent" (lit, alpha
  // blended, no depth write), "UnlitTransparent", "Shadow" (multiplied dark blob),
  // "Particles" (unlit, alpha blended, vertex colour x _MainTex), "ParticlesAdditive",
  // "Lines" (vertex colour only), "Water" (unlit, shows the refraction globals of
  // eng::WaterGlobals through its surface), "Textured" (unlit _MainTex, for showing a render
  // target). nullptr (and a logged error) for an unknown name.
  static std::shared_ptr<Shader> Find(std::string_view name);

  const std::string& Name() const { return m_name; }
  const std::string& VertexSource() const { return m_vertex; }
  const std::string& FragmentSource() const { return m_fragment; }
  const ShaderState& State() const { return m_state; }
  // Value used when neither block, material nor globals have the property (colours
  // usually default to white). Unset properties read as zero / a white texture.
  void SetDefault(std::string_view name, PropertyValue value);
  const PropertyValue* FindDefault(PropertyId id) const;
  uint64_t Id() const { return m_id; }
  GpuSlot& Gpu() const { return m_gpu; }

 private:
  Shader() = default;
  std::string m_name, m_vertex, m_fragment;
  ShaderState m_state;
  std::vector<std::pair<PropertyId, PropertyValue>> m_defaults;
  uint64_t m_id = 0;
  mutable GpuSlot m_gpu;
};

// The text prepended to every vertex (isVertex) or fragment shader.
std::string_view ShaderPrelude(bool isVertex);

}  // namespace eng
