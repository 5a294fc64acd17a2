#pragma once
// The in-app review service, as an app store offers it: an asynchronous
// request for a review flow, then launching that flow, which puts up a small
// in-game review card the player can dismiss. Every completion arrives at a
// later frame through the world's main-thread queue, never inside the call.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/system.hpp"
#include "platform/services/deferred_calls.hpp"

namespace wh {

class World;

// The review information a successful request hands out; launch it once.
struct ReviewFlow {
  uint64_t id = 0;
};

struct ReviewRequestResult {
  std::string error;  // empty on success
  ReviewFlow flow;    // valid (id != 0) on success
  bool ok() const { return error.empty(); }
};

// What the player sees; the UI draws it while `visible`.
struct ReviewCard {
  static constexpr const char* TITLE = "Enjoying Wildhaul?";
  static constexpr const char* TEXT = "Your rating helps other players find the game.";
  static constexpr const char* DISMISS_LABEL = "Not now";
  bool visible = false;
  bool dismissed = false;  // the last card was dismissed by the player
  uint64_t flow_id = 0;    // the flow that put the card up
  int times_shown = 0;
};

class ReviewService : public System {
 public:
  struct Settings {
    bool fail_requests = false;  // every request completes with `error_text` (tests)
    std::string error_text = "The review service is not available";
  };

  explicit ReviewService(World& world);

  using RequestDone = std::function<void(const ReviewRequestResult&)>;
  using LaunchDone = std::function<void(const std::string& error)>;

  // Starts a request; `done` runs at a later frame with an error or a flow.
  void request_review_flow(RequestDone done);
  // Shows the review card for `flow`. `done` runs at a later frame: when the
  // player has dismissed the card, at once if a card is already up (the store
  // shows one at a time and tells the game nothing), or with an error when the
  // flow is unknown or was launched before.
  void launch_review_flow(const ReviewFlow& flow, LaunchDone done);

  const ReviewCard& card() const { return card_; }
  // The card's dismiss button; false when no card is up.
  bool dismiss();

  Settings& settings() { return settings_; }
  int requests() const { return requests_; }

  void begin_frame() override { calls_.post_due(); }

 private:
  DeferredCalls calls_;
  Settings settings_;
  ReviewCard card_;
  LaunchDone card_done_;
  uint64_t next_flow_ = 1;
  std::vector<uint64_t> open_flows_;  // issued and not launched yet
  int requests_ = 0;
};

}  // namespace wh
