// The OpenGL 3.3 core back-end. Everything GL lives in this file and in
// RenderContext.cpp; public headers stay free of GL types.
//
// Section index
//   GPU resources   mesh (VAO + interleaved VBO + EBO), texture, render target, program
//   GlRenderer      camera setup, state cache, uniforms, draws
//   CreateRenderer

#include "engine/core/Log.h"
#include "engine/render/GlCommon.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cstring>
#include <optional>

namespace eng {

namespace {

// ---------------------------------------------------------------- GPU resources

// Attribute locations shared with the shader prelude.
enum : GLuint { kPosition = 0, kNormal = 1, kColour = 2, kUV0 = 3, kUV1 = 4, kModel = 5, kInstanceColour = 9,
              // A mat4 attribute takes one location per column, so kModel occupies 5 to 8 and the
              // instance colour follows at 9.
              kInstancePose = 10 };
// Floats per interleaved vertex: position, normal, colour and two UV sets, 14 in all or 56 bytes.
// The offsets and the packing order in MeshFor must agree with this.
constexpr int kVertexFloats = 3 + 3 + 4 + 2 + 2;

// GPU copy of one mesh. count is the number of indices, not vertices, and mode is the primitive
// type handed to the draw call.
struct GlMesh final : GpuResource {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
  GLenum mode = GL_TRIANGLES;
  uint64_t generation = gl::LiveContext();
  ~GlMesh() override {
    // Object names mean something only in the context that made them; in a newer context the same
    // numbers could belong to other objects.
    if (gl::LiveContext() != generation) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
  }
};

struct GlTexture final : GpuResource {
  GLuint id = 0;
  uint64_t generation = gl::LiveContext();
  ~GlTexture() override {
    if (gl::LiveContext() == generation) glDeleteTextures(1, &id);
  }
};

// Owns the framebuffer object only. The attached textures belong to the GpuSlots of their own
// Texture objects. An incomplete target is kept as well, so the error is logged once and not for
// every camera.
struct GlTarget final : GpuResource {
  GLuint fbo = 0;
  bool complete = false;
  uint64_t generation = gl::LiveContext();
  ~GlTarget() override {
    if (gl::LiveContext() == generation) glDeleteFramebuffers(1, &fbo);
  }
};

// A linked program with its uniform locations looked up once. A failed build is cached too, with
// failed set, so a broken shader is neither recompiled nor logged again at each draw.
struct GlProgram final : GpuResource {
  struct Uniform {
    PropertyId id;
    GLint location;
    GLenum type;
    GLint unit;  // texture unit for samplers
  };
  GLuint id = 0;
  bool failed = false;
  // Active uniforms without the "u_" prefix, filled per material by SetProperties.
  std::vector<Uniform> properties;
  // -1 marks a uniform the shader does not use; glUniform calls silently ignore that location.
  GLint view = -1, proj = -1, viewProj = -1, cameraPos = -1, lightDir = -1, lightColour = -1, ambientSky = -1,
        ambientGround = -1, fogColour = -1, fogParams = -1;
  // The camera whose uniforms this program holds. A renderer's stamp is at least 1 once a camera
  // has begun, so 0 forces the first upload.
  uint64_t cameraStamp = 0;
  uint64_t generation = gl::LiveContext();
  ~GlProgram() override {
    if (gl::LiveContext() == generation && id) glDeleteProgram(id);
  }
};

// A resource made in an earlier context (a test that made a second context, say)
// is dropped without GL calls and made again.
void Revalidate(GpuSlot& slot) {
  if (slot.resource && slot.context != gl::LiveContext()) {
    slot.resource.reset();
    slot.version = 0;
  }
  // Set even when the slot is empty, because the caller then creates its resource in the current
  // context.
  slot.context = gl::LiveContext();
}

// Compiles one stage behind the shared prelude. Failure only ever clears ok, so one flag can
// gather the result of both stages and both logs appear. The shader object is returned either way
// and the caller deletes it.
GLuint Compile(GLenum type, const std::string& body, const std::string& shaderName, bool& ok) {
  // The #line directive restarts numbering after the prelude, so line numbers in the compile log
  // refer to the shader's own source.
  const std::string source = std::string(ShaderPrelude(type == GL_VERTEX_SHADER)) + "#line 1\n" + body;
  GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint status = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &status);
  if (!status) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Errorf("shader '{}' ({}) does not compile: {}", shaderName, type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
    ok = false;
  }
  return s;
}

// Returns the cached program or builds it on first use. The caller must check failed before
// drawing with it.
GlProgram& ProgramFor(const Shader& shader) {
  GpuSlot& slot = shader.Gpu();
  Revalidate(slot);
  if (slot.resource) return static_cast<GlProgram&>(*slot.resource);
  auto p = std::make_unique<GlProgram>();
  bool ok = true;
  GLuint vs = Compile(GL_VERTEX_SHADER, shader.VertexSource(), shader.Name(), ok);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, shader.FragmentSource(), shader.Name(), ok);
  if (ok) {
    p->id = glCreateProgram();
    glAttachShader(p->id, vs);
    glAttachShader(p->id, fs);
    glLinkProgram(p->id);
    GLint status = 0;
    glGetProgramiv(p->id, GL_LINK_STATUS, &status);
    if (!status) {
      char log[2048] = {};
      glGetProgramInfoLog(p->id, sizeof log, nullptr, log);
      Log::Errorf("shader '{}' does not link: {}", shader.Name(), log);
      ok = false;
    }
  }
  // A shader attached to a program is only marked here and goes away with the program; after a
  // failed compile it is deleted at once.
  glDeleteShader(vs);
  glDeleteShader(fs);
  p->failed = !ok;
  if (ok) {
    auto loc = [&](const char* n) { return glGetUniformLocation(p->id, n); };
    p->view = loc("u_View");
    p->proj = loc("u_Proj");
    p->viewProj = loc("u_ViewProj");
    p->cameraPos = loc("u_CameraPos");
    p->lightDir = loc("u_LightDir");
    p->lightColour = loc("u_LightColour");
    p->ambientSky = loc("u_AmbientSky");
    p->ambientGround = loc("u_AmbientGround");
    p->fogColour = loc("u_FogColour");
    p->fogParams = loc("u_FogParams");
    GLint count = 0;
    glGetProgramiv(p->id, GL_ACTIVE_UNIFORMS, &count);
    // Samplers get consecutive texture units in the order GL lists them, so a shader with two of
    // them uses units 0 and 1. The unit stays fixed for the life of the program.
    GLint unit = 0;
    for (GLint i = 0; i < count; ++i) {
      char name[256] = {};
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(p->id, GLuint(i), sizeof name, nullptr, &size, &type, name);
      // Names starting with "u_" are reserved for the per-camera values looked up above, which
      // SetCameraUniforms fills.
      if (std::strncmp(name, "u_", 2) == 0) continue;
      GlProgram::Uniform u{ShaderProperty::ToId(name), glGetUniformLocation(p->id, name), type, -1};
      // Uniforms inside a uniform block are listed as active but have no location to set.
      if (u.location < 0) continue;
      if (type == GL_SAMPLER_2D) u.unit = unit++;
      p->properties.push_back(u);
    }
  }
  slot.resource = std::move(p);
  return static_cast<GlProgram&>(*slot.resource);
}

