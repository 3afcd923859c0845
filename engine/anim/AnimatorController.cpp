/*
 * Checks an animator state machine and turns the names inside it into indices. Resolve hashes the
 * parameter names, then the state names, and only then handles transitions, because FindParameter
 * and FindState compare stored hashes. Create sends parts built in code through the same Resolve
 * that Describe runs for a loaded asset. A problem goes to LoadContext::Fail with the path of the
 * field, and the steps after a failed check rely on Fail throwing.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include "engine/core/Fnv1a.h"

namespace eng {

ENG_ASSET(AnimatorController);

// The unsigned 32-bit hash is cast to int, so a value above 0x7FFFFFFF comes out negative. A
// negative id is therefore still a usable id, unlike a negative index.
int AnimatorHash(std::string_view name) { return static_cast<int>(Fnv1a32Of(name)); }

// Gives useful results only once Resolve has filled the hashes. Resolve refuses equal hashes, so
// the first match is the sole one.
int AnimatorController::FindParameter(int hash) const {
  for (size_t i = 0; i < m_parameters.size(); ++i)
    if (m_parameters[i].hash == hash) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(int hash) const {
  for (size_t i = 0; i < m_states.size(); ++i)
    if (m_states[i].hash == hash) return static_cast<int>(i);
  return -1;
}

// Fills toIndex and each condition's parameterIndex, so it must run after every parameter and
// state has its hash.
void AnimatorController::ResolveTransition(LoadContext& ctx, const std::string& where, AnimatorTransition& t) {
  t.toIndex = FindState(t.to);
  if (t.toIndex < 0) ctx.Fail(where + ".to", t.to.empty() ? "a transition needs a target state" : "no state named \"" + t.to + "\"");
  if (t.conditions.empty() && !t.hasExitTime)
    ctx.Fail(where, "a transition needs conditions, an exit time or both");
  // The negated >= also refuses NaN, which a plain < 0 test would let through; isfinite then
  // catches infinity. There is no upper bound, so 2.5 passes.
  if (!(t.exitTime >= 0.0f) || !std::isfinite(t.exitTime)) ctx.Fail(where + ".exitTime", "must be 0 or more");
  if (!(t.offset >= 0.0f) || !std::isfinite(t.offset)) ctx.Fail(where + ".offset", "must be 0 or more");
  for (size_t i = 0; i < t.conditions.size(); ++i) {
    AnimatorCondition& c = t.conditions[i];
    const std::string at = fmt::format("{}.conditions[{}]", where, i);
    c.parameterIndex = FindParameter(c.parameter);
    if (c.parameterIndex < 0) ctx.Fail(at + ".parameter", "no parameter named \"" + c.parameter + "\"");
    // The index is in range here only because a failed lookup, which leaves -1, has already
    // thrown.
    const AnimatorParameterType type = m_parameters[c.parameterIndex].type;
    using M = AnimatorConditionMode;
    bool ok = false;
    // Equality is offered for Int but not for Float. A condition built with its default mode If
    // passes for a Bool or Trigger, but leaves ok false for a Float or Int and fails.
    switch (type) {
      case AnimatorParameterType::Trigger:
      case AnimatorParameterType::Bool: ok = c.mode == M::If || c.mode == M::IfNot; break;
      case AnimatorParameterType::Float: ok = c.mode == M::Greater || c.mode == M::Less; break;
      case AnimatorParameterType::Int: ok = c.mode != M::If && c.mode != M::IfNot; break;
    }
    if (!ok) ctx.Fail(at + ".mode", fmt::format("this mode does not apply to the parameter \"{}\"", c.parameter));
  }
}

void AnimatorController::Resolve(LoadContext& ctx, const std::string& where) {
  for (size_t i = 0; i < m_parameters.size(); ++i) {
    AnimatorParameter& p = m_parameters[i];
    const std::string at = fmt::format("{}.parameters[{}]", where, i);
    if (p.name.empty()) ctx.Fail(at + ".name", "a parameter needs a name");
    p.hash = AnimatorHash(p.name);
    // Compares hashes rather than names, since lookups see only the hash: two different names that
    // collide are refused as well.
    for (size_t j = 0; j < i; ++j)
      if (m_parameters[j].hash == p.hash) ctx.Fail(at + ".name", "parameter \"" + p.name + "\" is declared twice");
  }
  if (m_states.empty()) ctx.Fail(where + ".states", "a controller needs at least one state");
  for (size_t i = 0; i < m_states.size(); ++i) {
    AnimatorState& s = m_states[i];
    const std::string at = fmt::format("{}.states[{}]", where, i);
    if (s.name.empty()) ctx.Fail(at + ".name", "a state needs a name");
    s.hash = AnimatorHash(s.name);
    for (size_t j = 0; j < i; ++j)
      if (m_states[j].hash == s.hash) ctx.Fail(at + ".name", "state \"" + s.name + "\" is declared twice");
    if (!std::isfinite(s.speed)) ctx.Fail(at + ".speed", "must be a finite number");
    // Reset first, so a state without a speed parameter keeps -1 as its mark for "none".
    s.speedParameterIndex = -1;
    if (!s.speedParameter.empty()) {
      s.speedParameterIndex = FindParameter(s.speedParameter);
      // The test for a negative index must come first, as it keeps the type check from indexing
      // with -1.
      if (s.speedParameterIndex < 0 || m_parameters[s.speedParameterIndex].type != AnimatorParameterType::Float)
        ctx.Fail(at + ".speedParameter", "no Float parameter named \"" + s.speedParameter + "\"");
    }
    s.blendParameterIndex = -1;
    if (!s.blend.empty()) {
      s.blendParameterIndex = FindParameter(s.blendParameter);
      if (s.blendParameterIndex < 0 || m_parameters[s.blendParameterIndex].type != AnimatorParameterType::Float)
        ctx.Fail(at + ".blendParameter", "no Float parameter named \"" + s.blendParameter + "\"");
      if (s.clip) ctx.Fail(at + ".clip", "a blend state takes its clips from \"blend\", not \"clip\"");
      for (size_t m = 0; m < s.blend.size(); ++m) {
        const std::string mat = fmt::format("{}.blend[{}]", at, m);
        if (!s.blend[m].clip) ctx.Fail(mat + ".clip", "a blend motion needs a clip");
        if (!std::isfinite(s.blend[m].threshold)) ctx.Fail(mat + ".threshold", "must be a finite number");
        // Thresholds must rise strictly, so that neighbouring motions always have a gap to mix
        // across: 0, 0.4, 1 passes, while 0, 0.4, 0.4 fails at the third motion.
        if (m > 0 && !(s.blend[m].threshold > s.blend[m - 1].threshold))
          ctx.Fail(mat + ".threshold", "thresholds must rise from motion to motion");
      }
    }
  }
  // A separate pass, because a transition may point to a state later in the list, whose hash the
  // loop above had not yet set.
  for (size_t i = 0; i < m_states.size(); ++i)
    for (size_t t = 0; t < m_states[i].transitions.size(); ++t)
      ResolveTransition(ctx, fmt::format("{}.states[{}].transitions[{}]", where, i, t), m_states[i].transitions[t]);
  for (size_t t = 0; t < m_anyState.size(); ++t)
    ResolveTransition(ctx, fmt::format("{}.anyState[{}]", where, t), m_anyState[t]);
  // Index 0 exists, since an empty state list was refused above.
  if (m_defaultState.empty()) {
    m_defaultIndex = 0;
  } else {
    m_defaultIndex = FindState(m_defaultState);
    if (m_defaultIndex < 0) ctx.Fail(where + ".defaultState", "no state named \"" + m_defaultState + "\"");
  }
}

std::shared_ptr<AnimatorController> AnimatorController::Create(std::vector<AnimatorParameter> parameters,
                                                               std::vector<AnimatorState> states, std::string defaultState,
                                                               std::vector<AnimatorTransition> anyState,
                                                               const std::string& nameForErrors) {
  auto c = std::make_shared<AnimatorController>();
  c->m_parameters = std::move(parameters);
  c->m_states = std::move(states);
  c->m_defaultState = std::move(defaultState);
  c->m_anyState = std::move(anyState);
  // A context made by hand stands in for the loader's, so errors read like those of a file, with
  // paths such as "AnimatorController.states[0].name".
  LoadContext ctx;
  ctx.file = nameForErrors;
  c->Resolve(ctx, "AnimatorController");
  return c;
}

}  // namespace eng
