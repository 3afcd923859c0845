#pragma once
// Animator: runs an AnimatorController on its object: parameters, the current state,
// transitions, the current state's clip applied to the object tree, and the
// resting-state hook that tells its owner a transition has come to rest.
//
//   auto* a = go->AddComponent<eng::Animator>();
//   a->SetController(eng::Assets::Load<eng::AnimatorController>("anim/ui/PageController.json"));
//   a->SetUpdateMode(eng::AnimatorUpdateMode::UnscaledTime);   // runs at time scale 0
//   a->RestingStateReached.Subscribe([](const eng::AnimatorStateInfo& s) { ... s.tag ... });
//   a->SetTrigger("Show");
//
// Advances once per frame in LateUpdate (after every script's Update, so parameters
// set there count this frame): time moves by the frame's scaled or unscaled delta x
// state speed, clip events in the step fire, then at most one transition is taken
// (any-state transitions first, then the state's own, in file order), then the
// state's clip is written to the properties, then the resting hook is checked.
// Update(dt) does the same step on demand; Update(0) after Play or Rebind writes the
// first frame at once. Disabling the component pauses it and keeps its state.
// Parameters named but not in the controller are warned about once per name.
//
// JSON fields: "controller" (asset path), "updateMode" ("Normal" or "UnscaledTime"),
// "speed".

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace eng {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

}  // namespace eng

ENG_ENUM_NAMES(eng::AnimatorUpdateMode, {{eng::AnimatorUpdateMode::Normal, "Normal"},
                                         {eng::AnimatorUpdateMode::UnscaledTime, "UnscaledTime"}});

namespace eng {

struct AnimatorStateInfo {
  std::string name;
  std::string tag;
  int nameHash = 0;
  float normalizedTime = 0.0f;  // grows past 1 (loops count in the whole part)
  float length = 0.0f;          // [Unit: s] the clip's length, 0 without a clip
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
  bool IsTag(std::string_view t) const { return tag == t; }
};

class Animator : public Component {
 public:
  // ---- set-up
  void SetController(std::shared_ptr<AnimatorController> controller);
  const std::shared_ptr<AnimatorController>& Controller() const { return m_controller; }
  AnimatorUpdateMode UpdateMode() const { return m_updateMode; }
  void SetUpdateMode(AnimatorUpdateMode mode) { m_updateMode = mode; }
  float Speed() const { return m_speed; }
  void SetSpeed(float speed) { m_speed = speed; }  // multiplies every state's speed
  static int StringToHash(std::string_view name) { return AnimatorHash(name); }

  // ---- parameters (by name or by StringToHash id)
  bool HasParameter(std::string_view name) const { return HasParameter(AnimatorHash(name)); }
  bool HasParameter(int id) const;
  void SetTrigger(std::string_view name) { SetTrigger(AnimatorHash(name), name); }
  void SetTrigger(int id) { SetTrigger(id, {}); }
  void ResetTrigger(std::string_view name) { ResetTrigger(AnimatorHash(name), name); }
  void ResetTrigger(int id) { ResetTrigger(id, {}); }
  void SetBool(std::string_view name, bool v) { SetBool(AnimatorHash(name), v, name); }
  void SetBool(int id, bool v) { SetBool(id, v, {}); }
  void SetFloat(std::string_view name, float v) { SetFloat(AnimatorHash(name), v, name); }
  void SetFloat(int id, float v) { SetFloat(id, v, {}); }
  void SetInteger(std::string_view name, int v) { SetInteger(AnimatorHash(name), v, name); }
  void SetInteger(int id, int v) { SetInteger(id, v, {}); }
  // Unknown names read as false / 0. GetBool also reads a trigger (set, not yet consumed).
  bool GetBool(std::string_view name) const { return GetBool(AnimatorHash(name)); }
  bool GetBool(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(AnimatorHash(name)); }
  float GetFloat(int id) const;
  int GetInteger(std::string_view name) const { return GetInteger(AnimatorHash(name)); }
  int GetInteger(int id) const;

  // ---- states
  // Jumps to the state at once (no transition, no trigger consumed); false with a
  // warning when the controller has no such state.
  bool Play(std::string_view stateName, float normalizedTime = 0.0f);
  bool HasState(std::string_view stateName) const;
  const std::string& CurrentStateName() const;
  const std::string& CurrentStateTag() const;
  float NormalizedTime() const;
  AnimatorStateInfo CurrentStateInfo() const;
  // Re-finds every clip's target objects and returns to the default state at time 0
  // (parameters keep their values).
  void Rebind();
  // Advances by deltaTime seconds now, whatever the update mode and enabled flag.
  void Update(float deltaTime);
  using Component::Update;

  // ---- events (raised after the step's state is final; handlers may do anything)
  // Raised after each step has written its values to the properties (before the
  // step's other events), so a component can reconcile what the animation wrote.
  Event<> ValuesApplied;
  Event<const AnimatorStateInfo&> RestingStateReached;
  Event<const AnimatorStateInfo&> StateEntered;
  Event<const ClipEvent&> ClipEventRaised;

  template <class V>
  void Describe(V& v) {
    v("controller", m_controller);
    v("updateMode", m_updateMode);
    v("speed", m_speed);
  }

  void Awake() override;
  void LateUpdate() override;
  void OnFieldsLoaded() override;

 private:
  struct Value {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  void SetTrigger(int id, std::string_view name);
  void ResetTrigger(int id, std::string_view name);
  void SetBool(int id, bool v, std::string_view name);
  void SetFloat(int id, float v, std::string_view name);
  void SetInteger(int id, int v, std::string_view name);
  // Index of the parameter of that type, or -1 after a warning.
  int Param(int id, AnimatorParameterType type, std::string_view name, bool forWrite);
  void ResetParameters();
  void Enter(int stateIndex, float normalizedTime);
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ExitTimeReached(const AnimatorTransition& t, double prevNorm, double norm, bool loop) const;
  const AnimatorTransition* PickTransition(double prevNorm, double norm) const;
  double StateLength() const;
  // The two motions of a blend state around its parameter, and the second one's weight.
  void BlendPick(const AnimatorState& s, int& a, int& b, float& w) const;
  static bool StateLoops(const AnimatorState& s);
  // Writes the state's clip (or its blend) at the current time.
  void ApplyState(const AnimatorState& s);
  const BoundClip* Bound(const AnimationClip& clip);
  std::string LogName() const;

  std::shared_ptr<AnimatorController> m_controller;
  AnimatorUpdateMode m_updateMode = AnimatorUpdateMode::Normal;
  float m_speed = 1.0f;

  std::vector<Value> m_values;
  int m_state = -1;
  double m_time = 0.0;          // [Unit: s] of the state's clip since entry
  double m_blendLength = 0.0;   // [Unit: s] a blend state's length at the last step
  bool m_fresh = true;          // no step since entry: events at time 0 still due
  bool m_restingRaised = false;
  std::map<const AnimationClip*, BoundClip> m_bound;
  std::vector<int> m_warned;
};

}  // namespace eng