// Brings the GL texture up to date with tex.Version() and does nothing when it already is. The
// texture is bound, on whichever unit is active, only when an upload happens.
void UploadTexture(const Texture& tex) {
  GpuSlot& slot = tex.Gpu();
  Revalidate(slot);
  if (slot.resource && slot.version == tex.Version()) return;
  if (!slot.resource) {
    auto t = std::make_unique<GlTexture>();
    glGenTextures(1, &t->id);
    slot.resource = std::move(t);
  }
  const GLuint id = static_cast<GlTexture&>(*slot.resource).id;
  glBindTexture(GL_TEXTURE_2D, id);
  // A render target gets storage without data; its contents are undefined until something clears
  // or draws into it.
  if (tex.IsRenderTarget()) {
    if (tex.Format() == TextureFormat::Depth24)
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, tex.Width(), tex.Height(), 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, nullptr);
    else
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.Width(), tex.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  } else {
    // Images keep the top row first; GL wants the bottom row first (v = 0 at the bottom).
    // Sent a row at a time, bottom row first, rather than through a flipped copy (the
    // glyph atlas is 4 MB and changes during play).
    const Image& image = tex.Pixels();
    // Tells GL that rows are tightly packed, with no padding between them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Allocates the whole level first, as the row updates below need existing storage.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const size_t row = static_cast<size_t>(image.width) * 4;
    // With a height of 3, GL row 0 takes image row 2 and GL row 2 takes image row 0.
    for (int y = 0; y < image.height; ++y)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, image.width, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                      image.pixels.data() + static_cast<size_t>(image.height - 1 - y) * row);
  }
  const GLint filter = tex.filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
  const GLint wrap = tex.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // Only level 0 is ever uploaded. GL's default minifying filter expects mipmaps and would leave
  // the texture incomplete, so a plain filter has to be set.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Recorded last. Filter and wrap are set along with the pixels, so a change to either reaches GL
  // at the next version change.
  slot.version = tex.Version();
}

