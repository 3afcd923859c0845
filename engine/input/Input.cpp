/*
 * Turns a queue of fed events into one consistent picture of fingers, keys and text per frame.
 * Feed only appends; BeginFrame drops finished fingers, clears the per-frame values, carries out a
 * requested cancel, then applies the queue in order and raises the finger events. Events that
 * would hide a phase from readers go back into the queue for the next frame. All of it lives in
 * one static State, which the readers query directly.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace eng {

Event<const Finger&> Input::onFingerDown;
Event<const Finger&> Input::onFingerMove;
Event<const Finger&> Input::onFingerUp;

namespace {

using SourceKey = std::pair<bool, int64_t>;  // (is mouse, platform id)

struct State {
  std::vector<InputEvent> pending;
  std::map<SourceKey, int> down;  // sources whose finger is down -> finger index
  // Also holds fingers that ended this frame, so it can be longer than `down`.
  std::vector<Finger> fingers;
  std::string text;
  bool back = false;
  bool submit = false;
  bool focused = true;
  bool cancelAll = false;
};

State& S() {
  static State s;
  return s;
}

Finger* FingerAt(int index) {
  for (Finger& f : S().fingers)
    if (f.index == index) return &f;
  return nullptr;
}

// A finger that ended this frame is still listed and keeps its index: if finger 0 lifts and
// another touch lands in the same frame, the new one gets 1. The mouse prefers 0 but takes the
// lowest free index when 0 is in use.
int LowestFreeIndex(int preferred) {
  if (preferred >= 0 && !FingerAt(preferred)) return preferred;
  for (int i = 0; i < Input::kMaxFingers; ++i)
    if (!FingerAt(i)) return i;
  return -1;
}

bool IsPointerEvent(InputEvent::Type t) {
  using T = InputEvent::Type;
  return t == T::TouchDown || t == T::TouchMove || t == T::TouchUp || t == T::TouchCancel || t == T::MouseDown ||
         t == T::MouseMove || t == T::MouseUp;
}

}  // namespace

void Input::Feed(const InputEvent& e) { S().pending.push_back(e); }

void Input::InjectTouchDown(int64_t source, glm::vec2 p) { Feed({InputEvent::Type::TouchDown, source, p, {}, true}); }
void Input::InjectTouchMove(int64_t source, glm::vec2 p) { Feed({InputEvent::Type::TouchMove, source, p, {}, true}); }
void Input::InjectTouchUp(int64_t source, glm::vec2 p) { Feed({InputEvent::Type::TouchUp, source, p, {}, true}); }
void Input::InjectBack() { Feed({InputEvent::Type::BackKey, 0, {}, {}, true}); }
void Input::InjectSubmit() { Feed({InputEvent::Type::Submit, 0, {}, {}, true}); }
void Input::InjectText(std::string_view utf8) { Feed({InputEvent::Type::Text, 0, {}, std::string(utf8), true}); }

// Also discards events still queued and sets focus back to true.
void Input::Reset() {
  State& s = S();
  s = State{};
}

void Input::CancelAll() { S().cancelAll = true; }

void Input::BeginFrame() {
  State& s = S();
  // Comes first, so indices of fingers that finished last frame are free again for this frame's
  // downs.
  std::erase_if(s.fingers, [](const Finger& f) { return !f.IsDown(); });
  for (Finger& f : s.fingers) {
    f.phase = FingerPhase::Stationary;
    f.delta = glm::vec2(0.0f);
  }
  s.text.clear();
  s.back = false;
  s.submit = false;

  // Done before the queue is applied, so a down waiting there starts a new finger. Later moves and
  // ups of a cancelled source find no entry in `down` and are ignored.
  if (s.cancelAll) {
    s.cancelAll = false;
    for (Finger& f : s.fingers) {
      f.phase = FingerPhase::Cancelled;
      onFingerUp.Raise(f);
    }
    s.down.clear();
  }

  std::vector<InputEvent> events;
  // Handlers raised below may call Feed; the swap lets them append to `pending` without disturbing
  // the vector being walked.
  events.swap(s.pending);
  std::vector<InputEvent> later;
  std::set<SourceKey> waiting;      // sources with an event held back: the rest of theirs wait too
  std::set<int> transitioned;       // finger indices that went down or up this frame
  std::set<SourceKey> sourcesDone;  // sources that went down or up this frame
  using T = InputEvent::Type;
  for (InputEvent& e : events) {
    // Keys, text and focus are never held back. Focus takes effect in queue order: text fed before
    // a focus loss is kept, text after it is dropped.
    if (!IsPointerEvent(e.type)) {
      if (e.type == T::BackKey) s.back = true;
      else if (e.type == T::Submit) s.submit = true;
      else if (e.type == T::Text) { if (s.focused) s.text += e.text; }
      else if (e.type == T::Focus) s.focused = e.focused;
      continue;
    }
    const bool mouse = e.type == T::MouseDown || e.type == T::MouseMove || e.type == T::MouseUp;
    // All mouse events share source 0, and the flag keeps them apart from a touch whose id is 0.
    const SourceKey key{mouse, mouse ? 0 : e.source};
    // Once one event of a source waits, its later ones must too, or an up could overtake its own
    // down.
    if (waiting.count(key)) { later.push_back(std::move(e)); continue; }
    auto it = s.down.find(key);
    Finger* f = it == s.down.end() ? nullptr : FingerAt(it->second);
    const bool isDown = e.type == T::TouchDown || e.type == T::MouseDown;
    if (isDown) {
      if (f) continue;  // already down: a repeated down changes nothing
      // Lifted earlier this frame: the new down waits, so readers see the Ended frame first.
      if (sourcesDone.count(key)) { waiting.insert(key); later.push_back(std::move(e)); continue; }
      const int index = LowestFreeIndex(mouse ? 0 : -1);
      if (index < 0) continue;  // more fingers than slots
      if (transitioned.count(index)) { waiting.insert(key); later.push_back(std::move(e)); continue; }
      Finger nf;
      nf.index = index;
      nf.phase = FingerPhase::Began;
      nf.position = nf.startPosition = e.position;
      s.fingers.push_back(nf);
      s.down[key] = index;
      transitioned.insert(index);
      sourcesDone.insert(key);
      onFingerDown.Raise(*FingerAt(index));
      continue;
    }
    if (!f) continue;  // moves and ups of fingers we never saw go down
    // A down, move and up fed together give Began now; next frame the move and the up both apply,
    // and the finger reads Ended with the whole movement in its delta.
    if (f->phase == FingerPhase::Began) {  // let the Began frame be seen first
      waiting.insert(key);
      later.push_back(std::move(e));
      continue;
    }
    // Adds up over the frame: x going 10, 14, 20 gives 4 + 6 = 10.
    f->delta += e.position - f->position;
    f->position = e.position;
    if (e.type == T::TouchMove || e.type == T::MouseMove) {
      f->phase = FingerPhase::Moved;
      onFingerMove.Raise(*f);
    } else {
      f->phase = e.type == T::TouchCancel ? FingerPhase::Cancelled : FingerPhase::Ended;
      // The source is forgotten at once, while the finger stays listed until the next BeginFrame.
      s.down.erase(it);
      transitioned.insert(f->index);
      sourcesDone.insert(key);
      onFingerUp.Raise(*f);
    }
  }
  // Anything fed by the handlers above waits for the next frame too.
  later.insert(later.end(), std::make_move_iterator(s.pending.begin()), std::make_move_iterator(s.pending.end()));
  // Held-back events go ahead of newly fed ones, which keeps each source's order.
  s.pending = std::move(later);
  // Fingers were appended in order of arrival, and a reused low index may have come last.
  std::sort(s.fingers.begin(), s.fingers.end(), [](const Finger& a, const Finger& b) { return a.index < b.index; });
}

const std::vector<Finger>& Input::Fingers() { return S().fingers; }
// Points into the finger list, so don't keep it past the next BeginFrame, which erases and
// reorders entries.
const Finger* Input::GetFinger(int index) { return FingerAt(index); }
int Input::TouchCount() { return static_cast<int>(S().fingers.size()); }
bool Input::BackPressed() { return S().back; }
bool Input::SubmitPressed() { return S().submit; }
const std::string& Input::Text() { return S().text; }
bool Input::HasFocus() { return S().focused; }

}  // namespace eng
