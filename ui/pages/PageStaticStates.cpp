/*
 * Turns an animator's resting-state event into the end of a page transition, each watcher letting
 * through only its own tag. Watch makes the subscription, and OnDestroy must remove it because the
 * callback holds a bare this.
 */
#include "ui/pages/PageStaticStates.h"

#include "engine/core/GameObject.h"
#include "ui/pages/Page.h"

void cPageRestingStateWatcher::Watch(eng::Animator& animator) {
  // Done before m_Token is overwritten, since the old token is needed to end the old subscription.
  if (eng::Animator* old = m_Watched.Get()) old->RestingStateReached.Unsubscribe(m_Token);
  m_Watched = &animator;
  m_Token = animator.RestingStateReached.Subscribe([this](const eng::AnimatorStateInfo& s) { OnStateRested(s); });
}

void cPageRestingStateWatcher::OnDestroy() {
  if (eng::Animator* a = m_Watched.Get()) a->RestingStateReached.Unsubscribe(m_Token);
  m_Watched.Reset();
}

void cPageRestingStateWatcher::OnStateRested(const eng::AnimatorStateInfo& state) {
  if (!state.IsTag(StateTag())) return;
  if (!m_CurrentPage) {
    if (eng::Animator* a = m_Watched.Get()) m_CurrentPage = a->GetGameObject().GetComponent<cPage>();
  }
  if (cPage* page = m_CurrentPage.Get()) OnRest(*page);
}

void cPageStaticOn::OnRest(cPage& page) { page.TransitionInComplete(); }
void cPageStaticOff::OnRest(cPage& page) { page.TransitionOutComplete(); }

ENG_COMPONENT(cPageStaticOn);
ENG_COMPONENT(cPageStaticOff);
