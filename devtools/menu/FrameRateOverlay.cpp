/*
 * Shows a smoothed frame rate on a strip built in code. Awake builds the strip once; after that
 * Update hands each frame's unscaled time to Advance, which feeds the average and rewrites the
 * label when its timer runs out.
 */
#include "devtools/menu/FrameRateOverlay.h"

#include <fmt/format.h>

#include "devtools/pages/DebugPageKit.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Layout.h"
#include "engine/core/Time.h"
#include "ui/buttons/Button.h"
#include "ui/controls/Shapes.h"

ENG_COMPONENT(cFrameRateOverlay);

void cFrameRateOverlay::Awake() {
  // The label doubles as the sign that the strip exists, so a second call adds no second strip.
  if (m_Rate.Get()) return;
  using namespace devtools::kit;
  eng::RectTransform* strip = Rect(GetTransform(), "Strip", {0.5f, 0}, {0.5f, 0}, {0, 150}, {1020, 120});
  auto* back = strip->GetGameObject().AddComponent<cRoundedRect>();
  back->SetColour(kPanelColour);
  back->m_fRadius = 30.0f;
  back->SetRaycastTarget(true);  // a touch on the strip does not reach the game
  m_Rate = Text(*Rect(*strip, "Rate", {0, 0}, {0, 1}, {30, 0}, {260, 0}, {0, 0.5f}), "", 46,
                int(eng::TextAnchor::MiddleLeft));
  m_Rate->SetBold(true);
  m_Rate->SetColour({1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f});
  MakeButton(*strip, "GraphButton", "Graph", {-60, 0}, {200, 90}, eButton::SHOW_DEBUG_VISUALISERS);
  MakeButton(*strip, "AdvertsButton", "Adverts", {170, 0}, {220, 90}, eButton::DEBUG_AD_LOCATIONS_ENTER);
  MakeButton(*strip, "CloseButton", "Close", {395, 0}, {190, 90}, eButton::SHOW_DEBUG_INFO);
}

void cFrameRateOverlay::Update() { Advance(eng::Time::UnscaledDeltaTime()); }

// With an average of 1/60 s, a single 0.1 s frame moves it to 0.025 s, so the label would read 40
// fps, not 10.
void cFrameRateOverlay::Advance(float dt) {
  // The first frame sets the average; later ones move it a tenth of the way.
  m_fDeltaTime = m_fDeltaTime > 0.0f ? m_fDeltaTime + (dt - m_fDeltaTime) * 0.1f : dt;
  m_fTimer -= dt;
  // The timer starts at zero, so the first call already writes the label.
  if (m_fTimer > 0.0f) return;
  m_fTimer = kRefresh;
  if (eng::Label* rate = m_Rate.Get()) rate->SetText(fmt::format("{:.0f} fps", FramesPerSecond()));
}
