/*
 * Turns map text into an InputMap in layers: the document, then each entry, then the button or
 * analog fields, down to single numbers, booleans and control names. Each reader is given the JSON
 * pointer of its value, so a refusal at any depth throws a MapError that says where it happened,
 * and parse() turns that into one message. The map is built aside and handed over only when the
 * whole document was accepted, so a refused file leaves the caller's map as it was. Entries stay
 * in file order, with an index from each name to their positions beside them.
 */
#include "platform/input/input_map.hpp"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/content_json.hpp"

namespace wh {
namespace {

using nlohmann::json;

// Thrown inside the parser only, caught in parse(): carries the pointer.
struct MapError {
  std::string pointer;
  std::string problem;
};

// A field missing from this set is refused, so a new field needs its key here as well as a reader.
// "scale" is not among them: entries read from a file keep its default of 1.
const std::set<std::string, std::less<>> ENTRY_KEYS = {
    "name", "positive", "negative", "axis", "sensitivity", "gravity", "dead", "snap", "invert"};

std::vector<Control> read_controls(const json& list, const std::string& at) {
  if (!list.is_array()) throw MapError{at, "expected a list of control names"};
  std::vector<Control> out;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string here = fmt::format("{}/{}", at, i);
    if (!list[i].is_string()) throw MapError{here, "expected a control name"};
    const auto c = control_from_name(list[i].get<std::string>());
    if (!c) throw MapError{here, fmt::format("unknown control \"{}\"", list[i].get<std::string>())};
    out.push_back(*c);
  }
  return out;
}

float read_number(const json& v, const std::string& at, bool allow_negative) {
  if (!v.is_number()) throw MapError{at, "expected a number"};
  const double d = v.get<double>();
  // Written as a negated <= so that NaN, which fails every comparison, is refused too. The check
  // has to come before the cast: converting a double beyond the float range, such as 1e39, is
  // undefined.
  if (!(std::fabs(d) <= double(std::numeric_limits<float>::max())))
    throw MapError{at, "expected a number within the range of a float"};
  const float f = float(d);
  if (!allow_negative && f < 0) throw MapError{at, "must not be negative"};
  return f;
}

bool read_bool(const json& v, const std::string& at) {
  if (!v.is_boolean()) throw MapError{at, "expected true or false"};
  return v.get<bool>();
}

// Fields left out keep the defaults of InputEntry, so an entry without "gravity" falls back at 3
// units per second.
void read_button_fields(const json& e, const std::string& at, InputEntry& out) {
  if (e.contains("positive")) out.positive = read_controls(e["positive"], at + "/positive");
  if (e.contains("negative")) out.negative = read_controls(e["negative"], at + "/negative");
  if (e.contains("gravity")) out.gravity = read_number(e["gravity"], at + "/gravity", false);
  if (e.contains("snap")) out.snap = read_bool(e["snap"], at + "/snap");
}

void read_analog_fields(const json& e, const std::string& at, InputEntry& out) {
  // The caller has already found "axis" in the entry; operator[] on a const json object must not
  // be asked for a missing key.
  if (!e["axis"].is_string()) throw MapError{at + "/axis", "expected an axis name"};
  const std::string name = e["axis"].get<std::string>();
  out.axis = analog_axis_from_name(name);
  if (!out.axis) throw MapError{at + "/axis", fmt::format("unknown axis \"{}\"", name)};
  // The default of 3 is a speed for buttons; for an analog entry the field is a multiplier, so it
  // starts at 1. read_entry() reads "sensitivity" after this, so a value in the file still wins.
  out.sensitivity = 1;
  if (e.contains("dead")) out.dead = read_number(e["dead"], at + "/dead", false);
}

InputEntry read_entry(const json& e, const std::string& at) {
  if (!e.is_object()) throw MapError{at, "expected an object"};
  for (const auto& [key, _] : e.items())
    if (!ENTRY_KEYS.contains(key)) throw MapError{at + "/" + key, "unknown field"};
  // The order matters: the key must exist before it is indexed, and be a string before get(),
  // whose own exception type parse() does not catch around read_map().
  if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
    throw MapError{at + "/name", "every entry needs a name"};
  const bool analog = e.contains("axis");
  const bool buttons = e.contains("positive") || e.contains("negative");
  // Equal means both kinds or neither, and both are refused. An empty "positive" list still counts
  // as button-driven.
  if (analog == buttons)
    throw MapError{at, "an entry has either \"axis\" or \"positive\"/\"negative\" controls"};
  InputEntry out;
  out.name = e["name"].get<std::string>();
  if (analog)
    read_analog_fields(e, at, out);
  else
    read_button_fields(e, at, out);
  if (e.contains("sensitivity"))
    out.sensitivity = read_number(e["sensitivity"], at + "/sensitivity", false);
  if (e.contains("invert")) out.invert = read_bool(e["invert"], at + "/invert");
  return out;
}

void read_map(const json& doc, InputMap& out) {
  if (!doc.is_object()) throw MapError{"", "expected an object with \"axes\""};
  for (const auto& [key, _] : doc.items())
    if (key != "axes") throw MapError{"/" + key, "unknown field"};
  if (!doc.contains("axes") || !doc["axes"].is_array())
    throw MapError{"/axes", "expected a list of entries"};
  const json& axes = doc["axes"];
  for (size_t i = 0; i < axes.size(); ++i) out.add(read_entry(axes[i], fmt::format("/axes/{}", i)));
}

}  // namespace

bool InputMap::parse(std::string_view text, std::string_view label, InputMap& out,
                     std::string* error) {
  InputMap parsed;
  json doc;
  std::string problem;
  if (!parse_content_json(text, label, doc, problem)) {
    if (error) *error = problem;
    return false;
  }
  try {
    read_map(doc, parsed);
  } catch (const MapError& e) {
    // A problem with the document itself has an empty pointer and is shown as "/". A deeper one
    // reads like "content/input.json: /axes/1/dead: must not be negative".
    if (error)
      *error = fmt::format("{}: {}: {}", label, e.pointer.empty() ? "/" : e.pointer, e.problem);
    return false;
  }
  out = std::move(parsed);
  return true;
}

bool InputMap::load(const std::filesystem::path& file, InputMap& out, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = fmt::format("{}: cannot be read", file.string());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str(), file.string(), out, error);
}

void InputMap::add(InputEntry entry) {
  // The index is taken before the entry is appended, so size() is the position it is about to get,
  // and the name is read before the move empties it. Two "Horizontal" entries added first give
  // that name the list 0, 1.
  by_name_[entry.name].push_back(entries_.size());
  entries_.push_back(std::move(entry));
}

// The list belongs to the map, so the pointer must not be kept once the map is replaced or
// destroyed.
const std::vector<size_t>* InputMap::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : &it->second;
}

}  // namespace wh
