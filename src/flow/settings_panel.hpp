#pragma once
// The panel of the player's settings: sliders for the master, music and
// effects volumes, the look sensitivity and the render quality (its value
// shown beside it, AUTO below 0), switches for fullscreen, vertical sync and
// inverted vertical look, and buttons that step through the choices of when
// the on-screen controls show and of how a touch screen steers. Each change is stored and
// applied at once (Settings); opening the panel shows the stored values.
// Opening hides `returnTo` (the panel it was opened from, when that has to
// make room) and closing shows it again; the back button and the back key
// close it. While it is open the screens under it leave the back key alone.
#include <string>

#include "flow/settings.hpp"
#include "platform/core/component.hpp"

namespace wh {

class Slider;
class Text;

class SettingsPanel : public Component {
  WH_COMPONENT(SettingsPanel)
 public:
  ObjRef panel;     // shown while open
  ObjRef returnTo;  // optional: hidden while open
  Ref<Slider> masterVolume;
  Ref<Slider> musicVolume;
  Ref<Slider> effectsVolume;
  Ref<Slider> lookSensitivity;
  Ref<Text> fullscreenState;  // "ON" / "OFF" on each switch
  Ref<Text> vsyncState;
  Ref<Text> invertYState;
  Ref<Slider> renderQuality;
  Ref<Text> renderQualityValue;
  Ref<Text> onScreenControlsState;  // "AUTO" / "ALWAYS" / "NEVER"
  Ref<Text> touchSteeringState;     // "BUTTONS" / "WHEEL"

  void describe(Fields& f) override;
  static void register_operations(Operations<SettingsPanel>& ops);
  void start() override;
  void update() override;
  void late_update() override;
  void on_destroy() override;

  void Open();
  void Close();
  void SetMasterVolume(int v);
  void SetMusicVolume(int v);
  void SetEffectsVolume(int v);
  void SetLookSensitivity(int v);
  void ToggleFullscreen();
  void ToggleVSync();
  void ToggleInvertY();
  void SetRenderQuality(int v);
  void CycleOnScreenControls();
  void ToggleTouchSteering();

  bool is_open() const;
  // True while a settings panel is open in the running scene.
  static bool any_open();

 private:
  void show_stored();
  void toggle(Settings::Key k);
  void raise(bool up);
  bool back_pressed_ = false;
  bool raised_ = false;
  int lowered_order_ = 0;
  inline static const SettingsPanel* open_ = nullptr;
};

}  // namespace wh
