#pragma once
// GUISkinSizeHelper: keeps the developer GUI readable on any screen by scaling the
// GUI skin in half steps (fonts, offsets, fixed sizes and background images) from
// an untouched copy; restoring writes the copy's values back.
//
// The skin is a plain description (cGuiSkin); the bar maps its scale onto Dear ImGui.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Ventrix::Base::Helpers {

struct cRectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// An RGBA8 image; pixels row by row.
struct cSkinImage {
  std::string name;
  int width = 0, height = 0;
  bool bilinear = true;
  bool wrapU = false, wrapV = false;
  std::vector<glm::u8vec4> pixels;
};
using ImagePtr = std::shared_ptr<cSkinImage>;

struct cStyleState {
  ImagePtr background;
  glm::vec4 textColor{1.0f};
};

struct cGuiStyle {
  std::string name;
  cRectOffset border, margin, overflow, padding;
  glm::vec2 contentOffset{0.0f};
  float fixedWidth = 0.0f, fixedHeight = 0.0f;
  int fontSize = 0;  // 0: the font's own size
  // active, focused, hover, normal, onActive, onFocused, onHover, onNormal
  cStyleState states[8];
};

struct cGuiSkin {
  static constexpr int kBuiltInStyles = 20;
  int fontSize = 13;                 // the skin font's own size
  std::vector<cGuiStyle> styles;     // the twenty built-in styles, then the custom ones
  static cGuiSkin MakeDefault();
};

// Images of one step, by the source image they were scaled from.
using TextureMap = std::map<const cSkinImage*, ImagePtr>;

class GUISkinSizeHelper {
 public:
  static constexpr int ScaleGraduations = 2;
  static constexpr float ReferenceDim = 568.0f;

  class AbstractTransform {
   public:
    virtual ~AbstractTransform() = default;
    virtual void TryFirst() {}
    virtual void DoLast() {}
    virtual void TransformState(const cRectOffset& sourceBorder, const cStyleState& source, const cRectOffset& border,
                                cStyleState& state) = 0;
    virtual void TransformRectOffset(const cRectOffset& source, cRectOffset& ro) = 0;
    virtual float TransformFloat(float f) = 0;
    virtual glm::vec2 TransformOffset(glm::vec2 o) = 0;
    virtual int TransformFontSize(int sourceSize) = 0;
    void TransformStyle(const cGuiStyle& source, cGuiStyle& style);
  };

  class ScaleTransform : public AbstractTransform {
   public:
    ScaleTransform(const cGuiSkin& sourceSkin, float scale, TextureMap& map);
    int ScaleInt(int i) const;
    float ScaleFloat(float f) const { return _scale * f; }
    void TransformState(const cRectOffset&, const cStyleState& source, const cRectOffset&, cStyleState& state) override;
    void TransformRectOffset(const cRectOffset& source, cRectOffset& ro) override;
    float TransformFloat(float f) override { return ScaleFloat(f); }
    glm::vec2 TransformOffset(glm::vec2 o) override { return o * _scale; }
    int TransformFontSize(int sourceSize) override;

   private:
    int _defaultFontSize;
    float _scale;
    TextureMap& _transformedTextures;
  };

  class RestoreTransform : public AbstractTransform {
   public:
    void TransformState(const cRectOffset&, const cStyleState& source, const cRectOffset&, cStyleState& state) override {
      state.background = source.background;
    }
    void TransformRectOffset(const cRectOffset& source, cRectOffset& ro) override { ro = source; }
    float TransformFloat(float f) override { return f; }
    glm::vec2 TransformOffset(glm::vec2 o) override { return o; }
    int TransformFontSize(int sourceSize) override { return sourceSize; }
  };

  // The step for a screen size: 2 up to the reference, then 2 d / 568 rounded half to even.
  static int GraduatedScaleFor(int screenWidth, int screenHeight);
  // Resamples an image to w x h (bilinear, or nearest for a point-filtered source).
  static ImagePtr Resample(const cSkinImage& source, int w, int h);

  // The live skin this scaler rewrites (the caller keeps it alive).
  explicit GUISkinSizeHelper(cGuiSkin* skin) : _skin(skin) {}
  ~GUISkinSizeHelper() { RestoreSkin(); }

  // The GUI pass: copies the skin the first time.
  void OnGUI();
  // Per frame: rescales when the screen size gives a new step.
  void Update(int screenWidth, int screenHeight);
  void ApplyTransform(AbstractTransform& t);
  void RestoreSkin();
  // What a disable does: restore, and forget the copy and the screen size.
  void OnDisable();

  int GraduatedScale() const { return _graduatedScale; }
  float Scale() const { return _graduatedScale < 0 ? 1.0f : float(_graduatedScale) / float(ScaleGraduations); }
  size_t TransformedTextureCount() const { return _transformedTextures.size(); }
  // Test seam: a transform that throws on its first style.
  bool m_bFailNextTransform = false;

 private:
  cGuiSkin* _skin;
  std::unique_ptr<cGuiSkin> _backup;
  glm::ivec2 _screenSizeInPixels{0, 0};
  int _graduatedScale = -1;
  TextureMap _transformedTextures;
};

}  // namespace Ventrix::Base::Helpers
