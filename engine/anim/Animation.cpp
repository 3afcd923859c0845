/*
 * Plays one clip at a time on its object tree. Play selects the clip, rewinds and writes the first
 * frame; LateUpdate then goes through Advance, which moves the time, writes the values and sends
 * the events passed. A clip is bound to the tree the first time it is applied, and that binding is
 * reused for later frames and plays.
 */
#include "engine/anim/Animation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

ENG_COMPONENT(Animation);

const std::shared_ptr<AnimationClip>* Animation::Find(std::string_view name) const {
  // The default clip is checked first, so it hides a clip of the same name in the list.
  if (m_clip && m_clip->Name() == name) return &m_clip;
  for (const auto& c : m_clips)
    if (c && c->Name() == name) return &c;
  return nullptr;
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
  const auto* c = Find(name);
  return c ? c->get() : nullptr;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip) {
  if (!clip) return;
  for (auto& c : m_clips)
    if (c && c->Name() == clip->Name()) { c = std::move(clip); return; }
  m_clips.push_back(std::move(clip));
}

bool Animation::Play() {
  if (!m_clip) return false;
  return Play(m_clip->Name());
}

bool Animation::Play(std::string_view clipName) {
  const auto* c = Find(clipName);
  if (!c) {
    Log::Warning(fmt::format("Animation on {}: no clip named \"{}\"", GetGameObject().Name(), clipName));
    return false;
  }
  m_current = *c;
  m_time = 0.0;
  m_playing = true;
  Apply();
  // Events at time 0 belong to the start.
  m_current->ForEachEvent(-1e-6, 0.0, [&](const ClipEvent& e) {
    // ForEachEvent leaves out the lower end of its range, so the range starts just below 0 to
    // catch events at exactly 0.
    GetGameObject().SendMessage(e.function, e.argument, false);
    ClipEventRaised.Raise(e);
  });
  return true;
}

void Animation::Stop() {
  m_playing = false;
  m_time = 0.0;
}

bool Animation::IsPlaying(std::string_view clipName) const {
  return m_playing && m_current && m_current->Name() == clipName;
}

void Animation::Apply() {
  auto it = m_bound.find(m_current.get());
  if (it == m_bound.end()) {
    it = m_bound.emplace(m_current.get(), BoundClip{}).first;
    it->second.Bind(*m_current, GetGameObject(), "Animation on " + GetGameObject().Name());
  }
  it->second.Apply(m_current->LocalTime(m_time));
}

void Animation::OnEnable() {
  if (m_playAutomatically && m_clip) Play();
}

void Animation::LateUpdate() { Advance(m_unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void Animation::Advance(float dt) {
  // Written as !(dt >= 0) so NaN is refused along with negative steps.
  if (!m_playing || !m_current || !(dt >= 0.0f) || !std::isfinite(dt)) return;
  const std::shared_ptr<AnimationClip> clip = m_current;
  const double from = m_time;
  m_time += dt;
  // The time may run past the end: at 0.9 of a 1 s clip, a step of 0.3 gives 1.2, and LocalTime
  // clamps it to the last frame.
  const bool ended = !clip->Loop() && m_time >= clip->Length();
  Apply();
  // Cleared before the events go out, so a handler that calls Play is not stopped again here.
  if (ended) m_playing = false;
  // Copied first because a handler may call Play or Stop, which change the player's clip and time.
  std::vector<ClipEvent> events;
  clip->ForEachEvent(from, m_time, [&](const ClipEvent& e) { events.push_back(e); });
  for (const ClipEvent& e : events) {
    GetGameObject().SendMessage(e.function, e.argument, false);
    ClipEventRaised.Raise(e);
  }
}

}  // namespace eng