// Uploads if needed and returns the GL name. Callers bind it themselves, since a texture already
// up to date is not bound here.
GLuint TextureId(const Texture& tex) {
  UploadTexture(tex);
  return static_cast<GlTexture&>(*tex.Gpu().resource).id;
}

// Builds the framebuffer on first use and leaves it bound then, but binds nothing when it is
// cached, so callers bind the one they want afterwards.
GlTarget& TargetFor(const RenderTarget& rt) {
  GpuSlot& slot = rt.Gpu();
  Revalidate(slot);
  if (slot.resource) return static_cast<GlTarget&>(*slot.resource);
  auto t = std::make_unique<GlTarget>();
  glGenFramebuffers(1, &t->fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
  if (rt.ColourTexture()) {
    // TextureId allocates the storage before the attachment is made; an attachment without storage
    // would make the framebuffer incomplete.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, TextureId(*rt.ColourTexture()), 0);
  } else {
    // A depth-only target has no colour attachment to write or read. In GL 3.3 the framebuffer
    // counts as complete only if both buffers are switched off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }
  if (rt.DepthTexture())
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, TextureId(*rt.DepthTexture()), 0);
  t->complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!t->complete) Log::Errorf("render target {}x{} is incomplete; its cameras draw nothing", rt.Width(), rt.Height());
  slot.resource = std::move(t);
  return static_cast<GlTarget&>(*slot.resource);
}

