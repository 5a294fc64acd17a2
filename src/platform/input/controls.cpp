/*
 * Translates between the controls' index numbers and the text names used for them, through one
 * constant table per kind of device. control_name() finds the right table by stepping through the
 * index space, and control_from_name() searches by calling it, so both directions share the same
 * spelling. The tables are indexed by enum value, which ties their order to the enums in the
 * header.
 */
#include "platform/input/controls.hpp"

#include <array>

namespace wh {
namespace {

// Must follow the order of Key exactly. The array's size comes from the enum, so a key added there
// without a name here still compiles, but leaves a null pointer at the end that control_name()
// would turn into a string.
constexpr std::array<const char*, KEY_COUNT> KEY_NAMES = {
    "a",        "b",         "c",      "d",          "e",           "f",         "g",
    "h",        "i",         "j",      "k",          "l",           "m",         "n",
    "o",        "p",         "q",      "r",          "s",           "t",         "u",
    "v",        "w",         "x",      "y",          "z",           "0",         "1",
    "2",        "3",         "4",      "5",          "6",           "7",         "8",
    "9",        "space",     "escape", "return",     "tab",         "backspace", "up",
    "down",     "left",      "right",  "left shift", "right shift", "left ctrl", "right ctrl",
    "left alt", "right alt", "f1",     "f2",         "f3",          "f4",        "f5",
    "f6",       "f7",        "f8",     "f9",         "f10",         "f11",       "f12"};

constexpr std::array<const char*, POINTER_BUTTON_COUNT> POINTER_NAMES = {"mouse 0", "mouse 1",
                                                                         "mouse 2"};

constexpr std::array<const char*, GAMEPAD_BUTTON_COUNT> PAD_NAMES = {"pad a",
                                                                     "pad b",
                                                                     "pad x",
                                                                     "pad y",
                                                                     "pad back",
                                                                     "pad guide",
                                                                     "pad start",
                                                                     "pad left stick",
                                                                     "pad right stick",
                                                                     "pad left shoulder",
                                                                     "pad right shoulder",
                                                                     "pad dpad up",
                                                                     "pad dpad down",
                                                                     "pad dpad left",
                                                                     "pad dpad right"};

// Indexed by AnalogAxis, mouse axes first; a name out of place would silently select another axis.
constexpr std::array<const char*, size_t(AnalogAxis::COUNT)> AXIS_NAMES = {
    "mouse x",     "mouse y",     "mouse wheel",      "pad left x",       "pad left y",
    "pad right x", "pad right y", "pad left trigger", "pad right trigger"};

}  // namespace

// The match is exact, including case and spaces. The loop ends before CONTROL_COUNT, so the "?" of
// an unknown control is never matched.
std::optional<Control> control_from_name(std::string_view name) {
  for (Control c = 0; c < CONTROL_COUNT; ++c)
    if (control_name(c) == name) return c;
  return std::nullopt;
}

std::string control_name(Control c) {
  if (c < KEY_COUNT) return KEY_NAMES[c];
  // Each subtraction rebases the index to the next table. With 63 keys and 3 pointer buttons,
  // control 64 becomes 1, "mouse 1", and control 66 becomes 3, then 0, "pad a".
  c = Control(c - KEY_COUNT);
  if (c < POINTER_BUTTON_COUNT) return POINTER_NAMES[c];
  c = Control(c - POINTER_BUTTON_COUNT);
  if (c < GAMEPAD_BUTTON_COUNT) return PAD_NAMES[c];
  return "?";
}

std::optional<AnalogAxis> analog_axis_from_name(std::string_view name) {
  for (size_t i = 0; i < AXIS_NAMES.size(); ++i)
    if (name == AXIS_NAMES[i]) return AnalogAxis(i);
  return std::nullopt;
}

}  // namespace wh
