/*
 * Keeps three copies of the bindings in step: the Bindings object, the entries in the store and
 * the map in Input. The constructor takes the defaults from the input map, lays the stored set
 * over them through read() and hands the result back to Input. Later edits change the object first
 * and then go through changed(), which stores and applies it. read() and write() are static and
 * work on whatever store and bindings they are given.
 */
#include "flow/control_bindings.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <set>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/store/store.hpp"
#include "platform/store/store_system.hpp"

namespace wh {
namespace {

constexpr std::string_view PREFIX = "Bindings.";
// Indexed by the BindingSlot value, so the order must follow that type. The names are part of the
// stored keys: after a rename, read() would take the old entries for unknown ones and drop them.
constexpr const char* SLOT_NAMES[BINDING_SLOTS] = {"Key", "AltKey", "Pad"};

Store& store_of(World& world) {
  return world.system<StoreSystem>().store();
}

std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

// The first control found twice among the slots of `b` (either action of it), if any.
std::optional<std::pair<size_t, size_t>> doubly_bound(const Bindings& b, Control& which) {
  const auto& actions = b.actions();
  for (size_t a = 0; a < actions.size(); ++a)
    for (size_t s = 0; s < BINDING_SLOTS; ++s) {
      const auto c = b.slots(a)[s];
      // Without this, two empty slots would count as one control bound twice.
      if (!c) continue;
      // Within the same action the search starts one slot further on, so a slot is not compared
      // with itself and each pair is looked at once.
      for (size_t a2 = a; a2 < actions.size(); ++a2)
        for (size_t s2 = (a2 == a ? s + 1 : 0); s2 < BINDING_SLOTS; ++s2)
          if (b.slots(a2)[s2] == c) {
            which = *c;
            return std::pair{a, a2};
          }
    }
  return std::nullopt;
}

}  // namespace

ControlBindings::ControlBindings(World& world) : world_(world) {
  Input& input = world.system<Input>();
  bindings_ = Bindings(input.map());
  // The result can be ignored: with nothing stored, bindings_ simply keeps the defaults.
  read(store_of(world), bindings_);
  input.set_map(bindings_.apply());
}

// Uses the action's first name only. An action named "Turn" with sign -1 gives
// "Bindings.Turn.Negative.AltKey" for slot 1.
std::string ControlBindings::store_key(const Bindings& b, size_t action, BindingSlot slot) {
  const BindingAction& a = b.actions()[action];
  return fmt::format("{}{}.{}.{}", PREFIX, a.names.front(), a.sign > 0 ? "Positive" : "Negative",
                     SLOT_NAMES[size_t(slot)]);
}

bool ControlBindings::read(Store& store, Bindings& b) {
  const auto& values = store.values();
  const bool any = std::any_of(values.begin(), values.end(),
                               [](const auto& kv) { return kv.first.starts_with(PREFIX); });
  // Leaves both `b` and the store untouched, so a player without stored bindings stays on the
  // defaults.
  if (!any) return false;
  std::vector<std::string> problems;
  std::set<std::string, std::less<>> known;
  for (size_t a = 0; a < b.actions().size(); ++a) {
    Bindings::Slots slots;
    std::string problem;  // a stored code of no control it can take, else the slots missing
    std::vector<std::string> missing;
    for (size_t s = 0; s < BINDING_SLOTS; ++s) {
      const std::string key = store_key(b, a, BindingSlot(s));
      // Noted even when the slot is missing or an earlier code was bad; a key left out here would
      // be reported and erased as unknown below.
      known.insert(key);
      if (!store.has(key)) {
        missing.push_back(SLOT_NAMES[s]);
        continue;
      }
      const int code = store.get(key);
      if (problem.empty() && (!Bindings::control_of_code(code, slots[s]) ||
                              (slots[s] && !Bindings::accepts(BindingSlot(s), *slots[s]))))
        problem =
            fmt::format("{} ({} {} is no control it can take)", b.label(a), SLOT_NAMES[s], code);
    }
    if (problem.empty() && !missing.empty())
      problem = missing.size() == BINDING_SLOTS
                    ? fmt::format("{} (not stored)", b.label(a))
                    : fmt::format("{} (no {})", b.label(a), join(missing));
    if (problem.empty()) {
      // An action takes its stored slots together or not at all; one bad slot sends the whole
      // action back to its defaults.
      b.set_slots(a, slots);
    } else {
      b.reset(a);
      problems.push_back(problem);
    }
  }
  // A reset can cause a new clash, hence the loop. Say A and B are both stored on K, and C is
  // stored on A's default: the first round resets A and B, the second finds A and C on one control
  // and resets those.
  Control twice = 0;
  while (auto pair = doubly_bound(b, twice)) {
    problems.push_back(
        pair->first == pair->second
            ? fmt::format("{} (\"{}\" twice)", b.label(pair->first), control_name(twice))
            : fmt::format("{} and {} (both on \"{}\")", b.label(pair->first), b.label(pair->second),
                          control_name(twice)));
    // Defaults never bind a control twice, so this ends with both on theirs.
    if (b.slots(pair->first) == b.default_slots(pair->first) &&
        b.slots(pair->second) == b.default_slots(pair->second))
      break;
    b.reset(pair->first);
    b.reset(pair->second);
  }
  std::vector<std::string> unknown;
  for (const auto& [key, _] : values)
    if (key.starts_with(PREFIX) && !known.contains(key)) unknown.push_back(key);
  if (problems.empty() && unknown.empty()) return true;
  std::vector<std::string> said;
  if (!problems.empty())
    said.push_back(fmt::format(
        "the stored bindings of {} cannot be used; those inputs have their defaults again",
        join(problems)));
  if (!unknown.empty())
    said.push_back(fmt::format("stored bindings of no input were dropped: {}", join(unknown)));
  Log::warning("input bindings: {}", fmt::format("{}", fmt::join(said, "; ")));
  // The keys were collected first because erasing while walking the store's values could
  // invalidate the iteration. The flush in write() follows the erasures.
  for (const std::string& key : unknown) store.erase(key);
  write(store, b);
  return true;
}

// Writes empty slots too, as the code for nothing bound; read() would treat an absent key as
// damage and reset the action.
void ControlBindings::write(Store& store, const Bindings& b) {
  for (size_t a = 0; a < b.actions().size(); ++a)
    for (size_t s = 0; s < BINDING_SLOTS; ++s)
      store.set(store_key(b, a, BindingSlot(s)), Bindings::code_of(b.slots(a)[s]));
  store.flush();
}

void ControlBindings::changed() {
  write(store_of(world_), bindings_);
  world_.system<Input>().set_map(bindings_.apply());
}

Bindings::Result ControlBindings::bind(size_t action, BindingSlot slot, Control c) {
  const Bindings::Result r = bindings_.bind(action, slot, c);
  // A bind that changed nothing costs no write or flush; the caller still gets the result.
  if (r.changed) changed();
  return r;
}

void ControlBindings::unbind(size_t action, BindingSlot slot) {
  bindings_.unbind(action, slot);
  changed();
}

// The defaults are stored like any other set, so the next start reads them from the store.
void ControlBindings::reset() {
  bindings_.reset();
  changed();
}

}  // namespace wh
