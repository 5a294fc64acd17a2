#pragma once
// Saved progress and settings: ten integers mirrored under their keys in the
// world's persistent store. Every write saves all ten keys and flushes, so the
// store and these values never disagree and nothing needs saving at exit.
#include <string_view>

namespace wh {

class Store;

class Preferences {
 public:
  // The process-wide object. The store belongs to the running world, and a
  // process may run more than one world in turn, so each access reloads the
  // values from the current world's store (ten in-memory lookups).
  static Preferences& Instance();

  int Level() const { return _level; }
  int CurTourLevel() const { return _curtourlevel; }
  int LevelUnlock() const { return _levelUnlock; }
  int Score() const { return _score; }
  int RateUs() const { return _rateUs; }
  int Mode() const { return _mode; }
  int Sword1Unlock() const { return _Sword1Unlock; }
  int Sword2Unlock() const { return _Sword2Unlock; }
  int Quality() const { return _quality; }
  int Control() const { return _control; }

  // Each setter stores the value and saves (ten keys and a flush).
  void set_Level(int v) { assign(_level, v); }
  void set_CurTourLevel(int v) { assign(_curtourlevel, v); }
  void set_LevelUnlock(int v) { assign(_levelUnlock, v); }
  void set_Score(int v) { assign(_score, v); }
  void set_RateUs(int v) { assign(_rateUs, v); }
  void set_Mode(int v) { assign(_mode, v); }
  void set_Sword1Unlock(int v) { assign(_Sword1Unlock, v); }
  void set_Sword2Unlock(int v) { assign(_Sword2Unlock, v); }
  void set_Quality(int v) { assign(_quality, v); }
  void set_Control(int v) { assign(_control, v); }

  // Reads every key, or its default when absent; a value outside its range
  // is corrected (and the correction stored).
  void Load();
  // Writes the ten keys in their fixed order, then flushes the store.
  void Save();
  // Deletes every key of the store (tour keys and consent included), flushes
  // and reloads the defaults.
  void Reset();

  static constexpr int DEFAULT_LEVEL = 1;
  static constexpr int DEFAULT_LEVEL_UNLOCK = 1;
  static constexpr int DEFAULT_RATE_US = 1;
  static constexpr int DEFAULT_CONTROL = 1;
  // The ranges of the stored values: story levels 1 to STORY_LEVELS, tours 0
  // to TOUR_LEVELS - 1, and the count of main-menu starts, which stops at
  // MAX_RATE_US.
  static constexpr int STORY_LEVELS = 10;
  static constexpr int TOUR_LEVELS = 5;
  static constexpr int MAX_RATE_US = 1000000;

 private:
  Preferences() = default;
  void assign(int& field, int v);
  static Store& store();

  static Preferences* _instance;

  int _level = DEFAULT_LEVEL;
  int _curtourlevel = 0;
  int _levelUnlock = DEFAULT_LEVEL_UNLOCK;
  int _score = 0;
  int _rateUs = DEFAULT_RATE_US;
  int _mode = 0;
  int _Sword1Unlock = 0;
  int _Sword2Unlock = 0;
  int _quality = 0;
  int _control = DEFAULT_CONTROL;
};

}  // namespace wh
