/*
 * Plays a player's review prompts through a TestWorld: ask for a flow, step frames until its
 * completion runs, launch the flow, then dismiss the card. Completions write into locals captured
 * by reference, mostly optionals, so a completion that has not run yet differs from one that
 * reported an empty error. Checks before a step show that a completion waits for a later frame,
 * and checks after it read the result.
 */
#include "platform/services/review_service.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "support/test_world.hpp"
#include "test_components.hpp"

namespace wh::test {
namespace {

TEST(ReviewService, TwoRequestsCompleteIndependentlyAtALaterFrame) {
  TestWorld w;
  ReviewService& review = w->system<ReviewService>();
  std::optional<ReviewRequestResult> first, second;
  review.request_review_flow([&](const ReviewRequestResult& r) { first = r; });
  review.request_review_flow([&](const ReviewRequestResult& r) { second = r; });
  EXPECT_FALSE(first || second) << "a completion ran inside the request";
  w.step();
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->ok());
  EXPECT_TRUE(second->ok());
  // Id 0 stands for no flow, as the failing request below shows, so a good flow must have another
  // id.
  EXPECT_NE(first->flow.id, 0u);
  EXPECT_NE(first->flow.id, second->flow.id);
  EXPECT_EQ(review.requests(), 2);
}

TEST(ReviewService, ARequestMadeInAnUpdateHookCompletesAtALaterFrame) {
  TestWorld w;
  ReviewService& review = w->system<ReviewService>();
  bool done = false;
  // The hook runs inside the first step, so this request is made in the middle of a frame. Its
  // completion must wait for the second step.
  w->create_object("Caller")->add_component<Caller>()->action = [&] {
    review.request_review_flow([&](const ReviewRequestResult&) { done = true; });
  };
  w.step();
  EXPECT_FALSE(done) << "completed in the frame of the request";
  w.step();
  EXPECT_TRUE(done);
}

TEST(ReviewService, LaunchShowsTheCardUntilThePlayerDismissesIt) {
  TestWorld w;
  ReviewService& review = w->system<ReviewService>();
  std::vector<ReviewFlow> flows;
  for (int i = 0; i < 2; ++i)
    review.request_review_flow([&](const ReviewRequestResult& r) { flows.push_back(r.flow); });
  w.step();
  ASSERT_EQ(flows.size(), 2u);

  std::optional<std::string> first_done, second_done;
  review.launch_review_flow(flows[0], [&](const std::string& e) { first_done = e; });
  EXPECT_TRUE(review.card().visible);
  EXPECT_EQ(review.card().flow_id, flows[0].id);

  // The store shows one card at a time: the second launch ends without one.
  review.launch_review_flow(flows[1], [&](const std::string& e) { second_done = e; });
  w.step();
  ASSERT_TRUE(second_done);
  // An empty string means no error: a launch made while another card is up ends normally, though
  // it showed nothing.
  EXPECT_EQ(*second_done, "");
  EXPECT_FALSE(first_done) << "the first flow ends only when its card goes";
  EXPECT_EQ(review.card().flow_id, flows[0].id);
  EXPECT_EQ(review.card().times_shown, 1);

  EXPECT_TRUE(review.dismiss());
  EXPECT_FALSE(review.card().visible);
  EXPECT_TRUE(review.card().dismissed);
  EXPECT_FALSE(first_done) << "the completion ran inside dismiss";
  w.step();
  ASSERT_TRUE(first_done);
  EXPECT_EQ(*first_done, "");
  EXPECT_FALSE(review.dismiss()) << "no card is up";
}

TEST(ReviewService, AFailingRequestReportsItsErrorAndGivesNoFlowToLaunch) {
  TestWorld w;
  ReviewService& review = w->system<ReviewService>();
  review.settings().fail_requests = true;
  review.settings().error_text = "store unreachable";
  std::optional<ReviewRequestResult> result;
  review.request_review_flow([&](const ReviewRequestResult& r) { result = r; });
  w.step();
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->ok());
  EXPECT_EQ(result->error, "store unreachable");
  EXPECT_EQ(result->flow.id, 0u);

  std::optional<std::string> launched;
  // The failed request left a flow with id 0. Launching it must still call the completion, with an
  // error text, and show no card.
  review.launch_review_flow(result->flow, [&](const std::string& e) { launched = e; });
  EXPECT_FALSE(review.card().visible);
  w.step();
  ASSERT_TRUE(launched);
  EXPECT_FALSE(launched->empty());
}

TEST(ReviewService, AFlowLaunchesOnce) {
  TestWorld w;
  ReviewService& review = w->system<ReviewService>();
  ReviewFlow flow;
  review.request_review_flow([&](const ReviewRequestResult& r) { flow = r.flow; });
  w.step();
  review.launch_review_flow(flow, nullptr);
  // Taking the card down first matters. With a card still up, a second launch would end with an
  // empty error, so the error expected below can only come from the flow being used up.
  review.dismiss();
  std::optional<std::string> again;
  review.launch_review_flow(flow, [&](const std::string& e) { again = e; });
  w.step();
  EXPECT_FALSE(review.card().visible);
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->empty());
}

}  // namespace
}  // namespace wh::test