// Returns the mesh's buffers, uploading again when its version has moved on. The vertex layout is
// set up once, on creation; later uploads replace the buffer contents and keep the same names.
GlMesh& MeshFor(const Mesh& mesh) {
  GpuSlot& slot = mesh.Gpu();
  Revalidate(slot);
  if (slot.resource && slot.version == mesh.Version()) return static_cast<GlMesh&>(*slot.resource);
  if (!slot.resource) {
    auto m = std::make_unique<GlMesh>();
    glGenVertexArrays(1, &m->vao);
    glGenBuffers(1, &m->vbo);
    glGenBuffers(1, &m->ebo);
    // The VAO must be bound first: it records the attribute pointers and the element buffer
    // binding made below, so drawing later needs only the VAO.
    glBindVertexArray(m->vao);
    glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ebo);
    const GLsizei stride = kVertexFloats * sizeof(float);
    auto attrib = [&](GLuint loc, GLint n, size_t offsetFloats) {
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetFloats * sizeof(float)));
    };
    attrib(kPosition, 3, 0);
    attrib(kNormal, 3, 3);
    attrib(kColour, 4, 6);
    attrib(kUV0, 2, 10);
    attrib(kUV1, 2, 12);
    slot.resource = std::move(m);
  }
  GlMesh& g = static_cast<GlMesh&>(*slot.resource);
  const MeshData& d = mesh.Data();
  const size_t n = d.positions.size();
  // Interleaves the separate streams. A stream shorter than the positions is padded with an upward
  // normal, white, or zero UVs.
  std::vector<float> v(n * kVertexFloats);
  for (size_t i = 0; i < n; ++i) {
    float* o = &v[i * kVertexFloats];
    const glm::vec3 p = d.positions[i];
    const glm::vec3 nr = i < d.normals.size() ? d.normals[i] : glm::vec3(0, 1, 0);
    const glm::vec4 c = i < d.colours.size() ? d.colours[i] : glm::vec4(1.0f);
    const glm::vec2 a = i < d.uv0.size() ? d.uv0[i] : glm::vec2(0);
    const glm::vec2 b = i < d.uv1.size() ? d.uv1[i] : glm::vec2(0);
    // This order must match the offsets passed to attrib: 0, 3, 6, 10 and 12.
    const float all[kVertexFloats] = {p.x, p.y, p.z, nr.x, nr.y, nr.z, c.r, c.g, c.b, c.a, a.x, a.y, b.x, b.y};
    std::memcpy(o, all, sizeof all);
  }
  std::vector<uint32_t> idx = d.indices;
  // A mesh without indices gets 0, 1, 2 and so on, so that a single indexed draw path serves both
  // kinds.
  if (idx.empty()) {
    idx.resize(n);
    for (size_t i = 0; i < n; ++i) idx[i] = uint32_t(i);
  }
  const GLenum usage = mesh.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  // Needed before the index upload: the element buffer belongs to the bound VAO, and with another
  // one bound the upload would overwrite that mesh's indices.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), usage);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), usage);
  g.count = GLsizei(idx.size());
  g.mode = d.topology == Topology::Lines ? GL_LINES : GL_TRIANGLES;
  slot.version = mesh.Version();
  return g;
}

// ---------------------------------------------------------------- renderer

class GlRenderer final : public Renderer {
 public:
  // Creates GL objects, so a context must be current. The context is held by reference and must
  // outlive the renderer.
  explicit GlRenderer(RenderContext& context) : m_context(context) {
    glGenBuffers(1, &m_instanceVbo);
    // Stands in for samplers that have no texture, so that multiplying by the sample changes
    // nothing.
    m_white = Texture::FromImage(Image(1, 1, 0xffffffffu), "white");
    m_generation = gl::LiveContext();
  }
  ~GlRenderer() override {
    if (gl::LiveContext() == m_generation) glDeleteBuffers(1, &m_instanceVbo);
  }

  // Reads the colour of a target, or of the context's framebuffer for null. A target without
  // colour gives an empty image and an error.
  Image ReadPixels(const RenderTarget* target) override {
    if (!target) return m_context.ReadPixels();
    if (!target->ColourTexture()) {
      Log::Error("ReadPixels: the render target has no colour texture");
      return {};
    }
    GlTarget& t = TargetFor(*target);
    Image img(target->Width(), target->Height());
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    // Puts the context's framebuffer back, so later GL work does not land in the target.
    glBindFramebuffer(GL_FRAMEBUFFER, m_context.DrawFramebuffer());
    // glReadPixels delivers the bottom row first, while images keep the top row first.
    img.FlipVertically();
    return img;
  }
  glm::ivec2 DefaultTargetSize() const override { return m_context.Size(); }
  std::string Describe() const override { return "OpenGL " + m_context.Description(); }
  // Builds and caches the program now, so that the first draw using it does not stall on
  // compilation.
  void WarmUp(const Shader& shader) override { ProgramFor(shader); }

