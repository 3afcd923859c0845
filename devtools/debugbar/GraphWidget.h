#pragma once
// cGraphWidget: a line graph of the latest samples (a ring, or fill-once), drawn
// with Dear ImGui's draw list; cFPSWidget feeds it frame rates.
//
// The sample logic has no GUI in it, so it runs (and is tested) without a window.

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

struct ImDrawList;

struct cRect {
  float x = 0, y = 0, width = 0, height = 0;
};

class cGraphWidget {
 public:
  enum class eGraphMode : int { Looping = 0, Fixed = 1 };

  struct cGraphInitialiser {
    eGraphMode m_eGraphMode = eGraphMode::Looping;
    float fDrawArea = 1.0f;
    float m_fMinY = 0.0f, m_fMaxY = 60.0f;
    float m_fMinX = 0.0f, m_fMaxX = 100.0f;
    float m_fLeftPadding = 25.0f, m_fRightPadding = 10.0f;     // [Unit: px]
    float m_fTopPadding = 10.0f, m_fBottomPadding = 10.0f;     // [Unit: px]
    float m_fAxisLabelHeight = 18.0f;                          // [Unit: px]
    float m_fWidthPercentage = 1.0f, m_fHeightPercentage = 0.75f;
    glm::vec4 m_LineColour{1, 0, 0, 1};
    glm::vec4 m_LowColour{1, 0, 0, 1};
    glm::vec4 m_HighColour{0, 1, 0, 1};
  };

  static constexpr int kNumPositions = 120;

  explicit cGraphWidget(const cGraphInitialiser& init);
  virtual ~cGraphWidget() = default;

  virtual void Update(const cRect& parentRect);
  // Draws at `origin` (the graph's top-left, screen pixels). Null list: nothing.
  virtual void DrawGraph(ImDrawList* list, glm::vec2 origin);
  virtual glm::vec2 AddNewValue(glm::vec2 value);
  virtual void PreGL(ImDrawList*, glm::vec2) {}
  virtual void MidGL(ImDrawList*, glm::vec2) {}
  void ClearGraph();
  float GetTotalYHeight() const { return m_fTotalYHeight; }

  // Vertical position of a value inside the area; the colour a value is drawn in.
  float ValueToY(float y) const;
  glm::vec4 ColourFor(float y) const;

  bool m_bColourLines = true;
  int m_iNumPostions = kNumPositions;
  std::array<glm::vec2, kNumPositions> m_vPositions{};
  float m_fTotalYHeight = 0.0f;
  cRect m_vDrawRect;
  int m_iInsertIndex = 0;
  int m_iDrawIndex = 0;
  cGraphInitialiser m_initialser;
};

class cFPSWidget : public cGraphWidget {
 public:
  enum class eFPSMode : int { Old = 0, New = 1 };

  cFPSWidget(const cGraphInitialiser& init, float interval = 0.2f, eFPSMode mode = eFPSMode::New);

  using cGraphWidget::Update;
  // Frame times in seconds: the real (unscaled) one and the game's (scaled) one.
  void Update(const cRect& parentRect, float unscaledDt, float scaledDt);
  glm::vec2 AddNewValue(glm::vec2 value) override;
  void PreGL(ImDrawList* list, glm::vec2 origin) override;
  void MidGL(ImDrawList* list, glm::vec2 origin) override;
  void ResetLowest() { m_fLowest = m_initialser.m_fMaxY; }
  // Mean of the non-zero samples; 0 while there are none.
  float ComputeAverage() const;

  float updateInterval = 0.2f;  // [Unit: s]
  bool m_bDrawAverage = false;
  float m_fDeltaTime = 0.0f;    // [Unit: s] smoothed
  float accum = 0.0f;
  int frames = 0;
  float timeleft = 0.0f;        // [Unit: s]
  float m_fAverage = 0.0f;
  float m_fLowest = 0.0f;
  eFPSMode m_eMode = eFPSMode::New;
};
