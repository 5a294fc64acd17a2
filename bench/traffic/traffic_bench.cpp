// Cost of the city's traffic per frame: traffic cars (mover, kinematic body,
// look-ahead sensor, spinning axles) and pedestrians (mover, trigger,
// animator) of the city's own generated content, in groups of ten on square
// loops side by side, all driving and walking, stepped through whole frames.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/paths/waypoint_mover.hpp"

namespace wh {
namespace {

using nlohmann::json;

// Builds a scene as JSON text from one car and one walker of the city's content, loads it into a
// World and times its steps. `prototypes` cuts the two members out, `group` clones one ten times
// round a square path and rewrites its references, and `city` lays the groups out on a grid. The
// scene's root must be called "Traffic", since the rewritten references and the lookup in
// `traffic_frame` both start from that name.
constexpr int PER_GROUP = 10;

// The first car of the ring road and the first pedestrian of the city.
struct Prototypes {
  json car, walker;
};

// The result points into `o` and lasts only as long as it does; `prototypes` copies what it finds
// before its document goes.
const json* child(const json& o, const std::string& name) {
  for (const json& c : o["children"])
    if (c["name"] == name) return &c;
  return nullptr;
}

Prototypes prototypes() {
  std::ifstream in(std::string(WH_CONTENT_DIR) + "/templates/CityLife.json");
  const json life = json::parse(in);
  const json& traffic = *child(life["objects"][0], "Traffic");
  Prototypes p;
  p.car = *child(*child(traffic, "Ring"), "Car0");
  p.walker = *child(*child(*child(traffic, "SouthWest"), "Walk00"), "Walker0");
  return p;
}

// `proto`, named `name`, its references moved from `from` (its group in the
// city) to `to`.
json member(const json& proto, const std::string& name, const std::string& from,
            const std::string& to) {
  std::string text = proto.dump();
  // Replaces in the dumped text, so references at any depth are caught, paths that go on below
  // `from` included. Stepping on by `to.size()` skips the text just put in, so a `to` that
  // contains `from` cannot loop forever.
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  json m = json::parse(text);
  m["name"] = name;
  return m;
}

json square_path(float x, float z, float side) {
  json points = json::array();
  const int per_side = int(side / 5);
  for (int s = 0; s < 4; ++s)
    for (int i = 0; i < per_side; ++i) {
      // Each side starts on its corner and stops one step short of the next, so no corner comes
      // twice. With side 100 there are 20 points per side, 5 apart: the first side runs from z to
      // z + 95, and the second opens at z + 100.
      const float t = side * float(i) / float(per_side);
      const float px[4] = {x, x + t, x + side, x + side - t};
      const float pz[4] = {z + t, z + side, z + side - t, z};
      points.push_back({px[s], 0, pz[s]});
    }
  // The extra braces make the components an array of one, which `group` reads back as
  // components[0].
  return {{"name", "Path"}, {"components", {{{"type", "WaypointPath"}, {"points", points}}}}};
}

json group(const std::string& name, const json& path, const json& proto,
           const std::string& proto_group, const std::string& proto_name, float speed) {
  const std::string me = "Traffic/" + name;
  json members = json::array(), refs = json::array();
  members.push_back(path);
  for (int k = 0; k < PER_GROUP; ++k) {
    const std::string n = "M" + std::to_string(k);
    // Two rewrites: first the member's own path, such as CityLife/Traffic/Ring/Car0 to
    // Traffic/Cars0/M0, then the path it follows, CityLife/Traffic/Ring/Path to
    // Traffic/Cars0/Path.
    const json named = member(proto, n, proto_group + "/" + proto_name, me + "/" + n);
    members.push_back(member(named, n, proto_group + "/Path", me + "/Path"));
    refs.push_back(me + "/" + n);
  }
  // A car square has 80 waypoints, so WPDiff is 8; a walker square has 48, and the integer
  // division gives 4.
  const int waypoints = int(path["components"][0]["points"].size());
  return {{"name", name},
          {"components",
           {{{"type", "TrafficManager"},
             {"Cars", refs},
             {"TotalWP", waypoints},
             {"WPDiff", waypoints / PER_GROUP},
             {"StartSpeed", speed}}}},
          {"children", members}};
}

std::string city(int cars, int pedestrians) {
  const Prototypes p = prototypes();
  json groups = json::array();
  // Runs on through both loops, so walkers take the grid cells after the cars: with 100 cars,
  // cells 0 to 9 are theirs and walkers start at 10, in the second row. Counts must be multiples
  // of PER_GROUP, as the division drops the rest.
  int n = 0;
  for (int g = 0; g < cars / PER_GROUP; ++g, ++n)
    groups.push_back(group("Cars" + std::to_string(g),
                           square_path(float(n % 10) * 150, float(n / 10) * 150, 100), p.car,
                           "CityLife/Traffic/Ring", "Car0", 9));
  for (int g = 0; g < pedestrians / PER_GROUP; ++g, ++n)
    groups.push_back(group("Walkers" + std::to_string(g),
                           square_path(float(n % 10) * 150, float(n / 10) * 150, 60), p.walker,
                           "CityLife/Traffic/SouthWest/Walk00", "Walker0", 1.6f));
  return json{{"objects", {{{"name", "Traffic"}, {"children", groups}}}}}.dump();
}

void traffic_frame(benchmark::State& state) {
  Log::set_stderr(false);
  const int cars = int(state.range(0)), pedestrians = int(state.range(1));
  World world(WorldConfig{WH_CONTENT_DIR, "/tmp", 1, true});
  std::string error;
  if (!world.load_scene_text(city(cars, pedestrians), "traffic-bench", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // One second of frames before the check and the timing, so that the members have set off.
  for (int i = 0; i < 60; ++i) world.step(1.0f / 60);
  // Everyone is on the move: nothing stands in anybody's way.
  std::vector<WaypointMover*> movers;
  world.find("Traffic")->get_components_in_children(movers);
  int moving = 0;
  for (const WaypointMover* m : movers) moving += m->speed > 0;
  if (moving != cars + pedestrians) {
    state.SkipWithError("not everyone is moving");
    return;
  }
  for (auto _ : state) world.step(1.0f / 60);
  state.counters["cars"] = cars;
  state.counters["pedestrians"] = pedestrians;
}
BENCHMARK(traffic_frame)
    ->Name("traffic_100_cars_200_pedestrians_frame")
    ->Args({100, 200})
    ->Unit(benchmark::kMillisecond);
// Same walkers, ten times the cars: the gap to the run above is the cost of 900 more cars.
BENCHMARK(traffic_frame)
    ->Name("traffic_1000_cars_200_pedestrians_frame")
    ->Args({1000, 200})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wh
