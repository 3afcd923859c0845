/*
 * Passes cash totals to the registered bars and animates them. The screen installs a callback in
 * the run services that leads to its Refresh and on to each live bar. A bar sets its text at once
 * and restarts its pop and spin, which its Update then lets die down.
 */
#include "ui/currency/CurrencyBarScreen.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "foundation/Main.h"
#include "gameplay/run/RunServices.h"
#include "ui/currency/CashBalance.h"

void cCurrencyBarScreen::OnAwake() {
  Main::CurrencyBar = this;
  // The callback holds a Ref instead of a bare pointer, so a call after the screen is gone does
  // nothing.
  eng::Ref<cCurrencyBarScreen> self(this);
  cRunServices::Get().ui.refreshCurrencyBars = [self](int total) {
    if (cCurrencyBarScreen* bars = self.Get()) bars->Refresh(total);
  };
}

void cCurrencyBarScreen::OnDestroy() {
  // If another screen has taken over Main::CurrencyBar, the callback is left alone, since it
  // belongs to that screen.
  if (Main::CurrencyBar == this || !Main::CurrencyBar) cRunServices::Get().ui.refreshCurrencyBars = nullptr;
  if (Main::CurrencyBar == this) Main::CurrencyBar = nullptr;
}

void cCurrencyBarScreen::RegisterBar(cCurrencyBar* bar) {
  if (!bar) return;
  for (const auto& ref : m_CurrencyBars)
    if (ref.Get() == bar) return;
  m_CurrencyBars.emplace_back(bar);
}

void cCurrencyBarScreen::Refresh(long long currency) {
  for (const auto& ref : m_CurrencyBars)
    if (cCurrencyBar* bar = ref.Get()) bar->Refresh(currency);
}

void cCurrencyBar::Awake() {
  if (eng::Label* label = m_CurrencyText.Get())
    m_CurrencyTextTransform = dynamic_cast<eng::RectTransform*>(&label->GetTransform());
}

void cCurrencyBar::OnEnable() {
  // A bar enabled before the screen exists tries again at its next enable; it still shows the
  // balance, which does not come from the screen.
  if (!m_Registered)
    if (cCurrencyBarScreen* screen = Main::CurrencyBar.Get()) {
      screen->RegisterBar(this);
      m_Registered = true;
    }
  Refresh(CurrentCash());
}

void cCurrencyBar::Refresh(long long currency) {
  if (eng::Label* label = m_CurrencyText.Get()) label->SetText(std::to_string(currency));
  // Set and not added, so quick changes restart the pop and do not stack it.
  m_TextScale.x = kPopScale;
  m_TextScale.y = kPopScale;
  ApplyScale();
  m_fMeshSpinSpeed = kSpinSpeed;
}

void cCurrencyBar::ApplyScale() {
  if (eng::RectTransform* rt = m_CurrencyTextTransform.Get()) rt->SetLocalScale(m_TextScale);
}

void cCurrencyBar::Update() {
  const float dt = eng::Time::DeltaTime();
  // Testing x covers y, as both get the same values. The scale moves by dt: with 0.1 s frames it
  // goes 1.25, 1.15, 1.05, then exactly 1, and that last snap is what lets this test stop the
  // work.
  if (m_TextScale.x != 1.0f) {
    auto toward = [dt](float v) {
      const float d = 1.0f - v;
      return std::fabs(d) <= dt ? 1.0f : v + (d > 0.0f ? dt : -dt);
    };
    m_TextScale.x = toward(m_TextScale.x);
    m_TextScale.y = toward(m_TextScale.y);
    ApplyScale();
  }
  // Closes the share dt of the gap: at 1800 with dt 0.1 the speed drops by 162 to 1638. The clamp
  // keeps a frame longer than a second from overshooting the rest speed.
  if (m_fMeshSpinSpeed != kRestSpeed)
    m_fMeshSpinSpeed += (kRestSpeed - m_fMeshSpinSpeed) * std::clamp(dt, 0.0f, 1.0f);
  if (eng::GameObject* mesh = m_CurrencyMesh.Get()) {
    eng::Transform& t = mesh->GetTransform();
    if (dynamic_cast<eng::RectTransform*>(&t)) {
      // A flat coin picture turned about its upright would vanish edge-on; it
      // narrows as a turning coin does, down to its rim.
      m_fMeshAngle = std::fmod(m_fMeshAngle + m_fMeshSpinSpeed * dt, 360.0f);
      // At 60 degrees the width is 0.5; at 90 the cosine is 0 and the rim width holds. The
      // absolute value keeps the back half from mirroring the picture.
      const float width = std::max(kRimWidth, std::fabs(std::cos(glm::radians(m_fMeshAngle))));
      const glm::vec3 scale = t.LocalScale();
      if (scale.x != width) t.SetLocalScale({width, scale.y, scale.z});
    } else {
      // The spin is multiplied from the left, so it turns about the outer upright axis and a
      // tilted coin keeps its tilt.
      const glm::quat spin = glm::angleAxis(glm::radians(m_fMeshSpinSpeed * dt), glm::vec3(0, 1, 0));
      t.SetRotation(spin * t.Rotation());
    }
  }
}

ENG_COMPONENT(cCurrencyBarScreen);
ENG_COMPONENT(cCurrencyBar);
