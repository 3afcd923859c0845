#pragma once
// cScrollBar: the game's scroll bar, with the press rule of the game's controls:
// it follows only a drag whose press began on it, and a press on another control
// cancels its drag and stops a held bar from stepping towards the finger.

#include "engine/canvas/Selectable.h"
#include "engine/core/Reflection.h"
#include "gameplay/input/UIManagerSelectable.h"

class cScrollBar : public eng::Scrollbar, public IUIManagerSelectable {
 public:
  // ---- editor-set
  bool m_CancelOtherScrollBars = true;
  bool m_CancelledByOtherScrollBars = true;
  bool m_bAccessScrollBarGlobally = false;  // kept for the designer; nothing reads it

  // ---- run time
  bool hasPointerDown = false;

  void CancellingSelectablePressed(IUIManagerSelectable* selectable) override;
  void ScrollBarValueChanged(float) {}

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;

  template <class V> void Describe(V& v) {
    eng::Scrollbar::Describe(v);
    v("m_CancelOtherScrollBars", m_CancelOtherScrollBars);
    v("m_CancelledByOtherScrollBars", m_CancelledByOtherScrollBars);
    v("m_bAccessScrollBarGlobally", m_bAccessScrollBarGlobally);
  }

 private:
  eng::EventToken m_OwnListener = 0;
};
