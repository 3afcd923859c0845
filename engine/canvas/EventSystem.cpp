/*
 * Turns pointer samples into handler calls on game objects and keeps one shared data record per
 * pointer that is down. ProcessPointers updates the record, ray casts, and passes it to
 * UpdateHover, Press, Move or Release according to the phase. Press picks the objects that later
 * calls work on, Move may turn the press into a drag, and Release drops the record before telling
 * the handlers. Handlers can call back into the system or disable it, so records are held by
 * shared pointer and the enabled state is checked again after events.
 */
#include "engine/canvas/EventSystem.h"

#include <algorithm>

namespace eng {

namespace {
// Enabled systems in the order they were enabled; the last is current, and disabling it makes the
// one before it current again.
std::vector<EventSystem*> g_systems;
}

EventSystem* EventSystem::Current() { return g_systems.empty() ? nullptr : g_systems.back(); }

void EventSystem::OnEnable() { g_systems.push_back(this); }
void EventSystem::OnDisable() {
  // Comes before the removal, so handlers called by the cancel still find this system in the list.
  CancelAllPointers();
  std::erase(g_systems, this);
}
void EventSystem::OnDestroy() { std::erase(g_systems, this); }

void EventSystem::Update() {
  if (m_source) {
    // The buffer is kept between frames to reuse its memory, so last frame's samples must be
    // cleared out first.
    m_scratch.clear();
    m_source(m_scratch);
    ProcessPointers(m_scratch);
  }
  // Asked after the pointers, so a submit goes to whatever this frame's presses left selected.
  if (m_submitSource && m_submitSource()) Submit();
}

bool EventSystem::Submit() {
  // With nothing selected the lookup gives null, and ExecuteEvent answers false for it.
  GameObject* target = GetEventHandler<ISubmitHandler>(m_selected.Get());
  return ExecuteEvent<ISubmitHandler>(target, [](ISubmitHandler& h) { h.OnSubmit(); });
}

void EventSystem::RaycastAll(glm::vec2 screen, std::vector<RaycastHit>& hits) const {
  hits.clear();
  std::vector<Canvas*> canvases = Canvas::All();
  // Overlays sit on top of camera canvases; within a kind the higher sort order wins.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    const bool ao = a->EventCamera() == nullptr, bo = b->EventCamera() == nullptr;
    // The reverse of the drawing order: what is drawn last is hit first. An overlay with sort
    // order 1 comes before a camera canvas with sort order 5.
    if (ao != bo) return ao;
    return a->SortOrder() > b->SortOrder();
  });
  for (Canvas* c : canvases)
    if (c->IsActiveAndEnabled()) c->Raycast(screen, hits);
}

const PointerEventData* EventSystem::Pointer(int id) const {
  for (const auto& p : m_pointers)
    if (p->pointerId == id) return p.get();
  return nullptr;
}

bool EventSystem::IsPointerOverObject(int id) const {
  const PointerEventData* p = Pointer(id);
  return p && p->pointerEnter;
}

