#pragma once
// cRestoringPurchaseScreen (Main::RestoringPurchaseScreen): the page that shows a
// restore of purchases in progress and its result.
//
//   ShowRestore -> restoring (no answer yet) --answer or 5 s--> result shown
//               --3 s--> page hidden
//
// A restore without an answer within 5 s is shown as failed; an answer that
// arrives after that replaces the result and restarts the 3 s. Both timers run
// on real time, so they also end while the game's time scale is 0.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "ui/pages/IAwake.h"

class cRestoringPurchaseScreen : public eng::Component, public IAwake {
 public:
  static constexpr float kNoAnswerTimeout = 5.0f;  // [Unit: s, real time]
  static constexpr float kResultShownFor = 3.0f;   // [Unit: s, real time]

  // ---- editor-set
  eng::Ref<eng::GameObject> m_RestoringHolder;
  eng::Ref<eng::GameObject> m_FailedHolder;
  eng::Ref<eng::GameObject> m_SuccededHolder;

  // ---- run time
  bool m_bComplete = false;
  bool m_bSucceded = false;
  float m_fTimer = 0.0f;  // [Unit: s, real time]

  void OnAwake() override;
  void ShowRestore();
  void HideRestore();
  void OnRestoreTransactionsFinished(bool success);

  void Update() override;
  void OnDestroy() override;

  template <class V> void Describe(V& v) {
    v("m_RestoringHolder", m_RestoringHolder);
    v("m_FailedHolder", m_FailedHolder);
    v("m_SuccededHolder", m_SuccededHolder);
  }

 private:
  eng::EventToken m_Token = 0;
};

// The settings page's "Restore purchases" button: shows the restore page and
// asks the store to restore.
class cRestorePurchasesButton : public eng::Component {
 public:
  void Awake() override;
  void OnDestroy() override;
  void Press();

  template <class V> void Describe(V&) {}

 private:
  eng::EventToken m_Token = 0;
};
