// The ad manager's share of a frame once start-up is over and no native ad
// waits: its own per-frame step, the on-screen view of the ads, and a whole
// frame with and without the manager (the same objects otherwise).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ads/ad_overlay_view.hpp"
#include "ads/ads_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/services/ad_stage.hpp"
#include "platform/store/store_system.hpp"

namespace wh {
namespace {

constexpr float FRAME = 1.0f / 60;

// The manager with its listeners, or the same objects without components.
std::string scene(bool with_manager) {
  const std::string listeners = with_manager ? R"("children": [
        {"name": "UnityAdsEventListener", "components": [{"type": "UnityAdsEventListener"}]},
        {"name": "ApplovinCustomEvents", "components": [{"type": "ApplovinCustomEvents"}]},
        {"name": "AdmobEvent", "components": [{"type": "AdmobEvent"}]},
        {"name": "ChartboostEvent", "components": [{"type": "ChartboostEvent"}]}])"
                                             : R"("children": [{"name": "UnityAdsEventListener"},
        {"name": "ApplovinCustomEvents"}, {"name": "AdmobEvent"}, {"name": "ChartboostEvent"}])";
  const std::string components =
      with_manager ? R"("components": [{"type": "AdsManager", "RewardedVideoActive": true}],)" : "";
  return R"({"objects": [{"name": "Adsmanager", )" + components + listeners + "}]}";
}

// A world whose ads have all loaded, a banner is up and the native ad is in.
class SettledWorld {
 public:
  explicit SettledWorld(bool with_manager) {
    Log::set_stderr(false);
    char tmpl[] = "/tmp/wildhaul-bench-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    dir_ = dir ? dir : "/tmp";
    world_ = std::make_unique<World>(WorldConfig{"/nonexistent", dir_, 1, true});
    for (AdBehaviour& b : world_->system<AdStage>().profile().networks) b.load_latency = 0.1f;
    world_->system<StoreSystem>().store().set(AdsManager::GDPR_KEY, 1);
    world_->load_scene_text(scene(with_manager), "bench");
    for (int i = 0; i < 300; ++i) world_->step(FRAME);  // start-up, banner, native ad
  }
  ~SettledWorld() {
    world_.reset();
    std::error_code ec;
    if (dir_.string().rfind("/tmp/wildhaul-bench-", 0) == 0) std::filesystem::remove_all(dir_, ec);
  }
  World& world() { return *world_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<World> world_;
};

void ads_manager_step_no_native_waiting(benchmark::State& state) {
  SettledWorld w(true);
  AdsManager* m = AdsManager::Instance;
  if (!m || m->nativeLoaded || !m->adNative) {
    state.SkipWithError("the manager did not settle");
    return;
  }
  for (auto _ : state) {
    m->update();
    benchmark::DoNotOptimize(m->nativeLoaded);
  }
}
BENCHMARK(ads_manager_step_no_native_waiting);

void ads_overlay_view_step_one_banner(benchmark::State& state) {
  SettledWorld w(true);
  AdOverlayView* view = w.world().find_component<AdOverlayView>();
  if (!view || view->banner_count() != 1) {
    state.SkipWithError("no banner on screen");
    return;
  }
  for (auto _ : state) view->update();
}
BENCHMARK(ads_overlay_view_step_one_banner);

void ads_frame_with_manager(benchmark::State& state) {
  SettledWorld w(true);
  for (auto _ : state) w.world().step(FRAME);
}
BENCHMARK(ads_frame_with_manager);

void ads_frame_without_manager(benchmark::State& state) {
  SettledWorld w(false);
  for (auto _ : state) w.world().step(FRAME);
}
BENCHMARK(ads_frame_without_manager);

}  // namespace
}  // namespace wh
