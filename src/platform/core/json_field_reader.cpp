/*
 * Walks a JSON object field by field through a stack of frames, one for each open object, array or
 * record. Every visit goes through lookup, which finds the value in the top frame and notes its
 * key as used, so keys nobody asked for can be reported later. Absent fields leave the caller's
 * value alone. The first error is kept with its JSON pointer, and from then on lookup finds
 * nothing, so the remaining visits change no fields. References are queued in the unit, not
 * resolved here.
 */
#include "platform/core/json_field_reader.hpp"

#include "platform/core/content_json.hpp"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace wh {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool parse_hex_colour(const std::string& s, Vec4& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  float c[4] = {1, 1, 1, 1};
  // Each pass takes two digits after the '#', and i / 2 picks the channel: "#ff8000" gives 255,
  // 128 and 0, so 1.0, about 0.502 and 0.0. With only six digits the alpha stays at its initial 1.
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    const int hi = hex_digit(s[i + 1]), lo = hex_digit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    c[i / 2] = float(hi * 16 + lo) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// A JSON number as an int: whole and within int's range.
bool whole_number(const nlohmann::json& j, int& out) {
  double d = 0;
  // Unsigned values are tested first because is_number_integer is true for them too, and one above
  // the int64 range would come out negative there.
  if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() > std::uint64_t(INT_MAX)) return false;
    out = int(j.get<std::uint64_t>());
    return true;
  }
  if (j.is_number_integer()) {
    const std::int64_t n = j.get<std::int64_t>();
    if (n < INT_MIN || n > INT_MAX) return false;
    out = int(n);
    return true;
  }
  if (!j.is_number_float()) return false;
  d = j.get<double>();
  // 3.0 is accepted as 3 while 3.5 is refused. NaN fails the floor comparison and infinity the
  // range test, so the cast below only sees values an int can hold.
  if (std::floor(d) != d || d < double(INT_MIN) || d > double(INT_MAX)) return false;
  out = int(d);
  return true;
}

// A JSON number as a float: finite and within float's range.
bool float_number(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // Written as a negated <= so that NaN, for which every comparison is false, is refused along
  // with values that are too large.
  if (!(std::fabs(d) <= double(std::numeric_limits<float>::max()))) return false;
  out = float(d);
  return true;
}

constexpr const char* NOT_A_FLOAT = "expected a number within the range of a float";

}  // namespace

JsonFieldReader::JsonFieldReader(const nlohmann::json& object, std::string pointer,
                                 SceneLoader::Unit& unit)
    : unit_(unit) {
  // The frame points at the caller's JSON and does not copy it, so that object must outlive the
  // reader and stay unchanged.
  stack_.push_back({&object, std::move(pointer), {}});
}

void JsonFieldReader::fail(const std::string& pointer, const std::string& what) {
  // Only the first failure is recorded; later ones are often just its consequences.
  if (!error_.empty()) return;
  error_ = what;
  error_pointer_ = pointer;
}

// Returns null when the field is absent, when the enclosing array was absent, or when an earlier
// error stopped the reading. The pointer is filled in only when a value is returned.
const nlohmann::json* JsonFieldReader::lookup(std::string_view name, std::string& pointer) {
  if (!error_.empty()) return nullptr;
  Frame& f = stack_.back();
  if (!f.node) return nullptr;
  // Most fields are absent: the pointer is made only for one that is there.
  if (f.node->is_array()) {
    // Inside an array the name is the element's index in decimal, so "2" picks the third element.
    // The copy gives strtoul the terminating null that a string_view lacks. Elements are not noted
    // as used, since only objects are checked for unknown keys.
    const size_t index = std::strtoul(std::string(name).c_str(), nullptr, 10);
    if (index >= f.node->size()) return nullptr;
    pointer = f.pointer + "/" + json_pointer_token(name);
    return &(*f.node)[index];
  }
  auto it = f.node->find(name);
  if (it == f.node->end()) return nullptr;
  pointer = f.pointer + "/" + json_pointer_token(name);
  // The view is taken from the key stored in the JSON, not from the name argument, which may be
  // gone by the time the used keys are compared.
  const std::string_view key = it.key();
  if (!f.uses(key)) f.used.push_back(key);
  return &*it;
}

void JsonFieldReader::visit(std::string_view name, bool& v) {
  std::string p;
  const nlohmann::json* j = lookup(name, p);
  if (!j) return;
  // An explicit null is a wrong type here, unlike in visit_ref, where it counts as absent.
  if (!j->is_boolean()) return fail(p, "expected true or false");
  v = j->get<bool>();
}

void JsonFieldReader::visit(std::string_view name, int& v) {
  std::string p;
  const nlohmann::json* j = lookup(name, p);
  if (!j) return;
  if (!whole_number(*j, v)) fail(p, "expected a whole number from -2147483648 to 2147483647");
}

void JsonFieldReader::visit(std::string_view name, float& v) {
  std::string p;
  const nlohmann::json* j = lookup(name, p);
  if (!j) return;
  if (!j->is_number()) return fail(p, "expected a number");
  if (!float_number(*j, v)) return fail(p, NOT_A_FLOAT);
}

