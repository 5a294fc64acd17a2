#pragma once
// An event of an ad object that any number of handlers can subscribe to, as
// the networks' SDKs offer them. Kits raise events only from their delivery
// queue (a later frame), never inside the call that caused them.
#include <functional>
#include <vector>

namespace wh {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  void subscribe(Handler handler) {
    if (handler) handlers_.push_back(std::move(handler));
  }
  size_t subscribers() const { return handlers_.size(); }

  // For the kits. A handler that subscribes while the event runs is called next time.
  void raise(Args... args) const {
    const std::vector<Handler> now = handlers_;
    for (const Handler& h : now) h(args...);
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace wh