 protected:
  // Prepares framebuffer, viewport, clears and matrices for the DrawPass calls that follow. An
  // incomplete target sets m_skipCamera and returns early, and those passes then do nothing.
  void BeginCamera(const Camera& camera) override {
    // A new stamp makes each program take the camera uniforms afresh on its next use.
    ++m_cameraStamp;
    m_stateValid = false;
    // Also makes the first draw set its material properties again, so changes to shader globals
    // between cameras are picked up.
    m_lastProgram = nullptr;
    m_skipCamera = false;
    GLuint fbo = m_context.DrawFramebuffer();
    if (camera.target) {
      GlTarget& t = TargetFor(*camera.target);
      if (!t.complete) {
        m_skipCamera = true;
        return;
      }
      fbo = t.fbo;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const RectInt r = camera.PixelRect();
    glViewport(r.x, r.y, r.width, r.height);
    m_onScreen = !camera.target;
    // This camera clears depth itself, at once or as a new debt. If its area covers the owed one,
    // the older clear has become pointless.
    if (m_onScreen && m_owedDepthClear && camera.clearFlags != ClearFlags::Nothing && Covers(r, *m_owedDepthClear))
      m_owedDepthClear.reset();  // cleared again before anything tested it
    if (m_onScreen && camera.clearFlags == ClearFlags::DepthOnly) {
      // Only one rectangle can be owed, so a debt for a different area is paid before being
      // replaced.
      if (m_owedDepthClear && !(*m_owedDepthClear == r)) PayDepthClear();
      m_owedDepthClear = r;
    } else if (camera.clearFlags != ClearFlags::Nothing) {
      // glClear ignores the viewport but obeys the scissor, which therefore limits the clear to
      // the camera's rectangle.
      glEnable(GL_SCISSOR_TEST);
      glScissor(r.x, r.y, r.width, r.height);
      // glClear also obeys the write masks, and the last draw may have left depth writes off.
      glDepthMask(GL_TRUE);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      GLbitfield bits = GL_DEPTH_BUFFER_BIT;
      if (camera.clearFlags == ClearFlags::ColourAndDepth) {
        glClearColor(camera.clearColour.r, camera.clearColour.g, camera.clearColour.b, camera.clearColour.a);
        bits |= GL_COLOR_BUFFER_BIT;
      }
      glClear(bits);
      glDisable(GL_SCISSOR_TEST);
    }
    m_view = camera.WorldToCamera();
    m_proj = camera.Projection();
    m_viewProj = m_proj * m_view;
    m_eye = camera.ViewPosition();
    // A mirrored view (a left-handed camera pose) turns every triangle's winding
    // round on screen; swapping the front face keeps back-face culling right.
    glFrontFace(glm::determinant(glm::mat3(m_view)) < 0.0f ? GL_CW : GL_CCW);
  }

  void DrawPass(const Camera&, std::span<const QueuedDraw> draws, const DrawList& list,
                const RectInt* scissor) override {
    if (m_skipCamera || draws.empty()) return;
    // Kept in a member because DrawOne must restore it after paying a depth clear in the middle of
    // the pass.
    m_passScissor = scissor ? std::optional<RectInt>(*scissor) : std::nullopt;
    ApplyPassScissor();
    UploadInstances(list);
    const bool lines = settings.WireframeShown();
    if (lines) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    for (const QueuedDraw& q : draws) DrawOne(*q.item, list);
    // Polygon mode is global GL state and is put back so that other drawing stays filled.
    if (lines) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
  }

  void EndCamera(const Camera&) override { glBindFramebuffer(GL_FRAMEBUFFER, m_context.DrawFramebuffer()); }

 private:
  // Shared edges count as covered: (0, 0, 800, 600) covers (400, 0, 400, 600), but not the other
  // way round.
  static bool Covers(const RectInt& outer, const RectInt& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
           outer.y + outer.height >= inner.y + inner.height;
  }

  void ApplyPassScissor() {
    if (m_passScissor) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(m_passScissor->x, m_passScissor->y, m_passScissor->width, m_passScissor->height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  }

  // A depth-only clear of the screen is owed, not done, until a draw tests depth
  // there, and a later clear of the same area cancels it. A camera that clears depth
  // and then draws nothing (the indicator camera, most frames) costs no pass over the
  // whole depth buffer, which a multisampled software framebuffer pays dearly for.
  // Only the screen's clears are owed: a target's depth can be sampled as a texture.
  void PayDepthClear() {
    // Copied before the reset, which ends the optional's value. The clear leaves the scissor on
    // this rectangle, so DrawOne reapplies the pass's own afterwards.
    const RectInt r = *m_owedDepthClear;
    m_owedDepthClear.reset();
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.width, r.height);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    m_stateValid = false;  // the depth mask
  }

  // The fixed-function state a shader asks for, remembered so that consecutive draws wanting the
  // same state skip the GL calls.
  struct State {
    BlendMode blend;
    CullMode cull;
    bool depthTest, depthWrite;
  };

  // Uploads the list's whole instance array once, and every camera drawing the same revision
  // reuses it. The list's address is compared too, because lists that were never changed all share
  // revision 1.
  void UploadInstances(const DrawList& list) {
    if (m_instanceRevision == list.Revision() && m_instanceList == &list) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    const auto& inst = list.Instances();
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(inst.size() * sizeof(InstanceData)), inst.empty() ? nullptr : inst.data(),
                 GL_STREAM_DRAW);
    m_instanceRevision = list.Revision();
    m_instanceList = &list;
  }

