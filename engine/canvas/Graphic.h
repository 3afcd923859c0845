#pragma once
// Graphic: the base of everything a canvas draws or ray casts against, and the
// simple graphics: Image (sprite, simple/sliced/filled), RawImage (a texture with a
// UV rectangle), MeshGraphic (a custom mesh with per-vertex alpha and two UV sets)
// and NonDrawingGraphic (an invisible ray-cast target).
//
// A graphic builds its mesh in its own RectTransform's local space (pivot at the
// origin) through PopulateMesh; the canvas caches it until the graphic is marked
// dirty or its rectangle changes, then places it in the canvas's world space.
// The drawn colour is colour * the cross-fade colour (the selectables' tint and
// the alpha fades live there, so they never overwrite the designer's colour).

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/canvas/CanvasDraw.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {

class Canvas;
struct CanvasCamera;

// A region of a texture. Asset file: {"type": "Sprite", "texture": "ui/coin.png",
// "uv": [0, 0, 1, 1], "size": [128, 128], "border": [0, 0, 0, 0]}
// size: native size [Unit: canvas units]; border: left, bottom, right, top of the
// nine-slice frame [Unit: canvas units]; uv: u0, v0, u1, v1 with v up.
class Sprite : public Asset {
 public:
  std::string texture;
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
  glm::vec2 size{100.0f, 100.0f};
  glm::vec4 border{0.0f};
  CanvasTextureId TextureId() const { return texture.empty() ? kWhiteTexture : CanvasTextures::Id(texture); }
  template <class V> void Describe(V& v) {
    v("texture", texture);
    v("uv", uv);
    v("size", size);
    v("border", border);
  }
};

// Vertices and triangles in the graphic's local space.
struct MeshBuilder {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  void Clear() { vertices.clear(); indices.clear(); }
  uint32_t Add(const UiVertex& v) { vertices.push_back(v); return static_cast<uint32_t>(vertices.size() - 1); }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
  // Corners bottom-left, top-left, top-right, bottom-right.
  void Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& colour);
};

class Graphic : public Component {
 public:
  const glm::vec4& Colour() const { return m_colour; }
  void SetColour(const glm::vec4& c);
  bool RaycastTarget() const { return m_raycastTarget; }
  void SetRaycastTarget(bool on) { m_raycastTarget = on; }

