#pragma once
// EventSystem: turns pointers (one per finger) into UI events.
//
// Each frame the system takes pointer samples (from its pointer source, or given
// to ProcessPointers directly), ray casts every enabled canvas at each pointer
// (overlays first, then higher sort orders; inside a canvas the last drawn
// ray-cast target first) and sends events to components that implement the
// handler interfaces below. A handler is looked up from the hit object upwards:
// the first object (the hit one or an ancestor) with an enabled component that
// implements the interface takes the event, and every such component on it gets it.
//
// Per pointer:
//   down:  IPointerDownHandler (the taker becomes the pointer's press object; with
//          none, the object that would take a click does), IInitializePotentialDrag
//          on the drag handler.
//   move:  enter/exit as the hovered object changes; once the pointer has moved
//          dragThreshold pixels from where it went down (or at once for drag
//          handlers that turned the threshold off), IBeginDragHandler then
//          IDragHandler every move. A press object that is not the drag handler
//          gets its pointer-up then and will not be clicked (a button inside a
//          scroll view stops being pressed when the view starts to scroll).
//   up:    IPointerUpHandler on the press object; IPointerClickHandler only when
//          the pointer is released over the object that took the press;
//          IEndDragHandler if dragging; exits.
//   cancel (finger cancelled, or the system switched off): pointer-up with
//          `cancelled` set, end of drag, exits; never a click.
// Several pointers are independent: two fingers press and click two buttons at once.
// Disabling the component (the on/off switch) cancels every pointer and ignores
// samples until it is enabled again.

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/canvas/Canvas.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace eng {

enum class PointerPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

struct PointerSample {
  int id = 0;  // finger index
  PointerPhase phase = PointerPhase::Began;
  glm::vec2 position{0.0f};  // [Unit: px] origin bottom-left
};

struct PointerEventData {
  int pointerId = 0;
  glm::vec2 position{0.0f};       // [Unit: px]
  glm::vec2 delta{0.0f};          // since the previous sample
  glm::vec2 pressPosition{0.0f};
  RaycastHit currentRaycast;      // under the pointer now (gameObject null: nothing)
  RaycastHit pressRaycast;
  Ref<GameObject> pointerEnter;   // the hovered object
  Ref<GameObject> pointerPress;   // took the pointer-down (or would take the click)
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerDrag;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;   // a drag handler may clear it in OnInitializePotentialDrag
  bool cancelled = false;         // set for the pointer-up of a cancelled press
  std::vector<Ref<GameObject>> hovered;
  // The camera to convert this pointer's screen positions for the canvas it is over
  // (null: overlay). Use with ScreenPointToLocalPointInRectangle.
  const CanvasCamera* PressCamera() const { return pressRaycast.canvas ? pressRaycast.canvas->EventCamera() : nullptr; }
  const CanvasCamera* EnterCamera() const { return currentRaycast.canvas ? currentRaycast.canvas->EventCamera() : nullptr; }
};

class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
class IInitializePotentialDragHandler { public: virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData&) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
class ISelectHandler { public: virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
class IDeselectHandler { public: virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };
class ISubmitHandler { public: virtual ~ISubmitHandler() = default; virtual void OnSubmit() = 0; };

// The object (go or an ancestor) that takes events of interface I, or null.
template <class I>
GameObject* GetEventHandler(GameObject* go) {
  for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent())
    for (const auto& c : t->GetGameObject().Components())
      if (c->Alive() && c->IsActiveAndEnabled() && ComponentCast<I>(c.get())) return &t->GetGameObject();
  return nullptr;
}

// Calls fn on every enabled component of go implementing I; false when none did.
template <class I, class Fn>
bool ExecuteEvent(GameObject* go, Fn&& fn) {
  if (IsNull(go)) return false;
  bool any = false;
  const auto& comps = go->Components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!c->Alive() || !c->IsActiveAndEnabled()) continue;
    if (auto* h = ComponentCast<I>(c)) {
      fn(*h);
      any = true;
    }
  }
  return any;
}

class EventSystem : public Component {
 public:
  // The most recently enabled system, or null.
  static EventSystem* Current();

  // [Unit: px] [Default: 10]
  float dragThreshold = 10.0f;

  using PointerSource = std::function<void(std::vector<PointerSample>&)>;
  // Called in Update to fetch the frame's pointers (the app binds the input room here).
  void SetPointerSource(PointerSource source) { m_source = std::move(source); }
  // Asked in Update after the pointers: true when the submit key went down this
  // frame (the app binds the input room here).
  void SetSubmitSource(std::function<bool()> source) { m_submitSource = std::move(source); }
  // Sends a submit to the selected object (or the ancestor that takes it); false
  // when nothing is selected or nothing there takes submits.
  bool Submit();
  // Handles one frame of pointers. Ignored while the system is disabled.
  void ProcessPointers(std::span<const PointerSample> samples);
  // Ends every press and drag as a cancel.
  void CancelAllPointers();

  // Every ray-cast target under a screen point, topmost first.
  void RaycastAll(glm::vec2 screen, std::vector<RaycastHit>& hits) const;
  // The pointer's data while it is down or tracked; null otherwise.
  const PointerEventData* Pointer(int id) const;
  bool IsPointerOverObject(int id) const;

  GameObject* SelectedObject() const { return m_selected.Get(); }
  void SetSelectedObject(GameObject* go);

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<PointerEventData> Data(int id);
  void Press(PointerEventData& d);
  void Move(PointerEventData& d);
  void Release(PointerEventData& d, bool cancelled);
  void UpdateHover(PointerEventData& d, GameObject* target);

  PointerSource m_source;
  std::function<bool()> m_submitSource;
  // Shared so that a handler that cancels everything mid-event leaves the data
  // being processed alive.
  std::vector<std::shared_ptr<PointerEventData>> m_pointers;
  Ref<GameObject> m_selected;
  std::vector<PointerSample> m_scratch;
};

}  // namespace eng
