/*
 * Passes changes from the settings widgets on to Settings and fills the widgets from what Settings
 * holds. Open raises the panel's canvas, activates it, loads the stored values and hides
 * `returnTo`; Close undoes those steps. The back key takes two phases: update notes the press and
 * late_update closes. The static `open_` lets other screens ask about the panel without holding a
 * reference to it.
 */
#include "flow/settings_panel.hpp"

#include <algorithm>

#include <vector>

#include "ads/ad_overlay_view.hpp"
#include "flow/controls_screen.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace wh {

WH_REGISTER_COMPONENT(SettingsPanel)

void SettingsPanel::describe(Fields& f) {
  f.required("panel", panel)("returnTo", returnTo)("masterVolume", masterVolume)(
      "musicVolume", musicVolume)("effectsVolume", effectsVolume)(
      "lookSensitivity", lookSensitivity)("fullscreenState", fullscreenState)(
      "vsyncState", vsyncState)("invertYState", invertYState)("renderQuality", renderQuality)(
      "renderQualityValue", renderQualityValue)("onScreenControlsState", onScreenControlsState)(
      "touchSteeringState", touchSteeringState);
}

void SettingsPanel::register_operations(Operations<SettingsPanel>& ops) {
  ops.add("Open", &SettingsPanel::Open)
      .add("Close", &SettingsPanel::Close)
      .add("SetMasterVolume", &SettingsPanel::SetMasterVolume)
      .add("SetMusicVolume", &SettingsPanel::SetMusicVolume)
      .add("SetEffectsVolume", &SettingsPanel::SetEffectsVolume)
      .add("SetLookSensitivity", &SettingsPanel::SetLookSensitivity)
      .add("ToggleFullscreen", &SettingsPanel::ToggleFullscreen)
      .add("ToggleVSync", &SettingsPanel::ToggleVSync)
      .add("ToggleInvertY", &SettingsPanel::ToggleInvertY)
      .add("SetRenderQuality", &SettingsPanel::SetRenderQuality)
      .add("CycleOnScreenControls", &SettingsPanel::CycleOnScreenControls)
      .add("ToggleTouchSteering", &SettingsPanel::ToggleTouchSteering);
}

// Hides the object directly instead of calling Close, which would also activate `returnTo`.
void SettingsPanel::start() {
  if (Object* p = panel.get()) p->set_active(false);
}

// The panel object's own active flag is the state, so there is no second flag to keep in step. A
// missing panel counts as closed.
bool SettingsPanel::is_open() const {
  const Object* p = panel.get();
  return p && p->active_self();
}

// The pointer alone is not enough: the panel object can be deactivated without Close, so its flag
// is asked too.
bool SettingsPanel::any_open() {
  return open_ && open_->is_open();
}

// The back key is only noted here and acted on after every update of the
// frame, so the screens under the panel see it open whatever their order.
void SettingsPanel::update() {
  if (!is_open() || ControlsScreen::any_open()) return;  // that screen's back key
  // F11 switches fullscreen from anywhere: the switch shows what it did.
  if (Text* t = fullscreenState.get())
    t->text = Settings::get(world(), Settings::Key::Fullscreen) == 1 ? "ON" : "OFF";
  const Input& input = world().system<Input>();
  if (input.get_key_down(Key::Escape) || input.get_gamepad_button_down(GamepadButton::B))
    back_pressed_ = true;
}

// The note is cleared before closing, so one press closes the panel once.
void SettingsPanel::late_update() {
  if (!back_pressed_) return;
  back_pressed_ = false;
  Close();
}

// `open_` is static and outlives the component, so any_open would follow a dead pointer without
// this. The comparison leaves the entry alone when another panel holds it.
void SettingsPanel::on_destroy() {
  if (open_ == this) open_ = nullptr;
}

// A level raises its panels' canvas above every other when it pauses: the
// settings' canvas goes above that while open (and back when closed), and
// stays below the ads' own.
void SettingsPanel::raise(bool up) {
  const Object* p = panel.get();
  Canvas* own = p ? p->get_component_in_parent<Canvas>() : nullptr;
  if (!own) return;
  // Only an order that was really changed is put back, so lowering a canvas that was never raised
  // does nothing.
  if (!up) {
    if (raised_) own->sortingOrder = lowered_order_;
    raised_ = false;
    return;
  }
  // Starting one below the own order makes a tie count as being covered. With an own order of 5
  // and others at 3 and 10, top goes from 4 to 10 and the canvas moves to 11. Another canvas at 5
  // gives 6. If the highest other is 3, top stays 4 and the order is left as it is.
  int top = own->sortingOrder - 1;
  std::vector<Canvas*> canvases;
  for (Object* root : world().roots()) {
    canvases.clear();
    root->get_components_in_children<Canvas>(canvases);
    // Inactive canvases cover nothing, and those at the ads' order or above are not to be outdone,
    // so neither kind counts.
    for (const Canvas* c : canvases)
      if (c != own && c->active_and_enabled() && c->sortingOrder < AdOverlayView::SORTING_ORDER)
        top = std::max(top, c->sortingOrder);
  }
  if (top < own->sortingOrder) return;
  // A second raise while already raised keeps the first remembered order; otherwise closing would
  // restore a raised value.
  if (!raised_) lowered_order_ = own->sortingOrder;
  raised_ = true;
  own->sortingOrder = top + 1;
}

