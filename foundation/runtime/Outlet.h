#pragma once
// Outlet<T>: a single-consumer slot through which the framework hands one service
// (T, a consumer interface) to the one piece of code that consumes it.
//
//   outlet.Connect([] { ... });  // false: no consumer yet, called once one is set
//   outlet.SetConsumer(c);       // throws when one is already set or c is null
//
// Main thread only.

#include <functional>
#include <memory>
#include <stdexcept>

namespace Ventrix::Base::Runtime {

template <class T>
class Outlet {
 public:
  const std::shared_ptr<T>& Consumer() const { return _consumer; }

  // Stores the consumer, then runs and forgets the waiting connection callback.
  // Throws std::logic_error("Consumer already set.") when one is set (the first is
  // kept) and std::invalid_argument("Consumer cannot be null") for null.
  void SetConsumer(std::shared_ptr<T> consumer) {
    if (_consumer) throw std::logic_error("Consumer already set.");
    if (!consumer) throw std::invalid_argument("Consumer cannot be null");
    _consumer = std::move(consumer);
    if (_connectionCallback) {
      auto callback = std::move(_connectionCallback);
      _connectionCallback = nullptr;
      callback();
    }
  }

  // True when a consumer is already set (the listener is neither kept nor called);
  // otherwise keeps the listener, replacing an earlier one, and returns false.
  bool Connect(std::function<void()> listener) {
    if (_consumer) return true;
    _connectionCallback = std::move(listener);
    return false;
  }

 private:
  std::shared_ptr<T> _consumer;
  std::function<void()> _connectionCallback;
};

}  // namespace Ventrix::Base::Runtime
