#pragma once
// Animation: the simple player: plays one named clip of its list on its object tree.
//
//   anim->Play("KeyDisplayOn");   // false (with a warning) when no clip has that name
//   if (!anim->IsPlaying()) ...
//
// Play writes the clip's first frame at once; each LateUpdate then advances by the
// scaled delta (or the unscaled one with "unscaledTime"). A clip that does not loop
// stops on its last frame; a looping one plays until Stop. Stop leaves the values
// where they are and rewinds.
//
// JSON fields: "clip" (the default clip, asset path), "clips" (more clips), "playAutomatically"
// (plays the default clip each time the component is enabled), "unscaledTime",
// "cullingType" ("AlwaysAnimate" or "BasedOnRenderers"; kept for callers, headless
// runs always animate).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace eng {

enum class AnimationCullingType { AlwaysAnimate = 0, BasedOnRenderers = 1 };

}  // namespace eng

ENG_ENUM_NAMES(eng::AnimationCullingType, {{eng::AnimationCullingType::AlwaysAnimate, "AlwaysAnimate"},
                                           {eng::AnimationCullingType::BasedOnRenderers, "BasedOnRenderers"}});

namespace eng {

class Animation : public Component {
 public:
  bool Play();  // the default clip
  bool Play(std::string_view clipName);
  void Stop();
  bool IsPlaying() const { return m_playing; }
  bool IsPlaying(std::string_view clipName) const;
  // Time in the playing clip [Unit: s].
  float Time() const { return static_cast<float>(m_time); }

  void AddClip(std::shared_ptr<AnimationClip> clip);
  const AnimationClip* GetClip(std::string_view name) const;
  const std::shared_ptr<AnimationClip>& DefaultClip() const { return m_clip; }
  void SetDefaultClip(std::shared_ptr<AnimationClip> clip) { m_clip = std::move(clip); }
  AnimationCullingType CullingType() const { return m_cullingType; }
  void SetCullingType(AnimationCullingType t) { m_cullingType = t; }
  bool UnscaledTime() const { return m_unscaledTime; }
  void SetUnscaledTime(bool on) { m_unscaledTime = on; }
  bool PlayAutomatically() const { return m_playAutomatically; }
  void SetPlayAutomatically(bool on) { m_playAutomatically = on; }

  // Advances the playing clip now by deltaTime seconds.
  void Advance(float deltaTime);

  Event<const ClipEvent&> ClipEventRaised;

  template <class V>
  void Describe(V& v) {
    v("clip", m_clip);
    v("clips", m_clips);
    v("playAutomatically", m_playAutomatically);
    v("unscaledTime", m_unscaledTime);
    v("cullingType", m_cullingType);
  }

  void OnEnable() override;
  void LateUpdate() override;

 private:
  const std::shared_ptr<AnimationClip>* Find(std::string_view name) const;
  void Apply();

  std::shared_ptr<AnimationClip> m_clip;
  std::vector<std::shared_ptr<AnimationClip>> m_clips;
  bool m_playAutomatically = true;
  bool m_unscaledTime = false;
  AnimationCullingType m_cullingType = AnimationCullingType::AlwaysAnimate;

  std::shared_ptr<AnimationClip> m_current;
  double m_time = 0.0;
  bool m_playing = false;
  std::map<const AnimationClip*, BoundClip> m_bound;
};

}  // namespace eng
