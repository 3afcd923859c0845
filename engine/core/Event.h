#pragma once
// Event<Args...>: a multicast call-back list.
//
// Starts empty, so raising needs no test. Handlers may subscribe or unsubscribe
// (themselves or others) while the event is being raised: a handler removed
// during a raise is not called afterwards, and one added during a raise is first
// called by the next raise. Raising allocates nothing.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

using EventToken = uint64_t;  // 0 is never a valid token

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Subscribe(Handler handler) {
    const EventToken token = ++m_lastToken;
    m_entries.push_back({token, std::move(handler)});
    return token;
  }
  // Returns false when the token is unknown (already removed).
  bool Unsubscribe(EventToken token) {
    for (auto& e : m_entries) {
      if (e.token == token) {
        e.token = 0;
        m_dirty = true;
        if (m_raising == 0) Compact();
        return true;
      }
    }
    return false;
  }
  void Clear() {
    for (auto& e : m_entries) e.token = 0;
    m_dirty = true;
    if (m_raising == 0) Compact();
  }

  void Raise(Args... args) {
    ++m_raising;
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
      if (m_entries[i].token == 0) continue;
      // Copy: the handler may unsubscribe itself, which must not destroy the
      // function object while it runs.
      Handler h = m_entries[i].handler;
      h(args...);
    }
    if (--m_raising == 0 && m_dirty) Compact();
  }
  void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

  size_t Count() const {
    size_t n = 0;
    for (const auto& e : m_entries) n += e.token != 0;
    return n;
  }
  bool Empty() const { return Count() == 0; }

 private:
  struct Entry {
    EventToken token;
    Handler handler;
  };
  void Compact() {
    std::erase_if(m_entries, [](const Entry& e) { return e.token == 0; });
    m_dirty = false;
  }
  std::vector<Entry> m_entries;
  EventToken m_lastToken = 0;
  int m_raising = 0;
  bool m_dirty = false;
};

}  // namespace eng
