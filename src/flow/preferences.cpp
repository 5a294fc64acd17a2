#include "flow/preferences.hpp"

#include <climits>

#include "platform/core/world.hpp"
#include "platform/store/store_system.hpp"

namespace wh {

Preferences* Preferences::_instance = nullptr;

Preferences& Preferences::Instance() {
  static Preferences the_one;
  _instance = &the_one;
  _instance->Load();
  return *_instance;
}

Store& Preferences::store() {
  return world().system<StoreSystem>().store();
}

void Preferences::assign(int& field, int v) {
  field = v;
  Save();
}

// Every value is read within its range: a stored value outside it (an old or
// edited file) is corrected once, in the store too, so every later step of
// the game works with the corrected value.
void Preferences::Load() {
  using Rule = Store::OutOfRange;
  Store& s = store();
  _level = s.get_in_range("level", DEFAULT_LEVEL, 1, STORY_LEVELS);
  _curtourlevel = s.get_in_range("curtourlevel", 0, 0, TOUR_LEVELS - 1);
  _levelUnlock = s.get_in_range("levelUnlock", DEFAULT_LEVEL_UNLOCK, 1, STORY_LEVELS);
  _score = s.get_in_range("score", 0, 0, INT_MAX);
  _rateUs = s.get_in_range("rateUs", DEFAULT_RATE_US, 1, MAX_RATE_US);
  _control = s.get_in_range("control", DEFAULT_CONTROL, 0, 1);
  _mode = s.get_in_range("mode", 0, 0, 1, Rule::Missing);
  _Sword1Unlock = s.get_in_range("sword1Unlock", 0, 0, 1);
  _Sword2Unlock = s.get_in_range("sword2Unlock", 0, 0, 1);
  _quality = s.get_in_range("quality", 0, 0, 1);
}

void Preferences::Save() {
  Store& s = store();
  s.set("level", _level);
  s.set("curtourlevel", _curtourlevel);
  s.set("levelUnlock", _levelUnlock);
  s.set("score", _score);
  s.set("rateUs", _rateUs);
  s.set("control", _control);
  s.set("mode", _mode);
  s.set("sword1Unlock", _Sword1Unlock);
  s.set("sword2Unlock", _Sword2Unlock);
  s.set("quality", _quality);
  s.flush();
}

void Preferences::Reset() {
  Store& s = store();
  s.delete_all();
  s.flush();
  Load();
}

}  // namespace wh
