/*
 * Runs coroutines as entries in a scheduler. Starting a routine steps it at once, and each
 * co_await goes through an await_transform that records in the promise what the routine waits for.
 * Resume then checks those records once per phase and steps the entries whose wait is over. Step
 * and Finish work as a pair: Step runs the coroutine to its next suspension, and Finish destroys
 * the frame, stops its children and wakes a waiting parent. Finished entries stay in the list
 * until Compact.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

// ---------------------------------------------------------------- promise

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  wait = {};
  wait.kind = WaitState::Kind::Scaled;
  // The deadline is absolute on the scaled clock: at 2.0 s a wait of 0.5 s stores 2.5, and the
  // first AfterUpdate pass at or past 2.5 resumes the routine.
  wait.until = Time::TimeSinceStart() + w.seconds;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitSecondsRealtime w) {
  wait = {};
  wait.kind = WaitState::Kind::Realtime;
  wait.until = Time::UnscaledTime() + w.seconds;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitFrames w) {
  wait = {};
  wait.kind = WaitState::Kind::Frames;
  // At least one frame is waited, so 0 or a negative count acts as 1. On frame 10, a count of 3
  // stores 13.
  wait.frame = Time::FrameCount() + std::max(1, w.frames);
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil&& w) {
  wait = {};
  wait.kind = WaitState::Kind::Until;
  wait.predicate = w.Take();
  return {};
}
std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
  wait = {};
  wait.kind = WaitState::Kind::EndOfFrame;
  return {};
}
// Runs the child inside the parent's own co_await. A result of {true} means the parent does not
// suspend, which covers an empty child, a missing scheduler and a child that ends before its first
// wait. Otherwise the parent suspends with the child's id, which Finish later compares before
// waking it.
Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
  wait = {};
  if (!scheduler || child.Empty()) return {true};
  bool finished = false;
  const uint64_t childId = scheduler->StartChild(std::move(child), id, finished);
  if (finished) return {true};
  wait.kind = WaitState::Kind::Child;
  wait.child = childId;
  return {false};
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (m_handle) m_handle.destroy();
    m_handle = o.m_handle;
    o.m_handle = {};
  }
  return *this;
}

// Frees a frame that was never handed to a scheduler. After Release the handle is null and nothing
// happens here.
Routine::~Routine() {
  if (m_handle) m_handle.destroy();
}

// ---------------------------------------------------------------- scheduler

RoutineScheduler::~RoutineScheduler() { StopEverything(); Compact(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (routine.Empty()) return {};
  auto e = std::make_unique<Entry>();
  e->id = m_nextId++;
  // From here the entry owns the frame, and Finish destroys it.
  e->handle = routine.Release();
  e->owner = owner;
  e->ownerLife = owner ? owner->Life() : nullptr;
  // Both fields must be set before the first Step, because a co_await on a child in that first run
  // already reads them.
  e->handle.promise().scheduler = this;
  e->handle.promise().id = e->id;
  Entry& ref = *e;
  m_entries.push_back(std::move(e));
  const uint64_t id = ref.id;
  // The entry may move in the vector while the routine runs (it can start others),
  // but it is heap-allocated, so the reference stays good.
  if (Step(ref)) Finish(ref);
  return {id};
}

uint64_t RoutineScheduler::StartChild(Routine routine, uint64_t parentId, bool& finishedAtOnce) {
  const Entry* parent = Find(parentId);
  // A child takes over its parent's owner and life token, so StopAll and the dead-owner check in
  // Resume reach it too.
  Component* owner = parent ? const_cast<Component*>(parent->owner) : nullptr;
  auto e = std::make_unique<Entry>();
  e->id = m_nextId++;
  e->handle = routine.Release();
  e->owner = owner;
  e->ownerLife = parent ? parent->ownerLife : nullptr;
  e->parent = parentId;
  e->handle.promise().scheduler = this;
  e->handle.promise().id = e->id;
  Entry& ref = *e;
  m_entries.push_back(std::move(e));
  finishedAtOnce = false;
  if (Step(ref)) {
    // Finished before its first wait: the parent continues at once, without
    // being resumed from here (it is the caller).
    ref.parent = 0;
    Finish(ref);
    finishedAtOnce = true;
  }
  return ref.id;
}

// A running coroutine cannot destroy its own frame, so a stop that arrives meanwhile only sets
// stopRequested. Once resume returns, the true result tells the caller to call Finish.
bool RoutineScheduler::Step(Entry& e) {
  e.running = true;
  ++m_depth;
  e.handle.resume();
  --m_depth;
  e.running = false;
  if (e.stopRequested) return true;
  return e.handle.done();
}

void RoutineScheduler::Finish(Entry& e) {
  if (e.finished) return;
  // Set before the frame is destroyed, since destructors of the routine's locals may call back
  // into the scheduler and must find this entry already closed.
  e.finished = true;
  if (e.handle) {
    auto& p = e.handle.promise();
    // The exception is stored in the promise, which is part of the frame, so it is reported before
    // destroy. A stopped routine's error is not logged.
    if (p.error && !e.stopRequested) {
      try {
        std::rethrow_exception(p.error);
      } catch (const std::exception& ex) {
        Log::Exception(std::string("Routine of ") + (e.owner && e.ownerLife && e.ownerLife->alive ? e.owner->ToString() : "a destroyed object") + " failed: " + ex.what());
      } catch (...) {
        Log::Exception("Routine failed with an unknown exception");
      }
    }
    e.handle.destroy();
    e.handle = {};
  }
  // Children of a finished or stopped routine stop with it.
  for (auto& other : m_entries)
    if (!other->finished && other->parent == e.id) {
      other->stopRequested = true;
      if (!other->running) Finish(*other);
    }
  // A child that ended by itself, even through an exception, resumes its parent right here instead
  // of in a later pass. If that ends the parent too, the nested Finish goes on to the grandparent.
  if (e.parent != 0 && !e.stopRequested) {
    Entry* parent = Find(e.parent);
    if (parent && !parent->finished && !parent->running &&
        parent->handle.promise().wait.kind == Routine::WaitState::Kind::Child &&
        parent->handle.promise().wait.child == e.id) {
      parent->handle.promise().wait = {};
      if (Step(*parent)) Finish(*parent);
    }
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  Entry* e = Find(handle.id);
  if (!e || e->finished) return;
  e->stopRequested = true;
  if (!e->running) Finish(*e);
}

// Indexing with a fresh size check tolerates entries added during the loop. A null owner matches
// the routines started without one.
void RoutineScheduler::StopAll(const Component* owner) {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    Entry& e = *m_entries[i];
    if (e.owner == owner && !e.finished) {
      e.stopRequested = true;
      if (!e.running) Finish(e);
    }
  }
}

void RoutineScheduler::StopEverything() {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    Entry& e = *m_entries[i];
    if (!e.finished) {
      e.stopRequested = true;
      if (!e.running) Finish(e);
    }
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const Entry* e = Find(handle.id);
  return e && !e->finished;
}

// Finished entries can linger until Compact, so they are left out. Children count as routines of
// their own.
size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->finished; }));
}

// Ids start at 1 and are not reused, so a default handle or one whose entry was compacted finds
// nothing.
RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) {
  for (auto& e : m_entries)
    if (e->id == id) return e.get();
  return nullptr;
}
const RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
  for (auto& e : m_entries)
    if (e->id == id) return e.get();
  return nullptr;
}

bool RoutineScheduler::WaitOver(const Entry& e, Phase phase) const {
  const auto& w = e.handle.promise().wait;
  using K = Routine::WaitState::Kind;
  switch (w.kind) {
    case K::None: return phase == Phase::AfterUpdate;
    case K::Scaled: return phase == Phase::AfterUpdate && Time::TimeSinceStart() >= w.until;
    case K::Realtime: return phase == Phase::AfterUpdate && Time::UnscaledTime() >= w.until;
    case K::Frames: return phase == Phase::AfterUpdate && Time::FrameCount() >= w.frame;
    // The predicate is called once per AfterUpdate pass until it returns true.
    case K::Until: return phase == Phase::AfterUpdate && w.predicate && w.predicate();
    case K::EndOfFrame: return phase == Phase::EndOfFrame;
    case K::Child: return false;  // the child resumes its parent when it ends
  }
  return false;
}

void RoutineScheduler::Resume(Phase phase) {
  // Routines started during this pass lie beyond the count and have already run to their first
  // wait, so they are first checked in the next pass.
  const size_t count = m_entries.size();
  for (size_t i = 0; i < count && i < m_entries.size(); ++i) {
    Entry& e = *m_entries[i];
    if (e.finished || e.running) continue;
    if (e.owner && (!e.ownerLife || !e.ownerLife->alive)) {
      // Marking it as stopped keeps Finish from logging an error or waking the parent.
      e.stopRequested = true;
      Finish(e);
      continue;
    }
    if (!WaitOver(e, phase)) continue;
    if (Step(e)) Finish(e);
  }
  // A depth above 0 means Resume was called from inside a routine, while outer Step and Finish
  // calls still hold references to entries that Compact could free.
  if (m_depth == 0) Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(m_entries, [](const auto& e) { return e->finished; });
}

}  // namespace eng
