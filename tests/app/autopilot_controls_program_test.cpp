// With the on-screen controls set to never, the gun's buttons are not on the
// screen: the autopilot fires and reloads with the keys the player bound to
// them, and finishes a hunt through input only.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/program_support.hpp"
#include "flow/control_bindings.hpp"
#include "platform/input/bindings.hpp"
#include "platform/input/input_map.hpp"
#include "platform/store/store.hpp"

namespace wh::test {
namespace {

TEST(AutopilotControls, FiresWithTheBoundKeysWhenTheOnScreenControlsAreOff) {
  const char* content = std::getenv("WH_CONTENT_DIR");
  ASSERT_NE(content, nullptr);
  InputMap map;
  std::string error;
  ASSERT_TRUE(InputMap::load(std::filesystem::path(content) / "input.json", map, &error)) << error;
  // Fire moved to G, so only the player's bindings can say which key fires.
  Bindings bindings(map);
  const auto fire = bindings.find("Fire", 1);
  ASSERT_TRUE(fire);
  ASSERT_TRUE(bindings.bind(*fire, BindingSlot::Key, *control_from_name("g")).changed);

  ScratchDir data;
  {
    Store store(data.path() / "store.sqlite");
    store.set("levelUnlock", 5);
    store.set("Settings.OnScreenControls", 2);  // never
    ControlBindings::write(store, bindings);
    ASSERT_TRUE(store.flush());
  }
  // Level 5 ends with the lion's capture: only a dart that hits finishes it.
  const ProgramOutput r =
      run_wildhaul("--headless --speed 0 --autoplay --level 5 --data-dir " + data.str());
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("level 5 completed"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("autopilot: press g for Fire"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("autopilot: press r for Reload"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("FireBtn at ("), std::string::npos)
      << "no tap on a button that is not there";
}

}  // namespace
}  // namespace wh::test