void JsonFieldReader::visit(std::string_view name, std::string& v) {
  std::string p;
  const nlohmann::json* j = lookup(name, p);
  if (!j) return;
  if (!j->is_string()) return fail(p, "expected a text");
  v = j->get<std::string>();
}

// Returns true only when all n numbers were read. On failure some of out may already be written,
// so callers pass a temporary and assign their vector only on success.
bool JsonFieldReader::read_floats(std::string_view name, float* out, int n) {
  std::string p;
  const nlohmann::json* j = lookup(name, p);
  if (!j) return false;
  if (!j->is_array() || int(j->size()) != n) {
    fail(p, "expected an array of " + std::to_string(n) + " numbers");
    return false;
  }
  for (int i = 0; i < n; ++i) {
    const nlohmann::json& e = (*j)[size_t(i)];
    if (!e.is_number() || !float_number(e, out[i])) {
      // The error names the element: a text in second place under "/pos" is reported at "/pos/1".
      fail(p + "/" + std::to_string(i), e.is_number() ? NOT_A_FLOAT : "expected a number");
      return false;
    }
  }
  return true;
}

void JsonFieldReader::visit(std::string_view name, Vec2& v) {
  float f[2];
  if (read_floats(name, f, 2)) v = {f[0], f[1]};
}

void JsonFieldReader::visit(std::string_view name, Vec3& v) {
  float f[3];
  if (read_floats(name, f, 3)) v = {f[0], f[1], f[2]};
}

void JsonFieldReader::visit(std::string_view name, Vec4& v) {
  std::string p;
  const nlohmann::json* j = lookup(name, p);
  if (!j) return;
  if (j->is_string()) {
    if (!parse_hex_colour(j->get<std::string>(), v)) fail(p, "expected a colour \"#rrggbb[aa]\"");
    return;
  }
  if (!j->is_array() || (j->size() != 3 && j->size() != 4))
    return fail(p, "expected a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"");
  // Starting from ones makes a three-number colour opaque. Numbers are not clamped, so channels
  // above 1 pass through.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j->size(); ++i) {
    if (!(*j)[i].is_number()) return fail(p + "/" + std::to_string(i), "expected a number");
    if (!float_number((*j)[i], c[i])) return fail(p + "/" + std::to_string(i), NOT_A_FLOAT);
  }
  v = {c[0], c[1], c[2], c[3]};
}

void JsonFieldReader::visit_ref(std::string_view name, const RefTarget& ref) {
  std::string p;
  const nlohmann::json* j = lookup(name, p);
  // A null from lookup may also mean an earlier error, which says nothing about whether this
  // reference is there.
  if (!error_.empty()) return;
  if (!j || j->is_null()) {
    if (ref.required) {
      // lookup leaves the pointer empty for an absent field, so the place where it should have
      // been is put together here. An explicit null already has its pointer.
      if (p.empty()) p = stack_.back().pointer + "/" + json_pointer_token(name);
      fail(p, "missing required reference");
    }
    return;
  }
  if (!j->is_string() || j->get<std::string>().empty()) return fail(p, "expected an object path");
  unit_.refs.push_back({ref, j->get<std::string>(), p});
}

// Pushes a frame even when the array is absent or of the wrong type, so end_array must always
// follow. In that case the frame has no node, the current length is returned, and the elements
// visited keep their values.
std::size_t JsonFieldReader::begin_array(std::string_view name, std::size_t current) {
  std::string p;
  const nlohmann::json* j = lookup(name, p);
  if (j && !j->is_array()) {
    fail(p, "expected an array");
    j = nullptr;
  }
  stack_.push_back({j, p, {}});
  return j ? j->size() : current;
}

void JsonFieldReader::end_array() {
  stack_.pop_back();
}

// Unlike begin_array, this pushes a frame only when it returns true, so end_record must be called
// only then.
bool JsonFieldReader::begin_record(std::string_view name) {
  std::string p;
  const nlohmann::json* j = lookup(name, p);
  if (!j) return false;
  if (!j->is_object()) {
    fail(p, "expected an object");
    return false;
  }
  stack_.push_back({j, p, {}});
  return true;
}

void JsonFieldReader::end_record() {
  // The check has to come before the pop, while the frame still holds the record's used keys.
  check_unknown(stack_.back());
  stack_.pop_back();
}

void JsonFieldReader::check_unknown(const Frame& f) {
  // Reports the first key that no field asked for. After an earlier error, keys may be unmarked
  // merely because reading stopped, but fail then keeps the earlier message.
  if (!f.node || !f.node->is_object()) return;
  for (auto it = f.node->begin(); it != f.node->end(); ++it)
    if (!f.uses(it.key()))
      return fail(f.pointer + "/" + json_pointer_token(it.key()), "unknown field");
}

std::string JsonFieldReader::first_unknown(
    const std::set<std::string, std::less<>>& ignored) const {
  // The outermost object has no end_record, so its leftover keys are asked for here. The answer
  // means something only after all fields were visited without an error, since lookups stop
  // marking keys once one occurs. An empty result means no such key was found.
  const Frame& f = stack_.front();
  for (auto it = f.node->begin(); it != f.node->end(); ++it)
    if (!f.uses(it.key()) && !ignored.count(it.key())) return it.key();
  return {};
}

}  // namespace wh
