#pragma once
// Timed sequences: C++20 coroutines hosted by a component.
//
//   Sequence waitlevelComplete() {
//     co_await wait(2.0f);          // game seconds: frozen while the time scale is 0
//     co_await next_frame();
//     co_await wait_unscaled(1.0f); // real seconds
//   }
//   start_sequence(waitlevelComplete());
//
// The first step runs inside start_sequence; a sequence whose host is
// destroyed is dropped without running further.
#include <coroutine>
#include <cstdint>
#include <utility>

namespace wh {

enum class WakeKind { NextFrame, GameTime, UnscaledTime };

struct Wake {
  WakeKind kind = WakeKind::NextFrame;
  double at = 0;       // game or unscaled time to reach
  uint64_t frame = 0;  // frame in which the wait began
};

class Sequence {
 public:
  struct promise_type {
    Wake wake;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Sequence() { reset(); }

  Handle release() { return std::exchange(h_, {}); }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

struct WaitAwaiter {
  WakeKind kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

inline WaitAwaiter wait(float game_seconds) {
  return {WakeKind::GameTime, game_seconds};
}
inline WaitAwaiter wait_unscaled(float seconds) {
  return {WakeKind::UnscaledTime, seconds};
}
inline WaitAwaiter next_frame() {
  return {WakeKind::NextFrame, 0};
}

}  // namespace wh