void EventSystem::SetSelectedObject(GameObject* go) {
  // Selecting the selected object again sends no events.
  if (go == m_selected.Get()) return;
  GameObject* old = m_selected.Get();
  // Changed before either handler runs, so SelectedObject() already gives the new object inside
  // OnDeselect.
  m_selected = go;
  ExecuteEvent<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  ExecuteEvent<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

// Finds the pointer's record or makes one, so a caller that must not create a record asks
// Pointer() first.
std::shared_ptr<PointerEventData> EventSystem::Data(int id) {
  for (auto& p : m_pointers)
    if (p->pointerId == id) return p;
  m_pointers.push_back(std::make_shared<PointerEventData>());
  m_pointers.back()->pointerId = id;
  return m_pointers.back();
}

void EventSystem::ProcessPointers(std::span<const PointerSample> samples) {
  if (!IsActiveAndEnabled()) return;
  std::vector<RaycastHit> hits;
  for (const PointerSample& s : samples) {
    const bool known = Pointer(s.id) != nullptr;
    if (!known && s.phase != PointerPhase::Began) continue;  // a finger that went down while we were off
    if (known && s.phase == PointerPhase::Began) Release(*Data(s.id), true);  // a lost up: end the old press
    if (!IsActiveAndEnabled()) return;
    // Holds the record for the whole sample, since Release takes it out of m_pointers.
    const std::shared_ptr<PointerEventData> keep = Data(s.id);
    PointerEventData& d = *keep;
    // A new record has no earlier position, so its first delta is zero. Later, going from (100,
    // 200) to (103, 198) gives (3, -2).
    d.delta = s.phase == PointerPhase::Began ? glm::vec2(0.0f) : s.position - d.position;
    d.position = s.position;
    RaycastAll(s.position, hits);
    d.currentRaycast = hits.empty() ? RaycastHit{} : hits.front();
    switch (s.phase) {
      case PointerPhase::Began:
        UpdateHover(d, d.currentRaycast.gameObject);
        Press(d);
        break;
      case PointerPhase::Moved:
      case PointerPhase::Stationary:
        UpdateHover(d, d.currentRaycast.gameObject);
        Move(d);
        break;
      case PointerPhase::Ended:
        // The up sample may itself carry movement, so it can still start or continue a drag before
        // the release. Hover needs no update here, because Release ends with the exits.
        Move(d);
        Release(d, false);
        break;
      case PointerPhase::Cancelled:
        Release(d, true);
        break;
    }
    if (!IsActiveAndEnabled()) return;  // a handler switched us off (which cancelled everything)
  }
}

// Hovering covers the target and all its ancestors. Going from button A to button B in the same
// panel exits A and enters B, while the panel, being in both chains, gets neither event.
void EventSystem::UpdateHover(PointerEventData& d, GameObject* target) {
  std::vector<GameObject*> chain;
  for (Transform* t = target ? &target->GetTransform() : nullptr; t; t = t->Parent()) chain.push_back(&t->GetGameObject());
  // Exits first, deepest first; then enters, outermost first.
  const auto old = d.hovered;
  for (const auto& h : old) {
    GameObject* go = h.Get();
    if (go && std::find(chain.begin(), chain.end(), go) == chain.end())
      ExecuteEvent<IPointerExitHandler>(go, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
  }
  // Set between the two passes: exit handlers still see the old object here, enter handlers the
  // new one.
  d.pointerEnter = target;
  std::vector<Ref<GameObject>> now;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    GameObject* go = *it;
    const bool was = std::any_of(old.begin(), old.end(), [&](const Ref<GameObject>& r) { return r.Get() == go; });
    if (!was) ExecuteEvent<IPointerEnterHandler>(go, [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
    now.push_back(go);
  }
  d.hovered = std::move(now);
}

void EventSystem::Press(PointerEventData& d) {
  GameObject* hit = d.currentRaycast.gameObject;
  d.eligibleForClick = true;
  d.dragging = false;
  // Restored before OnInitializePotentialDrag is sent below, so a handler's choice to clear it
  // lasts for this press.
  d.useDragThreshold = true;
  d.cancelled = false;
  d.pressPosition = d.position;
  d.pressRaycast = d.currentRaycast;
  // Pressing somewhere else than the selection drops it; selectables re-select on down.
  if (GetEventHandler<ISelectHandler>(hit) != m_selected.Get()) SetSelectedObject(nullptr);
  GameObject* press = GetEventHandler<IPointerDownHandler>(hit);
  if (press) ExecuteEvent<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  else press = GetEventHandler<IPointerClickHandler>(hit);
  // Assigned after OnPointerDown has run, so that handler does not yet see itself as the press
  // object.
  d.pointerPress = press;
  d.rawPointerPress = hit;
  d.pointerDrag = GetEventHandler<IDragHandler>(hit);
  if (GameObject* drag = d.pointerDrag.Get())
    ExecuteEvent<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(PointerEventData& d) {
  GameObject* drag = d.pointerDrag.Get();
  if (!drag) return;
  if (!d.dragging) {
    // A finger held still never starts a drag, even without the threshold: a
    // held scroll bar keeps stepping until the finger moves.
    if (d.delta == glm::vec2(0.0f)) return;
    const glm::vec2 moved = d.position - d.pressPosition;
    // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64 =
    // 100, which is not below 100, so the drag starts.
    if (d.useDragThreshold && glm::dot(moved, moved) < dragThreshold * dragThreshold) return;
    ExecuteEvent<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
    // An object that takes both press and drag keeps its press, so releasing over it still clicks
    // after a drag.
    if (GameObject* press = d.pointerPress.Get(); press && press != drag) {
      ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      d.eligibleForClick = false;
      // Cleared so that Release does not send this object a second pointer-up.
      d.pointerPress = nullptr;
      d.rawPointerPress = nullptr;
    }
  }
  // The sample that begins the drag also gets here, so OnBeginDrag is followed at once by the
  // first OnDrag.
  if (d.dragging && d.delta != glm::vec2(0.0f))
    ExecuteEvent<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerEventData& d, bool cancelled) {
  // Cleared before any handler runs, so a handler that cancels everything does
  // not release this press a second time.
  GameObject* press = d.pointerPress.Get();
  GameObject* drag = d.dragging ? d.pointerDrag.Get() : nullptr;
  const bool eligible = d.eligibleForClick;
  d.pointerPress = nullptr;
  d.pointerDrag = nullptr;
  d.dragging = false;
  d.eligibleForClick = false;
  d.cancelled = cancelled;
  // Removing the record from m_pointers could destroy it while `d` still refers to it; this copy
  // keeps it alive until the last handler returns.
  const std::shared_ptr<PointerEventData> keep = [&] {
    for (auto& p : m_pointers)
      if (p.get() == &d) return p;
    return std::shared_ptr<PointerEventData>();
  }();
  // Done before the events, so Pointer() no longer finds this press inside the handlers and
  // CancelAllPointers always gets nearer to its end.
  std::erase_if(m_pointers, [&](const auto& p) { return p.get() == &d; });
  if (press) ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // The lookup climbs from the object now under the pointer, so letting go over a button's label
  // still clicks the button, while letting go over another button clicks neither.
  if (!cancelled && press && eligible && GetEventHandler<IPointerClickHandler>(d.currentRaycast.gameObject) == press)
    ExecuteEvent<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  if (drag) ExecuteEvent<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  // A null target gives an empty chain, so every object still hovered gets its exit.
  UpdateHover(d, nullptr);
}

void EventSystem::CancelAllPointers() {
  // Takes the front afresh each time instead of iterating, because handlers called by Release may
  // remove other pointers.
  while (!m_pointers.empty()) {
    const std::shared_ptr<PointerEventData> p = m_pointers.front();
    Release(*p, true);
  }
}

ENG_COMPONENT(EventSystem);

}  // namespace eng
