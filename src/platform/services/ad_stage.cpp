/*
 * Keeps the banners and the one full-screen ad that are up, and turns presses on them into queued
 * callbacks. A press looks up its handler and hands it to deliver(), so the handler does not run
 * inside the press call; begin_frame() later posts the calls that are due. Banner models and press
 * handlers sit in two lists joined by id, which must change together.
 */
#include "platform/services/ad_stage.hpp"

#include <algorithm>

#include "platform/core/world.hpp"

namespace wh {
namespace {
constexpr double TIME_EPSILON = 1e-5;  // frame times add up with small float errors
}

std::string AdStage::label_for(AdNetwork network) {
  return "Test Ad - " + std::string(ad_network_name(network));
}

AdStage::AdStage(World& world) : world_(world), calls_(world) {
  if (!world.config().data_dir.empty())
    profile_ = AdProfile::load(world.config().data_dir / AdProfile::FILE_NAME);
}

AdStage::~AdStage() = default;

uint64_t AdStage::add_banner(BannerModel model, std::function<void()> on_press) {
  // Ids count up from 1 and are not reused, so a caller can keep 0 for "no banner".
  model.id = next_banner_++;
  if (model.label.empty()) model.label = label_for(model.network);
  banners_.push_back(model);
  banner_presses_.push_back({model.id, std::move(on_press)});
  return model.id;
}

void AdStage::remove_banner(uint64_t id) {
  std::erase_if(banners_, [id](const BannerModel& b) { return b.id == id; });
  std::erase_if(banner_presses_, [id](const BannerEntry& b) { return b.id == id; });
}

// The pointer leads into the banner list, so adding or removing a banner can leave it dangling.
const BannerModel* AdStage::banner(uint64_t id) const {
  for (const BannerModel& b : banners_)
    if (b.id == id) return &b;
  return nullptr;
}

bool AdStage::press_banner(uint64_t id) {
  for (const BannerEntry& b : banner_presses_)
    if (b.id == id) {
      if (b.on_press) deliver(b.on_press);
      return true;
    }
  return false;
}

bool AdStage::open_overlay(OverlayModel model, OverlayHandlers handlers) {
  if (overlay_) return false;
  model.shown_at = world_.clock().unscaled_time();
  if (model.label.empty()) model.label = label_for(model.network);
  overlay_ = std::move(model);
  overlay_handlers_ = std::move(handlers);
  return true;
}

float AdStage::overlay_seconds() const {
  return overlay_ ? float(world_.clock().unscaled_time() - overlay_->shown_at) : 0.0f;
}

bool AdStage::close_button_visible() const {
  // A sum of frame times such as 1.999995 still counts as 2 seconds, as the added 0.00001 lifts it
  // past the limit.
  return overlay_ && overlay_seconds() + TIME_EPSILON >= CLOSE_BUTTON_SECONDS;
}

bool AdStage::watched_to_end() const {
  return overlay_ && overlay_seconds() + TIME_EPSILON >= profile_.video_seconds;
}

bool AdStage::press_close() {
  if (!close_button_visible()) return false;
  // Read before the reset, since without an overlay the answer is false. With the default 5
  // seconds, closing after 3 passes false and after 6 passes true.
  const bool watched = watched_to_end();
  auto on_close = std::move(overlay_handlers_.on_close);
  overlay_.reset();
  overlay_handlers_ = {};
  if (on_close) deliver([on_close = std::move(on_close), watched] { on_close(watched); });
  return true;
}

bool AdStage::press_overlay() {
  if (!overlay_) return false;
  if (overlay_handlers_.on_press) deliver(overlay_handlers_.on_press);
  return true;
}

bool ads_overlay_active() {
  const World* w = World::current();
  const AdStage* stage = w ? w->find_system<AdStage>() : nullptr;
  return stage && stage->overlay_active();
}

}  // namespace wh
