/*
 * Steps a state machine over animation clips and writes the sampled values to the object tree.
 * Update advances the state's time, gathers the clip events it passed, takes at most one
 * transition, applies the state it ends in and raises events last, when handlers may change the
 * animator again. Entering a state goes through Enter, which resets the per-state time and flags.
 * m_values runs parallel to the controller's parameter list, and m_bound caches one binding per
 * clip address, so SetController rebuilds the first and empties the second.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

ENG_COMPONENT(Animator);

namespace {
// Lets the name and tag getters return a reference when no state is active.
const std::string kEmpty;
}

// ---------------------------------------------------------------- set-up

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  m_controller = std::move(controller);
  // The keys are raw clip addresses that may die with the old controller; a stale entry could
  // otherwise be matched by a new clip at the same address.
  m_bound.clear();
  // Has to come before Enter, which asks for the state's length, and a blend state's length reads
  // m_values.
  ResetParameters();
  if (m_controller) Enter(m_controller->DefaultStateIndex(), 0.0f);
  else m_state = -1;
}

// Loading writes m_controller directly, so the rest of the set-up runs here. The by-value argument
// makes passing the member to its own setter harmless.
void Animator::OnFieldsLoaded() { SetController(m_controller); }

void Animator::Awake() {
  if (m_controller && m_state < 0) SetController(m_controller);
}

// One value per parameter in the controller's order, so an index from FindParameter fits both
// lists. Triggers start unset whatever their default says.
void Animator::ResetParameters() {
  m_values.clear();
  if (!m_controller) return;
  for (const AnimatorParameter& p : m_controller->Parameters()) {
    Value v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.type == AnimatorParameterType::Trigger ? false : p.defaultBool;
    m_values.push_back(v);
  }
}

void Animator::Rebind() {
  // Each clip is bound again by Bound when it is next applied; nothing is written to the tree
  // until then.
  m_bound.clear();
  if (m_controller) Enter(m_controller->DefaultStateIndex(), 0.0f);
}

std::string Animator::LogName() const { return "Animator on " + GetGameObject().Name(); }

// ---------------------------------------------------------------- parameters

bool Animator::HasParameter(int id) const { return m_controller && m_controller->FindParameter(id) >= 0; }

// Turns an id into an index only if the type matches too. The warning is given once per id for
// this animator's lifetime, since m_warned is not cleared with a new controller.
int Animator::Param(int id, AnimatorParameterType type, std::string_view name, bool forWrite) {
  const int index = m_controller ? m_controller->FindParameter(id) : -1;
  const bool typeOk = index >= 0 && m_controller->Parameters()[index].type == type;
  if (typeOk) return index;
  if (forWrite && std::find(m_warned.begin(), m_warned.end(), id) == m_warned.end()) {
    m_warned.push_back(id);
    const std::string what = name.empty() ? fmt::format("with id {}", id) : fmt::format("\"{}\"", name);
    if (index < 0)
      Log::Warning(fmt::format("{}: parameter {} does not exist", LogName(), what));
    else
      Log::Warning(fmt::format("{}: parameter {} is not a {}", LogName(), what,
                               type == AnimatorParameterType::Float ? "Float" : type == AnimatorParameterType::Int ? "Int"
                               : type == AnimatorParameterType::Bool ? "Bool" : "Trigger"));
  }
  return -1;
}

void Animator::SetTrigger(int id, std::string_view name) {
  // The flag stays set over any number of steps until a transition that tests it is taken or
  // ResetTrigger clears it.
  if (int i = Param(id, AnimatorParameterType::Trigger, name, true); i >= 0) m_values[i].b = true;
}
void Animator::ResetTrigger(int id, std::string_view name) {
  if (int i = Param(id, AnimatorParameterType::Trigger, name, true); i >= 0) m_values[i].b = false;
}
void Animator::SetBool(int id, bool v, std::string_view name) {
  if (int i = Param(id, AnimatorParameterType::Bool, name, true); i >= 0) m_values[i].b = v;
}
void Animator::SetFloat(int id, float v, std::string_view name) {
  if (int i = Param(id, AnimatorParameterType::Float, name, true); i >= 0) m_values[i].f = v;
}
void Animator::SetInteger(int id, int v, std::string_view name) {
  if (int i = Param(id, AnimatorParameterType::Int, name, true); i >= 0) m_values[i].i = v;
}

bool Animator::GetBool(int id) const {
  // Reads look the parameter up without Param, so a missing or mistyped one gives the default
  // without a warning.
  const int i = m_controller ? m_controller->FindParameter(id) : -1;
  if (i < 0) return false;
  const auto type = m_controller->Parameters()[i].type;
  return (type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger) && m_values[i].b;
}
float Animator::GetFloat(int id) const {
  const int i = m_controller ? m_controller->FindParameter(id) : -1;
  return i >= 0 && m_controller->Parameters()[i].type == AnimatorParameterType::Float ? m_values[i].f : 0.0f;
}
int Animator::GetInteger(int id) const {
  const int i = m_controller ? m_controller->FindParameter(id) : -1;
  return i >= 0 && m_controller->Parameters()[i].type == AnimatorParameterType::Int ? m_values[i].i : 0;
}

// ---------------------------------------------------------------- states

bool Animator::HasState(std::string_view stateName) const { return m_controller && m_controller->FindState(stateName) >= 0; }

bool Animator::Play(std::string_view stateName, float normalizedTime) {
  const int index = m_controller ? m_controller->FindState(stateName) : -1;
  if (index < 0) {
    Log::Warning(fmt::format("{}: no state named \"{}\"", LogName(), stateName));
    return false;
  }
  // A negative or NaN start becomes 0, because std::max returns its first argument when the
  // comparison is false.
  Enter(index, std::max(0.0f, normalizedTime));
  StateEntered.Raise(CurrentStateInfo());
  return true;
}

void Animator::Enter(int stateIndex, float normalizedTime) {
  m_state = stateIndex;
  // m_state must be set before this, as StateLength reads it. A normalized time of 0.5 in a 2 s
  // state starts at 1 s; a state without a length starts at 0.
  m_time = normalizedTime * StateLength();
  m_blendLength = StateLength();
  m_fresh = true;
  m_restingRaised = false;
}

double Animator::StateLength() const {
  if (!m_controller || m_state < 0) return 0.0;
  const AnimatorState& s = m_controller->States()[m_state];
  if (!s.blend.empty()) {
    int a = 0, b = 0;
    float w = 0.0f;
    BlendPick(s, a, b, w);
    // Weighted like the values: motions of 1 s and 2 s at w = 0.25 make a 1.25 s cycle.
    return (1.0 - w) * s.blend[a].clip->Length() + w * s.blend[b].clip->Length();
  }
  return s.clip ? s.clip->Length() : 0.0;
}

void Animator::BlendPick(const AnimatorState& s, int& a, int& b, float& w) const {
  const float x = s.blendParameterIndex >= 0 ? m_values[s.blendParameterIndex].f : 0.0f;
  const int n = static_cast<int>(s.blend.size());
  a = b = 0;
  w = 0.0f;
  if (!(x > s.blend.front().threshold)) return;  // NaN too: the first motion
  if (x >= s.blend.back().threshold) {
    a = b = n - 1;
    return;
  }
  while (b < n - 1 && s.blend[b].threshold <= x) ++b;
  a = b - 1;
  // The returns above leave x strictly between the first and last thresholds, so b ends at 1 or
  // more and its threshold lies above x, which keeps the divisor positive. With thresholds 0, 1, 3
  // and x = 1.5, a = 1, b = 2 and w = 0.25.
  w = (x - s.blend[a].threshold) / (s.blend[b].threshold - s.blend[a].threshold);
}

// A blend goes by its first motion's flag. A single clip of length 0 counts as not looping: its
// normalized time stays at 1, so ExitTimeReached would see no crossing.
bool Animator::StateLoops(const AnimatorState& s) {
  if (!s.blend.empty()) return s.blend.front().clip->Loop();
  return s.clip && s.clip->Loop() && s.clip->Length() > 0.0f;
}

void Animator::ApplyState(const AnimatorState& s) {
  if (s.blend.empty()) {
    if (s.clip) Bound(*s.clip)->Apply(s.clip->LocalTime(m_time));
    return;
  }
  int a = 0, b = 0;
  float w = 0.0f;
  BlendPick(s, a, b, w);
  const double len = StateLength();
  const double norm = len > 0.0 ? m_time / len : 0.0;
  const AnimationClip& ca = *s.blend[a].clip;
  // Both motions are sampled at the same fraction of their own length, which keeps them in phase:
  // at norm 0.5, clips of 1 s and 2 s are read at 0.5 s and 1 s. This call overwrites the
  // properties and the next one adds to them, so their order matters.
  Bound(ca)->Apply(ca.LocalTime(norm * ca.Length()), 1.0f - w, false);
  if (w > 0.0f && b != a) {
    const AnimationClip& cb = *s.blend[b].clip;
    Bound(cb)->Apply(cb.LocalTime(norm * cb.Length()), w, true);
  }
}

const std::string& Animator::CurrentStateName() const {
  return m_controller && m_state >= 0 ? m_controller->States()[m_state].name : kEmpty;
}
const std::string& Animator::CurrentStateTag() const {
  return m_controller && m_state >= 0 ? m_controller->States()[m_state].tag : kEmpty;
}

float Animator::NormalizedTime() const {
  const double len = StateLength();
  if (!m_controller || m_state < 0) return 0.0f;
  // A state without length counts as already finished.
  return len > 0.0 ? static_cast<float>(m_time / len) : 1.0f;
}

AnimatorStateInfo Animator::CurrentStateInfo() const {
  AnimatorStateInfo info;
  if (!m_controller || m_state < 0) return info;
  const AnimatorState& s = m_controller->States()[m_state];
  info.name = s.name;
  info.tag = s.tag;
  info.nameHash = s.hash;
  info.normalizedTime = NormalizedTime();
  info.length = static_cast<float>(StateLength());
  // For a single clip this is the plain flag, so a looping clip of length 0 reports true here
  // although StateLoops says false.
  info.loop = s.blend.empty() ? s.clip && s.clip->Loop() : StateLoops(s);
  return info;
}

// ---------------------------------------------------------------- stepping

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  // All conditions must hold; a transition without any passes and depends on its exit time alone.
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = m_values[c.parameterIndex];
    const bool isInt = m_controller->Parameters()[c.parameterIndex].type == AnimatorParameterType::Int;
    const float x = isInt ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v.b; break;
      case AnimatorConditionMode::IfNot: ok = !v.b; break;
      case AnimatorConditionMode::Greater: ok = x > c.threshold; break;
      case AnimatorConditionMode::Less: ok = x < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = x == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = x != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// In a loop, a fractional exit time is a crossing, not a threshold. With exitTime 0.75, going from
// 1.7 to 1.8 moves the floor from 0 to 1 and passes, while 1.8 to 1.9 stays at 1 and does not. The
// m_fresh test covers a state entered exactly at its exit time, where a zero step crosses nothing.
bool Animator::ExitTimeReached(const AnimatorTransition& t, double prevNorm, double norm, bool loop) const {
  if (!t.hasExitTime) return true;
  // Here the time is a threshold that stays reached, so conditions that become true later can
  // still take the transition.
  if (!loop || t.exitTime >= 1.0f) return norm >= t.exitTime;
  // A looping state passes a fractional exit time once per loop.
  return std::floor(norm - t.exitTime) > std::floor(prevNorm - t.exitTime) || (m_fresh && norm == t.exitTime);
}

const AnimatorTransition* Animator::PickTransition(double prevNorm, double norm) const {
  const AnimatorState& s = m_controller->States()[m_state];
  const bool loop = StateLoops(s);
  for (const AnimatorTransition& t : m_controller->AnyStateTransitions()) {
    // Without this, an any-state transition whose conditions stay true could restart its own
    // target step after step.
    if (t.toIndex == m_state && !t.canTransitionToSelf) continue;
    if (ExitTimeReached(t, prevNorm, norm, loop) && ConditionsHold(t)) return &t;
  }
  for (const AnimatorTransition& t : s.transitions)
    if (ExitTimeReached(t, prevNorm, norm, loop) && ConditionsHold(t)) return &t;
  return nullptr;
}

const BoundClip* Animator::Bound(const AnimationClip& clip) {
  auto it = m_bound.find(&clip);
  if (it == m_bound.end()) {
    it = m_bound.emplace(&clip, BoundClip{}).first;
    it->second.Bind(clip, GetGameObject(), LogName());
  }
  // std::map nodes do not move, so the pointer survives later insertions until m_bound is cleared.
  return &it->second;
}

void Animator::LateUpdate() {
  Update(m_updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void Animator::Update(float deltaTime) {
  // A NaN or infinite delta would stay in m_time for all later steps. Zero is allowed and still
  // applies the state.
  if (!m_controller || m_state < 0 || !std::isfinite(deltaTime)) return;
  // Keeps the controller (and its clips) alive through handlers that swap it.
  const std::shared_ptr<AnimatorController> controller = m_controller;
  const AnimatorState* s = &controller->States()[m_state];

  float speed = s->speed * m_speed;
  if (s->speedParameterIndex >= 0) speed *= m_values[s->speedParameterIndex].f;
  const double len = StateLength();
  // A blend's length follows its parameter: the time keeps its place in the cycle.
  if (!s->blend.empty()) {
    // If the length goes from 1 s to 2 s at 0.5 s, the time becomes 1 s, still halfway. This
    // precedes prevTime, so the rescaling is not mistaken for progress past an exit time.
    if (m_blendLength > 0.0 && len > 0.0) m_time *= len / m_blendLength;
    m_blendLength = len;
  }
  const double prevTime = m_time;
  // ForEachEvent leaves out its lower bound, so the first step starts slightly earlier to include
  // an event exactly at the entry time.
  const double eventsFrom = m_fresh ? m_time - 1e-6 : m_time;
  m_time = std::max(0.0, m_time + static_cast<double>(deltaTime) * speed);

  std::vector<ClipEvent> events;
  if (s->clip) s->clip->ForEachEvent(eventsFrom, m_time, [&](const ClipEvent& e) { events.push_back(e); });

  // A state without length sits at 1, so exit times up to 1 are reached at once if it does not
  // loop.
  const double prevNorm = len > 0.0 ? prevTime / len : 1.0;
  const double norm = len > 0.0 ? m_time / len : 1.0;
  const AnimatorTransition* taken = PickTransition(prevNorm, norm);
  // Cleared after PickTransition has read it and before Enter, which sets it again for the new
  // state.
  m_fresh = false;
  if (taken) {
    // The state being left gets its frame for this moment (its last one when the
    // exit time is its end), so nothing stops a step short of where it was going.
    ApplyState(*s);
    // Only triggers tested by the taken transition are consumed; others stay set for later steps.
    for (const AnimatorCondition& c : taken->conditions)
      if (controller->Parameters()[c.parameterIndex].type == AnimatorParameterType::Trigger) m_values[c.parameterIndex].b = false;
    // The new state starts exactly at its offset; time left over from this step is not carried
    // into it.
    Enter(taken->toIndex, taken->offset);
    s = &controller->States()[m_state];
  }

  ApplyState(*s);

  bool resting = false;
  // Raised once per entry, since only Enter clears the flag. A resting state without length comes
  // to rest in the step that enters it.
  if (s->Rests() && !m_restingRaised) {
    const double stateLen = StateLength();
    if (stateLen <= 0.0 || m_time >= stateLen) {
      m_restingRaised = true;
      resting = true;
    }
  }

  // Everything below may re-enter this animator (Play, SetTrigger, SetController,
  // disabling); the step's own state is final by now.
  const AnimatorStateInfo info = CurrentStateInfo();
  // info was copied before this, so the later events still describe this step's state if a handler
  // here moves the animator elsewhere.
  ValuesApplied.Raise();
  for (const ClipEvent& e : events) {
    GetGameObject().SendMessage(e.function, e.argument, false);
    ClipEventRaised.Raise(e);
  }
  if (taken) StateEntered.Raise(info);
  if (resting) RestingStateReached.Raise(info);
}

}  // namespace eng
