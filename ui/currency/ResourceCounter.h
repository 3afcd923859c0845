#pragma once
// cResourceCounter: a resource's value on a page that counts to each new value
// over m_Duration seconds of real time instead of jumping, and always lands on it.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "ui/pages/IAwake.h"
#include "ui/pages/IPageTransition.h"

namespace eng {
class Button;
class Label;
}  // namespace eng
class cResource;

class cResourceCounter : public eng::Component, public IAwake, public IPageTransition {
 public:
  // ---- editor-set
  eng::Ref<eng::Label> m_Title;
  eng::Ref<eng::Label> m_Value;
  eng::Ref<eng::GameObject> m_IconTarget;
  std::shared_ptr<cResource> m_Resource;
  int m_AddValue = 0;
  float m_Duration = 0.5f;  // [Unit: s, real time] [Limit: >= 0]

  // ---- run time
  eng::Ref<eng::Button> m_Button;
  long long m_CurrentValue = 0;
  long long m_TargetValue = 0;
  long long m_StartValue = 0;
  float m_Counter = 0.0f;

  eng::GameObject* IconTarget() const { return m_IconTarget.Get(); }

  // Shows the counted value (the argument is not what is shown: the count is).
  void SetValue(int value);
  void Refresh();
  // Starts a count from the value shown to the resource's value.
  void OnResourceChanged(float value, float change);
  void ButtonPressed() {}

  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTransitionInStarted() override;
  void OnTransitionInEnded() override;

  template <class V> void Describe(V& v) {
    v("m_Title", m_Title);
    v("m_Value", m_Value);
    v("m_IconTarget", m_IconTarget);
    v("m_Resource", m_Resource);
    v("m_AddValue", m_AddValue);
    v("m_Duration", m_Duration);
  }

 private:
  long long ResourceValue() const;
  eng::EventToken m_Token = 0;
};
