#pragma once
// Helpers for the tests of the menus on the game's own scenes: entering a
// scene, finding objects (active or not), tapping an element through the
// input service as a finger or the mouse would, pressing keys and counting
// button clicks.
#include <string>
#include <string_view>

#include "platform/core/math.hpp"
#include "platform/input/controls.hpp"
#include "support/test_world.hpp"

namespace wh {
class Object;
class Store;
class World;
}  // namespace wh

namespace wh::test {

// Fresh run state and a store in which the consent question is answered,
// as on every start after the first.
void start_fresh_run(TestWorld& w);
// Loads a scene of the game by name and runs its first frame.
void enter(TestWorld& w, std::string_view scene);
Store& store_of(World& world);
// An object by path from a root, active or not; a test failure when absent.
Object* find_path(World& world, std::string_view path);
bool active(World& world, std::string_view path);
// Presses and releases a finger on an element: at `where` in its rect, 0..1
// from the bottom left (default its centre). False when the element is not on
// screen.
bool tap(TestWorld& w, std::string_view path, Vec2 where = {0.5f, 0.5f});
// The same with the mouse's primary button.
bool mouse_click(TestWorld& w, std::string_view path, Vec2 where = {0.5f, 0.5f});
void press_key(TestWorld& w, Key key);
// Button clicks played so far.
int clicks(World& world);
// Turns the ad manager's debug lines on, so its requests show in the log.
void log_ad_requests();
// The player's settings panel ("MORE SETTINGS"), opened as a player does:
// from the main menu's settings, or from a running level's pause panel (the
// full-screen ad that pausing may bring is closed first).
void open_player_settings_from_main_menu(TestWorld& w);
void open_player_settings_from_pause(TestWorld& w);
// Takes the simulated ad networks' strips off the screen (their look is the
// ad kits' business, not the menus').
void hide_ad_overlays();

}  // namespace wh::test
