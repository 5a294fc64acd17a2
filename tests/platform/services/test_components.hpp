#pragma once
// Small components the service tests put into their worlds.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"

namespace wh::test {

// Runs an action from its update hook, on its first frame.
class Caller : public Component {
  WH_COMPONENT(Caller)
 public:
  std::function<void()> action;
  void update() override {
    if (action) std::exchange(action, nullptr)();
  }
};

// Receives the applovin kit's event words, as the game's listener object does.
class WordCatcher : public Component {
  WH_COMPONENT(WordCatcher)
 public:
  std::shared_ptr<std::vector<std::string>> events;
  void onAppLovinEventReceived(std::string word) {
    if (events) events->push_back(word);
  }
  static void register_operations(Operations<WordCatcher>& ops) {
    ops.add("onAppLovinEventReceived", &WordCatcher::onAppLovinEventReceived);
  }
};

}  // namespace wh::test
