#pragma once
// Routines: resumable per-frame sequences written as C++20 coroutines.
//
//   eng::Routine Blink(Light* l) {
//     for (;;) { l->on = !l->on; co_await eng::WaitSeconds{0.5f}; }
//   }
//   StartRoutine(Blink(light));            // from any component
//
// A routine runs at once until its first co_await. Waits resume after the frame's
// Update pass (EndOfFrame after the late pass). Scaled waits follow the time scale
// (a 1 s wait never ends while the scale is 0); real-time waits do not. Awaiting
// another Routine runs it as a child and resumes when it ends. A routine stops
// when its owner component is destroyed or its object deactivated, or by
// StopRoutine. An exception escaping a routine is logged and ends it.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class Component;

struct WaitSeconds { float seconds; };          // [Unit: s] scaled time
struct WaitSecondsRealtime { float seconds; };  // [Unit: s] unscaled time
struct WaitFrames { int frames = 1; };          // resumes on frame (now + frames)
// g++ 12 destroys temporaries of a co_await expression twice. WaitUntil survives
// that (its destructor leaves nothing to free a second time), but a lambda written
// inside the co_await must not own anything either: capture pointers, references
// or plain values, or name the lambda first and pass the variable.
class WaitUntil {
 public:
  template <class F>
  WaitUntil(F&& f) : m_predicate(new std::function<bool()>(std::forward<F>(f))) {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                  "a predicate built inside co_await must not own resources (g++ 12 destroys it twice): "
                  "capture pointers or references, or name the lambda first");
  }
  WaitUntil(WaitUntil&& o) noexcept : m_predicate(std::exchange(o.m_predicate, nullptr)) {}
  WaitUntil(const WaitUntil&) = delete;
  WaitUntil& operator=(const WaitUntil&) = delete;
  ~WaitUntil() {
    delete m_predicate;
    m_predicate = nullptr;
  }
  std::function<bool()> Take() {
    std::function<bool()> f = m_predicate ? std::move(*m_predicate) : std::function<bool()>();
    delete m_predicate;
    m_predicate = nullptr;
    return f;
  }

 private:
  std::function<bool()>* m_predicate;
};
struct EndOfFrame {};

struct RoutineHandle {
  uint64_t id = 0;
  bool Valid() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class RoutineScheduler;

class Routine {
 public:
  struct WaitState {
    enum class Kind { None, Scaled, Realtime, Frames, Until, EndOfFrame, Child } kind = Kind::None;
    double until = 0.0;
    int64_t frame = 0;
    std::function<bool()> predicate;
    uint64_t child = 0;
  };

  struct promise_type {
    WaitState wait;
    std::exception_ptr error;
    RoutineScheduler* scheduler = nullptr;
    uint64_t id = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitSeconds w);
    std::suspend_always await_transform(WaitSecondsRealtime w);
    std::suspend_always await_transform(WaitFrames w);
    std::suspend_always await_transform(WaitUntil&& w);
    std::suspend_always await_transform(EndOfFrame);
    struct ChildAwaiter {
      bool done;
      bool await_ready() const noexcept { return done; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    ChildAwaiter await_transform(Routine child);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : m_handle(h) {}
  Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  Handle Release() { auto h = m_handle; m_handle = {}; return h; }
  bool Empty() const { return !m_handle; }

 private:
  Handle m_handle;
};

// Owned by the world; components reach it through StartRoutine/StopRoutine.
class RoutineScheduler {
 public:
  enum class Phase { AfterUpdate, EndOfFrame };

  ~RoutineScheduler();
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);
  void StopEverything();
  bool IsRunning(RoutineHandle handle) const;
  // Resumes every routine whose wait is over.
  void Resume(Phase phase);
  size_t Count() const;

 private:
  friend struct Routine::promise_type;
  struct Entry {
    uint64_t id;
    Routine::Handle handle;
    const Component* owner;
    std::shared_ptr<struct LifeToken> ownerLife;
    uint64_t parent = 0;
    bool finished = false;
    bool running = false;
    bool stopRequested = false;
  };
  uint64_t StartChild(Routine routine, uint64_t parentId, bool& finishedAtOnce);
  Entry* Find(uint64_t id);
  const Entry* Find(uint64_t id) const;
  // Runs the routine until its next wait; returns true when it finished.
  bool Step(Entry& e);
  void Finish(Entry& e);
  bool WaitOver(const Entry& e, Phase phase) const;
  void Compact();

  std::vector<std::unique_ptr<Entry>> m_entries;
  uint64_t m_nextId = 1;
  int m_depth = 0;
};

}  // namespace eng
