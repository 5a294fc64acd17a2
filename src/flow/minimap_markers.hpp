#pragma once
// The markers over the minimap's picture: one for the object the minimap
// follows, turned to its heading (none while that is an empty placeholder), and one for the current
// goal (the first active object tagged `goalTag`), kept at the picture's edge when the goal lies
// beyond it. Both are UI children of `view` (anchored at its centre); `map` is the minimap camera
// with its MinimapFollow.
//
//   {"type": "MinimapMarkers", "map": "Minimap/Map", "view": ".../MapView",
//    "playerMarker": ".../MapView/Player", "goalMarker": ".../MapView/Goal"}
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace wh {

class MinimapMarkers : public Component {
  WH_COMPONENT(MinimapMarkers)
 public:
  static constexpr float EDGE_MARGIN = 10;  // UI units inside the picture's edge

  ObjRef map;
  ObjRef view;
  ObjRef playerMarker;
  ObjRef goalMarker;
  std::string goalTag = "Goal";

  void describe(Fields& f) override;
  void late_update() override;

 private:
  void place_player();
  void place_goal();
  Object* first_active_goal();

  // Every object tagged `goalTag`, active or not, in tree order; gathered
  // again only when the world's layout changes, read for their flags each frame.
  std::vector<ObjRef> tagged_;
  uint64_t tagged_layout_ = ~uint64_t(0);
};

}  // namespace wh
