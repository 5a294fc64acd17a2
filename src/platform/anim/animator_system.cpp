/*
 * Evaluates the registered animators with the frame's delta time, and loads controllers and clip
 * sets from JSON on first request. Both loaders check the name, look in their cache and, on a
 * miss, read the file and store the result, good or faulty. Compiling a controller comes back
 * through clip_set for the sets it looks up, so controllers share them. The animator list holds
 * plain pointers it does not own, so an animator has to be removed before it is destroyed.
 */
#include "platform/anim/animator_system.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/anim/animator.hpp"
#include "platform/core/content_json.hpp"
#include "platform/core/json_field_reader.hpp"
#include "platform/core/world.hpp"

namespace wh {
namespace {

// Reads a content file into a record with describe(); false with "<file>:
// <pointer>: <problem>" in `error`.
template <class Def>
bool read_def(const std::filesystem::path& file, Def& def, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": no such file";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc;
  if (!parse_content_json(text.str(), file.string(), doc, error)) return false;
  if (!doc.is_object()) {
    error = file.string() + ": /: expected an object";
    return false;
  }
  SceneLoader::Unit unit;
  unit.label = file.string();
  JsonFieldReader reader(doc, "", unit);
  Fields fields(reader);
  def.describe(fields);
  // Unknown fields are looked for only after a clean read, so a field's own error is reported
  // ahead of them.
  if (reader.error().empty()) {
    const std::string unknown = reader.first_unknown({});
    if (unknown.empty()) return true;
    error = file.string() + ": /" + unknown + ": unknown field";
    return false;
  }
  error = file.string() + ": " + reader.error_pointer() + ": " + reader.error();
  return false;
}

}  // namespace

bool AnimatorSystem::valid_name(std::string_view name) {
  // Dots and slashes are refused, so a name joined to a content directory stays a single file name
  // in it.
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

void AnimatorSystem::add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end())
    animators_.push_back(a);
}

void AnimatorSystem::remove(Animator* a) {
  auto it = std::find(animators_.begin(), animators_.end(), a);
  if (it == animators_.end()) return;
  // Erasing here would shift later animators down under the index loop of after_update, which
  // would then skip one; the slot is emptied instead and after_update closes it.
  if (evaluating_) {
    *it = nullptr;
    has_holes_ = true;
  } else {
    animators_.erase(it);
  }
}

size_t AnimatorSystem::animator_count() const {
  return size_t(std::count_if(animators_.begin(), animators_.end(),
                              [](Animator* a) { return a != nullptr; }));
}

void AnimatorSystem::set_drawing(bool on) {
  if (drawing_ == on) return;
  drawing_ = on;
  // Only the change from off to on writes the held poses.
  if (!on) return;
  for (size_t i = 0; i < animators_.size(); ++i)
    if (Animator* a = animators_[i]) a->catch_up_pose();
}

void AnimatorSystem::after_update() {
  const float dt = world_.clock().delta_time();
  evaluating_ = true;
  // By index: a behaviour may enable another animator, which is appended.
  for (size_t i = 0; i < animators_.size(); ++i)
    if (Animator* a = animators_[i]) a->evaluate(dt);
  evaluating_ = false;
  if (has_holes_) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
    has_holes_ = false;
  }
}

std::shared_ptr<const AnimatorController> AnimatorSystem::controller(std::string_view name,
                                                                     std::string& error) {
  if (!valid_name(name)) {
    error = "'" + std::string(name) + "' is not a controller name (letters, digits, '_', '-')";
    return nullptr;
  }
  auto it = controllers_.find(name);
  if (it == controllers_.end()) {
    ControllerEntry entry;
    const auto file = world_.config().content_dir / "animators" / (std::string(name) + ".json");
    ControllerDef def;
    // A failed read skips the compile, so the entry keeps a null controller beside its message.
    if (read_def(file, def, entry.error))
      entry.controller = compile(def, file.string(), entry.error);
    it = controllers_.emplace(std::string(name), std::move(entry)).first;
  }
  // Copied on cache hits too, so a repeated request for a faulty name gets the same message as the
  // first.
  error = it->second.error;
  return it->second.controller;
}

std::shared_ptr<const AnimatorController> AnimatorSystem::compile(const ControllerDef& def,
                                                                  std::string_view label,
                                                                  std::string& error) {
  return AnimatorController::compile(
      def, label, [this](const std::string& set, std::string& why) { return clip_set(set, why); },
      error);
}

const ClipSetDef* AnimatorSystem::clip_set(std::string_view name, std::string& error) {
  if (!valid_name(name)) {
    error = "'" + std::string(name) + "' is not a clip set name (letters, digits, '_', '-')";
    return nullptr;
  }
  auto it = clip_sets_.find(name);
  if (it == clip_sets_.end()) {
    ClipSetEntry entry;
    const auto file =
        world_.config().content_dir / "animators" / "clips" / (std::string(name) + ".json");
    auto set = std::make_unique<ClipSetDef>();
    // A set that fails to read is dropped, not kept half filled. A good one stays owned by its
    // cache entry, and callers get a bare pointer.
    if (read_def(file, *set, entry.error)) entry.set = std::move(set);
    it = clip_sets_.emplace(std::string(name), std::move(entry)).first;
  }
  error = it->second.error;
  return it->second.set.get();
}

}  // namespace wh
