/*
 * Scales a GUI skin to the screen size in whole steps, always starting from an untouched copy so
 * that rounding errors never pile up. OnGUI takes the copy, and Update works out the step and,
 * when it changes, runs a ScaleTransform over the styles, reading from the copy and writing to the
 * live skin. Background images are resampled once per step and shared through a texture map. A
 * failed transform, RestoreSkin and OnDisable put the copy's values back with a RestoreTransform,
 * which needs the copy to exist still.
 */
#include "devtools/skin/GUISkinSizeHelper.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/core/Log.h"

namespace Ventrix::Base::Helpers {

namespace {

int RoundHalfEven(float v) { return int(std::nearbyint(v)); }  // the default rounding mode is to-nearest-even

}  // namespace

cGuiSkin cGuiSkin::MakeDefault() {
  // The array's size must equal the number of names: a larger kBuiltInStyles would leave null
  // entries for the loop to read, a smaller one does not compile.
  static const char* kNames[kBuiltInStyles] = {
      "box", "button", "horizontalScrollbar", "horizontalScrollbarLeftButton", "horizontalScrollbarRightButton",
      "horizontalScrollbarThumb", "horizontalSlider", "horizontalSliderThumb", "label", "scrollView", "textArea",
      "textField", "toggle", "verticalScrollbar", "verticalScrollbarDownButton", "verticalScrollbarThumb",
      "verticalScrollbarUpButton", "verticalSlider", "verticalSliderThumb", "window"};
  cGuiSkin skin;
  for (const char* n : kNames) {
    cGuiStyle s;
    s.name = n;
    s.border = {3, 3, 3, 3};
    s.margin = {4, 4, 4, 4};
    s.padding = {6, 6, 3, 3};
    skin.styles.push_back(s);
  }
  return skin;
}

void GUISkinSizeHelper::AbstractTransform::TransformStyle(const cGuiStyle& source, cGuiStyle& style) {
  // The border goes first because the states at the end receive the already transformed border
  // along with the source's.
  TransformRectOffset(source.border, style.border);
  style.contentOffset = TransformOffset(source.contentOffset);
  style.fixedWidth = TransformFloat(source.fixedWidth);
  style.fixedHeight = TransformFloat(source.fixedHeight);
  style.fontSize = TransformFontSize(source.fontSize);
  TransformRectOffset(source.margin, style.margin);
  TransformRectOffset(source.overflow, style.overflow);
  TransformRectOffset(source.padding, style.padding);
  for (int i = 0; i < 8; ++i) TransformState(source.border, source.states[i], style.border, style.states[i]);
}

GUISkinSizeHelper::ScaleTransform::ScaleTransform(const cGuiSkin& sourceSkin, float scale, TextureMap& map)
    : _defaultFontSize(sourceSkin.fontSize), _scale(scale), _transformedTextures(map) {}

// Halves go to the even neighbour: at scale 1.5 a padding of 3 becomes 4.5 and then 4, while 5
// becomes 7.5 and then 8.
int GUISkinSizeHelper::ScaleTransform::ScaleInt(int i) const { return RoundHalfEven(_scale * float(i)); }

void GUISkinSizeHelper::ScaleTransform::TransformRectOffset(const cRectOffset& s, cRectOffset& ro) {
  ro = {ScaleInt(s.left), ScaleInt(s.right), ScaleInt(s.top), ScaleInt(s.bottom)};
}

int GUISkinSizeHelper::ScaleTransform::TransformFontSize(int sourceSize) {
  // Size 0 stands for the skin's default font size. Scaled as it is, it would stay 0 and the text
  // would not grow, so the default is scaled in its place.
  return ScaleInt(sourceSize == 0 ? _defaultFontSize : sourceSize);
}

void GUISkinSizeHelper::ScaleTransform::TransformState(const cRectOffset&, const cStyleState& source,
                                                       const cRectOffset&, cStyleState& state) {
  // A state without a background in the copy leaves the live state as it is.
  if (!source.background) return;
  auto it = _transformedTextures.find(source.background.get());
  // Keyed by the source image's address, so styles that share an image also share its scaled
  // version. The copy keeps the source images alive, so the addresses stay valid.
  if (it == _transformedTextures.end()) {
    // At least one pixel each way, since a small image at a small scale could round to 0.
    const int w = std::max(1, ScaleInt(source.background->width)), h = std::max(1, ScaleInt(source.background->height));
    it = _transformedTextures.emplace(source.background.get(), Resample(*source.background, w, h)).first;
  }
  state.background = it->second;
}

ImagePtr GUISkinSizeHelper::Resample(const cSkinImage& src, int w, int h) {
  auto out = std::make_shared<cSkinImage>();
  out->name = src.name;
  out->bilinear = src.bilinear;
  out->wrapU = src.wrapU;
  out->wrapV = src.wrapV;
  out->width = w;
  out->height = h;
  out->pixels.resize(size_t(w) * size_t(h));
  // A source without size or with too few pixels gives an image of the asked size with nothing
  // copied into it; the sampling below would read past the end of its pixels.
  if (src.width <= 0 || src.height <= 0 || src.pixels.size() < size_t(src.width) * size_t(src.height)) return out;
  // Coordinates outside the image take the nearest edge pixel, whatever the wrap modes say.
  auto at = [&](int x, int y) -> glm::vec4 {
    x = std::clamp(x, 0, src.width - 1);
    y = std::clamp(y, 0, src.height - 1);
    return glm::vec4(src.pixels[size_t(y) * size_t(src.width) + size_t(x)]);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Pixel centres map onto the source's pixel centres.
      const float sx = (float(x) + 0.5f) * float(src.width) / float(w) - 0.5f;
      // Widening 2 pixels to 4, target pixel 1 lands at 1.5 * 2 / 4 - 0.5 = 0.25, a mix of three
      // quarters of pixel 0 and one quarter of pixel 1. Pixel 0 lands at -0.25, where both
      // neighbours clamp to pixel 0.
      const float sy = (float(y) + 0.5f) * float(src.height) / float(h) - 0.5f;
      glm::vec4 c;
      if (!src.bilinear) {
        c = at(int(std::floor(sx + 0.5f)), int(std::floor(sy + 0.5f)));
      } else {
        const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
        const float fx = sx - float(x0), fy = sy - float(y0);
        c = (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) + (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
      }
      // The cast truncates, so adding 0.5 first rounds to the nearest value: 127.6 becomes 128.
      // The clamp keeps 255.5 from overflowing a byte.
      out->pixels[size_t(y) * size_t(w) + size_t(x)] = glm::u8vec4(glm::clamp(c + 0.5f, 0.0f, 255.0f));
    }
  return out;
}

int GUISkinSizeHelper::GraduatedScaleFor(int screenWidth, int screenHeight) {
  // The height counts only up to 16:9 of the width: 1080 x 2400 gives 1920, the same as 1080 x
  // 1920, while 1920 x 1080 gives 1080. Screens at or below ReferenceDim are never scaled down.
  const float d = std::min(float(screenHeight), float(screenWidth) * 16.0f / 9.0f);
  if (d <= ReferenceDim) return ScaleGraduations;
  return RoundHalfEven(float(ScaleGraduations) * d / ReferenceDim);
}

void GUISkinSizeHelper::OnGUI() {
  // The copy is taken only once; taken again after scaling, it would hold scaled values and the
  // next step would scale them twice.
  if (_backup || !_skin) return;
  // A deep copy: styles are values, so later writes to the live skin cannot reach it.
  _backup = std::make_unique<cGuiSkin>(*_skin);
}

void GUISkinSizeHelper::Update(int screenWidth, int screenHeight) {
  if (!_backup) return;
  if (_screenSizeInPixels == glm::ivec2(screenWidth, screenHeight)) return;
  _screenSizeInPixels = {screenWidth, screenHeight};
  const int g = GraduatedScaleFor(screenWidth, screenHeight);
  // Many screen sizes round to the same step, and those cost no new transform.
  if (g == _graduatedScale) return;
  _graduatedScale = g;
  // The map's key holds no scale, so each step needs an empty map; reusing the old one would
  // return images of the previous size.
  TextureMap fresh;
  ScaleTransform t(*_backup, float(g) / float(ScaleGraduations), fresh);
  try {
    if (m_bFailNextTransform) {
      m_bFailNextTransform = false;
      throw std::runtime_error("skin transform failed");
    }
    ApplyTransform(t);
    // The previous step's images go now that no style holds them.
    _transformedTextures = std::move(fresh);
  } catch (const std::exception& e) {
    // The exception may come halfway through the styles, so all of them are written back, not just
    // the one that failed. The step stays recorded, so the same step is not tried again on the
    // next call.
    RestoreTransform restore;
    ApplyTransform(restore);
    _transformedTextures.clear();
    eng::Log::Error(std::string("GUI skin scaling failed: ") + e.what());
  }
}

void GUISkinSizeHelper::ApplyTransform(AbstractTransform& t) {
  if (!_backup || !_skin) return;
  t.TryFirst();
  // The destructor calls DoLast even when a style's transform throws, but not when TryFirst itself
  // does.
  struct Last {
    AbstractTransform& t;
    ~Last() { t.DoLast(); }
  } last{t};
  // Styles are paired by index, and the smaller count guards against a live skin that gained or
  // lost styles since the copy was made.
  const size_t n = std::min(_backup->styles.size(), _skin->styles.size());
  for (size_t i = 0; i < n; ++i) t.TransformStyle(_backup->styles[i], _skin->styles[i]);
}

void GUISkinSizeHelper::RestoreSkin() {
  // A step of -1 means no scaling has been applied, so there is nothing to write back. The restore
  // must come before the copy is released, as ApplyTransform does nothing without it.
  if (_graduatedScale != -1) {
    RestoreTransform restore;
    ApplyTransform(restore);
    _graduatedScale = -1;
  }
  // The scaled images are no one's once the skin holds the copy's again.
  _transformedTextures.clear();
  _backup.reset();
}

void GUISkinSizeHelper::OnDisable() {
  RestoreSkin();
  // Forgetting the size lets the next Update scale again on an unchanged screen; otherwise it
  // would return early.
  _screenSizeInPixels = {0, 0};
  _graduatedScale = -1;
}

}  // namespace Ventrix::Base::Helpers