  void ApplyState(const ShaderState& s) {
    const State want{s.blend, s.cull, s.depthTest, s.depthWrite};
    if (m_stateValid && std::memcmp(&want, &m_state, sizeof want) == 0) return;
    if (want.blend == BlendMode::Opaque) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      // Alpha in the framebuffer stays opaque over opaque pixels, so read-backs
      // and screenshots are not see-through where particles are.
      switch (want.blend) {
        // Alpha uses its own factors: 0.5 over an opaque pixel gives 0.5 + 1 * (1 - 0.5) = 1,
        // where the colour factors would give 0.75.
        case BlendMode::Alpha: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
        // Adds the colour weighted by its alpha and keeps the framebuffer's alpha, as Multiply
        // does below.
        case BlendMode::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
        case BlendMode::Multiply: glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE); break;
        case BlendMode::Opaque: break;
      }
    }
    if (want.cull == CullMode::None) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(want.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    // With the depth test off GL writes no depth either, whatever depthWrite says.
    if (want.depthTest) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
    // Equal depth passes, so geometry drawn again at the same depth is not rejected.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(want.depthWrite ? GL_TRUE : GL_FALSE);
    m_state = want;
    m_stateValid = true;
  }

  // Uniform values stay in their program, so one upload per camera is enough. The program must
  // already be in use, since glUniform writes to the current one.
  void SetCameraUniforms(GlProgram& p) {
    if (p.cameraStamp == m_cameraStamp) return;
    p.cameraStamp = m_cameraStamp;
    glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(m_view));
    glUniformMatrix4fv(p.proj, 1, GL_FALSE, glm::value_ptr(m_proj));
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(m_viewProj));
    glUniform3fv(p.cameraPos, 1, glm::value_ptr(m_eye));
    const float len = glm::length(settings.lightDirection);
    // A zero light direction falls back to straight down instead of dividing by zero.
    const glm::vec3 dir = len > 1e-6f ? settings.lightDirection / len : glm::vec3(0, -1, 0);
    glUniform3fv(p.lightDir, 1, glm::value_ptr(dir));
    glUniform3fv(p.lightColour, 1, glm::value_ptr(settings.lightColour));
    glUniform3fv(p.ambientSky, 1, glm::value_ptr(settings.ambientSky));
    glUniform3fv(p.ambientGround, 1, glm::value_ptr(settings.ambientGround));
    glUniform4fv(p.fogColour, 1, glm::value_ptr(settings.fogColour));
    // The third component is the fog switch: 1 on, 0 off.
    glUniform3f(p.fogParams, settings.fogStart, settings.fogEnd, settings.fog ? 1.0f : 0.0f);
  }

  // Looks each property up in order of precedence: the draw's block, the material, the shader
  // globals, the shader's default. One found nowhere becomes zero, the identity matrix or the
  // white texture, so no value from an earlier material lingers.
  void SetProperties(GlProgram& p, const Shader& shader, const Material& material, const PropertyBlock* block) {
    for (const GlProgram::Uniform& u : p.properties) {
      const PropertyValue* v = block ? block->Find(u.id) : nullptr;
      if (!v) v = material.Find(u.id);
      if (!v) v = ShaderGlobals::Find(u.id);
      if (!v) v = shader.FindDefault(u.id);
      glm::vec4 vec(0.0f);
      if (v) {
        // A float fills all four components, so 0.5 set on a vec3 uniform arrives as (0.5, 0.5,
        // 0.5).
        if (const float* f = std::get_if<float>(v)) vec = glm::vec4(*f);
        if (const glm::vec4* q = std::get_if<glm::vec4>(v)) vec = *q;
      }
      switch (u.type) {
        case GL_FLOAT: glUniform1f(u.location, vec.x); break;
        case GL_FLOAT_VEC2: glUniform2f(u.location, vec.x, vec.y); break;
        case GL_FLOAT_VEC3: glUniform3f(u.location, vec.x, vec.y, vec.z); break;
        case GL_FLOAT_VEC4: glUniform4fv(u.location, 1, glm::value_ptr(vec)); break;
        // Integers are stored as floats and truncated here: 2.7 becomes 2.
        case GL_INT: glUniform1i(u.location, int(vec.x)); break;
        case GL_FLOAT_MAT4: {
          const glm::mat4* m = v ? std::get_if<glm::mat4>(v) : nullptr;
          const glm::mat4 value = m ? *m : glm::mat4(1.0f);
          glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(value));
          break;
        }
        case GL_SAMPLER_2D: {
          const auto* t = v ? std::get_if<std::shared_ptr<Texture>>(v) : nullptr;
          const Texture& tex = t && *t ? **t : *m_white;
          // The unit is selected first, because TextureId may itself bind the texture while
          // uploading it, and that must happen on this unit.
          glActiveTexture(GLenum(GL_TEXTURE0 + u.unit));
          glBindTexture(GL_TEXTURE_2D, TextureId(tex));
          glUniform1i(u.location, u.unit);
          break;
        }
        default: break;
      }
    }
    glActiveTexture(GL_TEXTURE0);
  }

  // Draws one item, changing only what differs from the previous one. A failed shader or an empty
  // mesh skips the item before any draw state is touched.
  void DrawOne(const DrawItem& item, const DrawList& list) {
    const Material& material = *item.material;
    const Shader& shader = *material.GetShader();
    GlProgram& p = ProgramFor(shader);
    if (p.failed) return;
    GlMesh& mesh = MeshFor(*item.mesh);
    if (mesh.count == 0) return;
    if (&p != m_lastProgram) {
      glUseProgram(p.id);
      m_lastProgram = &p;
      // Uniforms belong to a program, so after a switch the material's values must be sent again
      // even if the material is the same.
      m_lastMaterial = nullptr;
    }
    SetCameraUniforms(p);
    // Compares addresses, not contents: consecutive draws with the same program, material and
    // block send the properties once.
    if (m_lastMaterial != &material || m_lastBlock != item.block) {
      SetProperties(p, shader, material, item.block);
      m_lastMaterial = &material;
      m_lastBlock = item.block;
    }
    // Must come before ApplyState, because paying the clear changes the depth mask and invalidates
    // the cached state. Draws that do not test depth leave the debt standing.
    if (m_owedDepthClear && m_onScreen && shader.State().depthTest) {
      PayDepthClear();
      ApplyPassScissor();
    }
    ApplyState(shader.State());
    glBindVertexArray(mesh.vao);
    if (item.instanceCount > 0) {
      // glVertexAttribPointer captures the buffer bound at this moment, so the instance buffer
      // must be bound before the pointers are set.
      glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
      // The batch's start is built into the attribute pointers: firstInstance = 10 begins at byte
      // 960, with 96 bytes per instance.
      const size_t base = size_t(item.firstInstance) * sizeof(InstanceData);
      for (GLuint k = 0; k < 4; ++k) {
        glEnableVertexAttribArray(kModel + k);
        glVertexAttribPointer(kModel + k, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + k * sizeof(glm::vec4)));
        // Divisor 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(kModel + k, 1);
      }
      glEnableVertexAttribArray(kInstanceColour);
      glVertexAttribPointer(kInstanceColour, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            reinterpret_cast<void*>(base + offsetof(InstanceData, colour)));
      glVertexAttribDivisor(kInstanceColour, 1);
      glEnableVertexAttribArray(kInstancePose);
      glVertexAttribPointer(kInstancePose, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            reinterpret_cast<void*>(base + offsetof(InstanceData, pose)));
      glVertexAttribDivisor(kInstancePose, 1);
      glDrawElementsInstanced(mesh.mode, mesh.count, GL_UNSIGNED_INT, nullptr, GLsizei(item.instanceCount));
      (void)list;
    } else {
      // The same VAO may have served an instanced draw, so the per-instance arrays are switched
      // off. Constant attributes then carry the matrix, one column per location.
      for (GLuint k = 0; k < 4; ++k) {
        glDisableVertexAttribArray(kModel + k);
        glVertexAttrib4fv(kModel + k, glm::value_ptr(item.transform[int(k)]));
      }
      glDisableVertexAttribArray(kInstanceColour);
      // White and a zero pose are the defaults of InstanceData, so a single draw looks like an
      // instance left unmodified.
      glVertexAttrib4f(kInstanceColour, 1.0f, 1.0f, 1.0f, 1.0f);
      glDisableVertexAttribArray(kInstancePose);
      glVertexAttrib4f(kInstancePose, 0.0f, 0.0f, 0.0f, 0.0f);
      glDrawElements(mesh.mode, mesh.count, GL_UNSIGNED_INT, nullptr);
    }
  }

  RenderContext& m_context;
  GLuint m_instanceVbo = 0;
  // 0 matches no list, as revisions start at 1, so the first pass with draws uploads.
  uint64_t m_instanceRevision = 0;
  const DrawList* m_instanceList = nullptr;
  std::shared_ptr<Texture> m_white;
  uint64_t m_generation = 0;
  uint64_t m_cameraStamp = 0;
  bool m_skipCamera = false;
  bool m_onScreen = false;  // the camera being drawn draws into the context's own framebuffer
  // Screen area whose depth clear is still outstanding; empty when nothing is owed. It carries
  // over from one camera to the next.
  std::optional<RectInt> m_owedDepthClear;
  std::optional<RectInt> m_passScissor;
  State m_state{};
  bool m_stateValid = false;
  // The last draw's program, material and block, kept only for comparing addresses. A null program
  // makes the next draw set everything again.
  const GlProgram* m_lastProgram = nullptr;
  const Material* m_lastMaterial = nullptr;
  const PropertyBlock* m_lastBlock = nullptr;
  glm::mat4 m_view{1.0f}, m_proj{1.0f}, m_viewProj{1.0f};
  glm::vec3 m_eye{0.0f};
};

}  // namespace

// A null context selects the NullRenderer, so callers get a renderer object in either case.
std::unique_ptr<Renderer> CreateRenderer(RenderContext* context) {
  if (!context) return std::make_unique<NullRenderer>();
  return std::make_unique<GlRenderer>(*context);
}

}  // namespace eng
