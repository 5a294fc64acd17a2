#pragma once
// The player's settings, each under a key of its own in the world's store
// beside the saved progress: master, music and effects volumes, fullscreen,
// vertical sync, look sensitivity, inverted vertical look, the render
// quality, when the on-screen controls show and how a touch screen steers. A change is
// stored, flushed and applied at once; the game restores them all at start.
// A stored value outside its range is clamped, and the clamped value stored
// back (one warning in the log).
//
// The render quality is AUTO (-1) until the player picks a level 0..5: AUTO
// leaves the level to the game (the menu's LOW/HIGH choice, the lowest in a
// level); a level picked by the player is drawn everywhere, whatever the
// game asks for.
//
// The sound on/off toggle of the menus stays as it is and mutes everything;
// the master volume scales what it lets through.
namespace wh {

class World;

class Settings {
 public:
  enum class Key {
    MasterVolume,      // 0..100 percent
    MusicVolume,       // 0..100 percent
    EffectsVolume,     // 0..100 percent
    Fullscreen,        // 0 or 1
    VSync,             // 0 or 1
    LookSensitivity,   // 10..300 percent of the normal speed
    InvertY,           // 0 or 1
    RenderQuality,     // -1 (AUTO) or 0..5
    OnScreenControls,  // OnScreenControls::Mode: 0 automatic, 1 always, 2 never
    TouchSteering,     // 0 the left and right buttons, 1 the steering wheel
  };
  static constexpr int COUNT = 10;
  static constexpr int QUALITY_AUTO = -1;

  struct Range {
    const char* store_key;
    int lo, hi, fallback;
  };
  static const Range& range(Key k);

  // The stored value, clamped into its range (and the clamp stored back).
  static int get(World& world, Key k);
  // Stores `value` clamped into the key's range, flushes and applies every
  // setting; returns what was stored.
  static int set(World& world, Key k, int value);
  // An on/off setting switched over (stored and applied); returns the new value.
  static int toggle(World& world, Key k);
  // Reads every setting (correcting what is out of range) and applies them:
  // the start of the game, and after each change.
  static void apply(World& world);
};

}  // namespace wh
