#pragma once
// The input map: named axes and buttons and the device controls behind them,
// read from content/input.json.
//
// {"axes": [
//   {"name": "Horizontal", "negative": ["left", "a"], "positive": ["right", "d"],
//    "sensitivity": 3, "gravity": 3, "snap": true},
//   {"name": "Horizontal", "axis": "pad left x", "dead": 0.19},
//   {"name": "Jump", "positive": ["space", "pad a"]}]}
//
// An entry is either button-driven ("positive"/"negative" lists of keys,
// pointer buttons and gamepad buttons) or analog ("axis": mouse movement or a
// gamepad axis). Several entries may share a name; the axis of that name is
// the one of largest magnitude among them, and its button is held while any
// positive control of any of them is held.
//
// Button-driven axes move toward -1/0/1 at `sensitivity` units per second and
// fall back to rest at `gravity` units per second (unscaled time, so pausing
// the game does not freeze the controls); `snap` jumps to 0 first when the
// direction reverses. Analog axes read the device value times `sensitivity`
// (mouse: pixels moved this frame; gamepad: -1..1 with `dead` as dead zone),
// negated by `invert`.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/input/controls.hpp"

namespace wh {

struct InputEntry {
  std::string name;
  std::vector<Control> positive;
  std::vector<Control> negative;
  std::optional<AnalogAxis> axis;
  float sensitivity = 3;  // buttons: units per second toward the target; analog: multiplier
  float gravity = 3;      // buttons: units per second back to 0
  float dead = 0.001f;    // analog: magnitudes below this read 0
  float scale = 1;        // buttons: the value at full press (look keys turn as fast as a stick)
  bool snap = false;
  bool invert = false;
};

class InputMap {
 public:
  // Parses map text; on failure returns false with "label: /json/pointer: problem".
  static bool parse(std::string_view text, std::string_view label, InputMap& out,
                    std::string* error);
  static bool load(const std::filesystem::path& file, InputMap& out, std::string* error);

  void add(InputEntry entry);
  const std::vector<InputEntry>& entries() const { return entries_; }
  // Indices into entries() of every entry with this name; null if none.
  const std::vector<size_t>* find(std::string_view name) const;

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<InputEntry> entries_;
  std::unordered_map<std::string, std::vector<size_t>, Hash, std::equal_to<>> by_name_;
};

}  // namespace wh
