#pragma once
// cPageStaticOn / cPageStaticOff: the watchers of a page animator's resting
// states. The controller marks its resting "on" state with the tag "On" and its
// resting "off" state with "Off"; when the animator comes to rest in such a state
// the watcher tells its page that the transition in (or out) is complete.
//
// They sit on the page's root beside the animator; the page adds them when a
// template does not list them, and binds them to its animator at set-up.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

class cPage;

class cPageRestingStateWatcher : public eng::Component {
 public:
  // Found on first use from the animator's object, then kept.
  eng::Ref<cPage> m_CurrentPage;

  // Listens to `animator` from now on (once; a second call moves the watch).
  void Watch(eng::Animator& animator);
  void OnDestroy() override;

 protected:
  virtual const char* StateTag() const = 0;
  virtual void OnRest(cPage& page) = 0;

 private:
  void OnStateRested(const eng::AnimatorStateInfo& state);
  eng::Ref<eng::Animator> m_Watched;
  eng::EventToken m_Token = 0;
};

class cPageStaticOn final : public cPageRestingStateWatcher {
 protected:
  const char* StateTag() const override { return "On"; }
  void OnRest(cPage& page) override;
};

class cPageStaticOff final : public cPageRestingStateWatcher {
 protected:
  const char* StateTag() const override { return "Off"; }
  void OnRest(cPage& page) override;
};
