#pragma once
// The home screen: Play, the settings panel (graphics quality and sound), the
// exit confirmation (also on the back key) and the three outward links. Each
// start counts the visit, releases a pause a level may have left on, and asks
// for the banner.
#include "platform/core/component.hpp"

namespace wh {

class Slider;

class MainMenuUI : public Component {
  WH_COMPONENT(MainMenuUI)
 public:
  static constexpr float PANEL_SETTINGS_SECONDS = 0.4f;
  static constexpr float PANEL_EXIT_SECONDS = 0.3f;
  static constexpr float BANNER_DELAY = 0.5f;
  static constexpr float SIDE_STEP_SECONDS = 0.2f;
  // Graphics quality levels of the two slider values.
  static constexpr int QUALITY_LEVEL_LOW = 0;
  static constexpr int QUALITY_LEVEL_HIGH = 5;

  ObjRef TemporaryLoading;
  int curButtonId = 0;
  inline static bool firstLoad = false;
  ObjRef SettingsBg;
  ObjRef SettingsPanel;
  ObjRef SoundOnBtn;
  ObjRef SoundOffBtn;
  Ref<Slider> QualitySLid;
  ObjRef ExitPanel;
  ObjRef ExitBg;
  ObjRef SoundManag;

  void describe(Fields& f) override;
  static void register_operations(Operations<MainMenuUI>& ops);
  void start() override;
  void update() override;

  void btn_Play();
  void SettingsEnable();
  void SettingsDisable();
  void SetQuality();
  void Sound(int id);
  void ExitPan(int id);
  void Exit();
  void btn_rate_Now();
  void btn_More_Fun();
  void PrivacyPolicy();

  void CheckQualityStatus();
  void CheckSoundStatus();
  void PlaySound();
  void SideANimUp();
  void SideAnimDown();

 private:
  // Scales a panel in or out; a newer open or close of the same panel
  // replaces the one still running, so a late close cannot hide a panel
  // that was opened again meanwhile.
  static void scale_panel(const ObjRef& panel, float to, float seconds, const ObjRef& hide_after);
};

}  // namespace wh
