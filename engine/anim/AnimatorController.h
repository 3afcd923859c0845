#pragma once
// AnimatorController: the state machine an Animator runs. An asset (ENG_ASSET).
//
// JSON:
//   {"type": "AnimatorController",
//    "parameters": [{"name": "Show", "type": "Trigger"},
//                   {"name": "MoveSpeed", "type": "Float", "defaultFloat": 0},
//                   {"name": "Carrying", "type": "Bool", "defaultBool": false},
//                   {"name": "AnimationType", "type": "Int", "defaultInt": 0}],
//    "defaultState": "Hidden",                 // optional: the first state
//    "states": [
//      {"name": "Hidden", "tag": "Off", "clip": "anim/ui/PageHide.json", "speed": 1,
//       "speedParameter": "",                  // optional Float parameter multiplying speed
//       "resting": true,                       // see below
//       "transitions": [{"to": "Shown", "conditions": [{"parameter": "Show", "mode": "If"}]}]},
//      {"name": "Shown", ...}],
//    "anyState": [{"to": "Hidden", "conditions": [...], "canTransitionToSelf": false}]}
//
// Transition: "to", "conditions" (all must hold), "hasExitTime" with "exitTime" (the
// source state's normalised time, 1 = its clip's end; a looping state passes it once
// per loop), "offset" (normalised start time in the target). A transition needs
// conditions, an exit time or both. Transitions are instant (no cross-fade).
// Condition modes: Trigger/Bool: If, IfNot; Float: Greater, Less; Int: Greater, Less,
// Equals, NotEqual ("threshold" is the number compared with). A trigger that lets a
// transition fire is consumed.
//
// Blend states (locomotion): instead of "clip", a state may hold
//   "blendParameter": "MoveSpeed", "blend": [{"clip": "...Idle.json", "threshold": 0},
//                                            {"clip": "...Walk.json", "threshold": 0.4}, ...]
// with thresholds in rising order. The two motions around the parameter's value play
// mixed by where it lies between their thresholds, on one shared normalised time (so a
// walk's steps and a run's stay in step while the speed changes), and the state's length
// is the mixed length. The motions should animate the same properties; events of blend
// motions are not raised.
//
// Resting states: a state marked "resting", or one with no transitions of its own,
// rests once its clip has played to the end (at once without a clip); the Animator
// then raises RestingStateReached once per entry into the state.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Assets.h"

namespace eng {

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
enum class AnimatorConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

}  // namespace eng

ENG_ENUM_NAMES(eng::AnimatorParameterType, {{eng::AnimatorParameterType::Float, "Float"},
                                            {eng::AnimatorParameterType::Int, "Int"},
                                            {eng::AnimatorParameterType::Bool, "Bool"},
                                            {eng::AnimatorParameterType::Trigger, "Trigger"}});
ENG_ENUM_NAMES(eng::AnimatorConditionMode, {{eng::AnimatorConditionMode::If, "If"},
                                            {eng::AnimatorConditionMode::IfNot, "IfNot"},
                                            {eng::AnimatorConditionMode::Greater, "Greater"},
                                            {eng::AnimatorConditionMode::Less, "Less"},
                                            {eng::AnimatorConditionMode::Equals, "Equals"},
                                            {eng::AnimatorConditionMode::NotEqual, "NotEqual"}});

namespace eng {

// Stable id of a parameter or state name (FNV-1a), for callers that cache ids.
int AnimatorHash(std::string_view name);

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
  int hash = 0;  // filled on load
  template <class V> void Describe(V& v) {
    v("name", name);
    v("type", type);
    v("defaultFloat", defaultFloat);
    v("defaultInt", defaultInt);
    v("defaultBool", defaultBool);
  }
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
  int parameterIndex = -1;  // filled on load
  template <class V> void Describe(V& v) {
    v("parameter", parameter);
    v("mode", mode);
    v("threshold", threshold);
  }
};

struct AnimatorTransition {
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // [Unit: normalised time of the source state] [Limit: >= 0]
  float offset = 0.0f;    // [Unit: normalised time of the target state] [Limit: >= 0]
  bool canTransitionToSelf = false;  // any-state transitions only
  int toIndex = -1;                  // filled on load
  template <class V> void Describe(V& v) {
    v("to", to);
    v("conditions", conditions);
    v("hasExitTime", hasExitTime);
    v("exitTime", exitTime);
    v("offset", offset);
    v("canTransitionToSelf", canTransitionToSelf);
  }
};

struct AnimatorBlendMotion {
  std::shared_ptr<AnimationClip> clip;
  float threshold = 0.0f;
  template <class V> void Describe(V& v) {
    v("clip", clip);
    v("threshold", threshold);
  }
};

struct AnimatorState {
  std::string name;
  std::string tag;
  std::shared_ptr<AnimationClip> clip;
  float speed = 1.0f;
  std::string speedParameter;
  bool resting = false;
  std::vector<AnimatorTransition> transitions;
  std::string blendParameter{};
  std::vector<AnimatorBlendMotion> blend{};  // empty: a plain state
  int hash = 0;                  // filled on load
  int speedParameterIndex = -1;  // filled on load
  int blendParameterIndex = -1;  // filled on load
  template <class V> void Describe(V& v) {
    v("name", name);
    v("tag", tag);
    v("clip", clip);
    v("speed", speed);
    v("speedParameter", speedParameter);
    v("resting", resting);
    v("transitions", transitions);
    v("blendParameter", blendParameter);
    v("blend", blend);
  }
  // Resting by mark or by having nowhere to go.
  bool Rests() const { return resting || transitions.empty(); }
};

class AnimatorController final : public Asset {
 public:
  const std::vector<AnimatorParameter>& Parameters() const { return m_parameters; }
  const std::vector<AnimatorState>& States() const { return m_states; }
  const std::vector<AnimatorTransition>& AnyStateTransitions() const { return m_anyState; }
  int DefaultStateIndex() const { return m_defaultIndex; }
  // -1 when absent.
  int FindParameter(std::string_view name) const { return FindParameter(AnimatorHash(name)); }
  int FindParameter(int hash) const;
  int FindState(std::string_view name) const { return FindState(AnimatorHash(name)); }
  int FindState(int hash) const;

  // Builds the controller from parts in code and checks it like a file (throws
  // AssetError naming `nameForErrors`).
  static std::shared_ptr<AnimatorController> Create(std::vector<AnimatorParameter> parameters,
                                                    std::vector<AnimatorState> states, std::string defaultState,
                                                    std::vector<AnimatorTransition> anyState = {},
                                                    const std::string& nameForErrors = "<code>");

  template <class V>
  void Describe(V& v) {
    v("parameters", m_parameters);
    v("defaultState", m_defaultState);
    v("states", m_states);
    v("anyState", m_anyState);
    if constexpr (requires { v.Context(); }) Resolve(v.Context(), v.Where());
  }

 private:
  void Resolve(LoadContext& ctx, const std::string& where);
  void ResolveTransition(LoadContext& ctx, const std::string& where, AnimatorTransition& t);

  std::vector<AnimatorParameter> m_parameters;
  std::string m_defaultState;
  std::vector<AnimatorState> m_states;
  std::vector<AnimatorTransition> m_anyState;
  int m_defaultIndex = 0;
};

}  // namespace eng
