/*
 * Issues single-use flow ids and trades one for the review card, answering through deferred calls.
 * One card is up at a time, and its completion waits in card_done_ until dismiss() queues it.
 */
#include "platform/services/review_service.hpp"

#include <algorithm>

#include "platform/core/world.hpp"

namespace wh {

ReviewService::ReviewService(World& world) : calls_(world) {}

void ReviewService::request_review_flow(RequestDone done) {
  ++requests_;
  ReviewRequestResult result;
  if (settings_.fail_requests) {
    result.error = settings_.error_text;
  } else {
    result.flow.id = next_flow_++;
    open_flows_.push_back(result.flow.id);
  }
  calls_.add([done = std::move(done), result] {
    if (done) done(result);
  });
}

void ReviewService::launch_review_flow(const ReviewFlow& flow, LaunchDone done) {
  auto it = std::find(open_flows_.begin(), open_flows_.end(), flow.id);
  if (it == open_flows_.end()) {
    calls_.add([done = std::move(done)] {
      if (done) done("unknown or already launched review flow");
    });
    return;
  }
  // Spent before the card is checked, so a flow launched while another card is up is used up too,
  // and launching it again gives the error.
  open_flows_.erase(it);
  if (card_.visible) {
    calls_.add([done = std::move(done)] {
      if (done) done({});
    });
    return;
  }
  card_.visible = true;
  card_.dismissed = false;
  card_.flow_id = flow.id;
  ++card_.times_shown;
  card_done_ = std::move(done);
}

bool ReviewService::dismiss() {
  if (!card_.visible) return false;
  card_.visible = false;
  card_.dismissed = true;
  calls_.add([done = std::move(card_done_)] {
    if (done) done({});
  });
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  card_done_ = nullptr;
  return true;
}

}  // namespace wh