// Without a panel object nothing happens at all, so `returnTo` is not hidden with nothing to take
// its place.
void SettingsPanel::Open() {
  Object* p = panel.get();
  if (!p) return;
  raise(true);
  // The sliders are set without their calls, so opening stores nothing.
  p->set_active(true);
  show_stored();
  if (Object* r = returnTo.get()) r->set_active(false);
  open_ = this;
}

// Each step copes with a missing object or a canvas that was not raised. Called on a closed panel,
// it still shows `returnTo`.
void SettingsPanel::Close() {
  if (Object* p = panel.get()) p->set_active(false);
  raise(false);
  if (Object* r = returnTo.get()) r->set_active(true);
  if (open_ == this) open_ = nullptr;
}

// Refreshes the whole panel rather than the one widget that changed, so callers need not know
// which texts depend on which setting. Widgets that are not assigned are skipped.
void SettingsPanel::show_stored() {
  World& w = world();
  using K = Settings::Key;
  // A notifying set could come back through SetRenderQuality, which itself calls show_stored.
  const auto slider = [&](const Ref<Slider>& s, K k) {
    if (Slider* x = s.get()) x->set_value_without_notify(float(Settings::get(w, k)));
  };
  slider(masterVolume, K::MasterVolume);
  slider(musicVolume, K::MusicVolume);
  slider(effectsVolume, K::EffectsVolume);
  slider(lookSensitivity, K::LookSensitivity);
  slider(renderQuality, K::RenderQuality);
  if (Text* t = renderQualityValue.get()) {
    const int q = Settings::get(w, K::RenderQuality);
    t->text = q == Settings::QUALITY_AUTO ? "AUTO" : std::to_string(q);
  }
  if (Text* t = onScreenControlsState.get()) {
    // The stored value is the index: 0 is AUTO, 1 ALWAYS, 2 NEVER. There is no bounds check here,
    // so a new choice in the setting's range needs a name in this array as well.
    static const char* const NAMES[] = {"AUTO", "ALWAYS", "NEVER"};
    t->text = NAMES[Settings::get(w, K::OnScreenControls)];
  }
  // The same test as in TouchDriving::awake: 1 means the wheel, other values the buttons.
  if (Text* t = touchSteeringState.get())
    t->text = Settings::get(w, K::TouchSteering) == 1 ? "WHEEL" : "BUTTONS";
  const auto state = [&](const Ref<Text>& t, K k) {
    if (Text* x = t.get()) x->text = Settings::get(w, k) == 1 ? "ON" : "OFF";
  };
  state(fullscreenState, K::Fullscreen);
  state(vsyncState, K::VSync);
  state(invertYState, K::InvertY);
}

// The volume and sensitivity setters do not refresh the panel: the moved slider already stands at
// the new value and no text goes with it.
void SettingsPanel::SetMasterVolume(int v) {
  Settings::set(world(), Settings::Key::MasterVolume, v);
}
void SettingsPanel::SetMusicVolume(int v) {
  Settings::set(world(), Settings::Key::MusicVolume, v);
}
void SettingsPanel::SetEffectsVolume(int v) {
  Settings::set(world(), Settings::Key::EffectsVolume, v);
}
void SettingsPanel::SetLookSensitivity(int v) {
  Settings::set(world(), Settings::Key::LookSensitivity, v);
}

// Unlike the volumes, this one has a text beside its slider, which the refresh brings up to date.
void SettingsPanel::SetRenderQuality(int v) {
  Settings::set(world(), Settings::Key::RenderQuality, v);
  show_stored();
}

void SettingsPanel::CycleOnScreenControls() {
  const Settings::Key k = Settings::Key::OnScreenControls;
  const Settings::Range& r = Settings::range(k);
  const int v = Settings::get(world(), k);
  // Steps up by one and wraps from the top to the bottom: with a range of 0 to 2, the value goes
  // 0, 1, 2 and back to 0. The >= also brings a value above the range back to the lowest.
  Settings::set(world(), k, v >= r.hi ? r.lo : v + 1);
  show_stored();
}

void SettingsPanel::ToggleTouchSteering() {
  toggle(Settings::Key::TouchSteering);
}

// The text is read back from Settings after the flip, not worked out here, so it shows the value
// that was kept.
void SettingsPanel::toggle(Settings::Key k) {
  Settings::toggle(world(), k);
  show_stored();
}
void SettingsPanel::ToggleFullscreen() {
  toggle(Settings::Key::Fullscreen);
}
void SettingsPanel::ToggleVSync() {
  toggle(Settings::Key::VSync);
}
void SettingsPanel::ToggleInvertY() {
  toggle(Settings::Key::InvertY);
}

}  // namespace wh
