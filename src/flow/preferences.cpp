#include "flow/preferences.hpp"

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

void Preferences::Load() {
  const Store& s = store();
  _level = s.get("level", DEFAULT_LEVEL);
  _curtourlevel = s.get("curtourlevel", 0);
  _levelUnlock = s.get("levelUnlock", DEFAULT_LEVEL_UNLOCK);
  _score = s.get("score", 0);
  _rateUs = s.get("rateUs", DEFAULT_RATE_US);
  _control = s.get("control", DEFAULT_CONTROL);
  _mode = s.get("mode", 0);
  _Sword1Unlock = s.get("sword1Unlock", 0);
  _Sword2Unlock = s.get("sword2Unlock", 0);
  _quality = s.get("quality", 0);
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