  // The runtime multiplier (tints, fades). duration 0 applies at once; otherwise
  // the value moves linearly over `duration`, in unscaled time when
  // ignoreTimeScale. useAlpha false keeps the current alpha. [Unit: s]
  void CrossFadeColour(const glm::vec4& target, float duration, bool ignoreTimeScale, bool useAlpha = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  const glm::vec4& FadeColour() const { return m_fade; }

  RectTransform* GetRectTransform() const;
  Canvas* GetCanvas() const;
  // Forces a mesh rebuild before the next draw.
  void SetDirty() { ++m_version; }
  virtual uint64_t Version() const { return m_version; }

  // Builds the mesh in local space; the default fills the rectangle with colour.
  virtual void PopulateMesh(MeshBuilder& mb) const;
  virtual CanvasTextureId Texture() const { return kWhiteTexture; }
  // Whether a screen point hits this graphic (the canvas has already tested
  // masks and groups). The default: inside the rectangle.
  virtual bool Raycast(glm::vec2 screen, const CanvasCamera* camera) const;

  template <class V> void Describe(V& v) {
    v("colour", m_colour);
    v("raycastTarget", m_raycastTarget);
  }

  void OnDisable() override;

  // The canvas's per-graphic cache: the local mesh (rebuilt when the version or the
  // rectangle changes) and its vertices placed, tinted and bounded on screen (redone
  // when the mesh, the world matrix, the tint or the canvas's view changes). `token`
  // names one placed state and is never reused, so a canvas sees from the tokens of
  // its graphics whether anything it drew has changed.
  struct Cache {
    uint64_t version = ~0ull;
    Rect rect;
    MeshBuilder mesh;
    bool meshChanged = true;
    std::vector<UiVertex> placed;
    glm::mat4 matrix{0.0f};
    glm::vec4 tint{-1.0f};
    uint64_t view = 0;
    glm::vec2 lo{0.0f}, hi{0.0f};  // screen bounds of `placed`
    uint64_t token = 0;
  };
  Cache& DrawCache() { return m_cache; }

 private:
  Routine FadeRoutine();

  glm::vec4 m_colour{1.0f};
  bool m_raycastTarget = true;
  glm::vec4 m_fade{1.0f};
  glm::vec4 m_fadeFrom{1.0f}, m_fadeTo{1.0f};
  float m_fadeDuration = 0.0f, m_fadeElapsed = 0.0f;
  bool m_fadeUnscaled = true;
  RoutineHandle m_fadeRoutine;
  uint64_t m_version = 0;
  Cache m_cache;
};

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class UiImage : public Graphic {
 public:
  const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
  void SetSprite(std::shared_ptr<Sprite> s) { m_sprite = std::move(s); SetDirty(); }
  ImageType Type() const { return m_type; }
  void SetType(ImageType t) { m_type = t; SetDirty(); }
  FillMethod GetFillMethod() const { return m_fillMethod; }
  void SetFillMethod(FillMethod m) { m_fillMethod = m; SetDirty(); }
  // [Limit: 0..1] clamped.
  float FillAmount() const { return m_fillAmount; }
  void SetFillAmount(float f);
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom,
  // 1 right, 2 top, 3 left (where the filled arc starts).
  int FillOrigin() const { return m_fillOrigin; }
  void SetFillOrigin(int o) { m_fillOrigin = o; SetDirty(); }
  bool FillClockwise() const { return m_fillClockwise; }
  void SetFillClockwise(bool c) { m_fillClockwise = c; SetDirty(); }
  void SetNativeSize();

  void PopulateMesh(MeshBuilder& mb) const override;
  CanvasTextureId Texture() const override { return m_sprite ? m_sprite->TextureId() : kWhiteTexture; }

  template <class V> void Describe(V& v) {
    Graphic::Describe(v);
    v("sprite", m_sprite);
    v("imageType", m_type);
    v("fillMethod", m_fillMethod);
    v("fillAmount", m_fillAmount);
    v("fillOrigin", m_fillOrigin);
    v("fillClockwise", m_fillClockwise);
  }

 private:
  void Sliced(MeshBuilder& mb, const Rect& r, glm::vec4 uv, const glm::vec4& colour) const;
  void Filled(MeshBuilder& mb, const Rect& r, glm::vec4 uv, const glm::vec4& colour) const;

  std::shared_ptr<Sprite> m_sprite;
  ImageType m_type = ImageType::Simple;
  FillMethod m_fillMethod = FillMethod::Radial360;
  float m_fillAmount = 1.0f;
  int m_fillOrigin = 0;
  bool m_fillClockwise = true;
};

class RawImage : public Graphic {
 public:
  const std::string& TexturePath() const { return m_texture; }
  void SetTexturePath(std::string path) { m_texture = std::move(path); SetDirty(); }
  // x, y, width, height in UV space.
  const glm::vec4& UvRect() const { return m_uvRect; }
  void SetUvRect(const glm::vec4& r) { m_uvRect = r; SetDirty(); }

  void PopulateMesh(MeshBuilder& mb) const override;
  CanvasTextureId Texture() const override { return m_texture.empty() ? kWhiteTexture : CanvasTextures::Id(m_texture); }

  template <class V> void Describe(V& v) {
    Graphic::Describe(v);
    v("texture", m_texture);
    v("uvRect", m_uvRect);
  }

 private:
  std::string m_texture;
  glm::vec4 m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

// A graphic whose mesh is given in code (masks, gradients). Vertex colours
// multiply the graphic's colour, so their alpha is a per-vertex alpha.
class MeshGraphic : public Graphic {
 public:
  void SetMesh(std::vector<UiVertex> vertices, std::vector<uint32_t> indices);
  void SetTexturePath(std::string path) { m_texture = std::move(path); SetDirty(); }
  void PopulateMesh(MeshBuilder& mb) const override;
  CanvasTextureId Texture() const override { return m_texture.empty() ? kWhiteTexture : CanvasTextures::Id(m_texture); }

  template <class V> void Describe(V& v) {
    Graphic::Describe(v);
    v("texture", m_texture);
  }

 private:
  std::string m_texture;
  MeshBuilder m_mesh;
};

// Draws nothing; catches ray casts over its rectangle.
class NonDrawingGraphic : public Graphic {
 public:
  void PopulateMesh(MeshBuilder& mb) const override { mb.Clear(); }
};

}  // namespace eng

ENG_ENUM_NAMES(eng::ImageType, {{eng::ImageType::Simple, "Simple"}, {eng::ImageType::Sliced, "Sliced"}, {eng::ImageType::Filled, "Filled"}});
ENG_ENUM_NAMES(eng::FillMethod, {{eng::FillMethod::Horizontal, "Horizontal"}, {eng::FillMethod::Vertical, "Vertical"}, {eng::FillMethod::Radial360, "Radial360"}});
