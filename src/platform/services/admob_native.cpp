// The native ad of the Admob kit: generated pictures and texts for the game's own panel.
#include <array>

#include "platform/core/object.hpp"
#include "platform/services/admob_kit.hpp"

namespace wh {
namespace {

// Picked by the serial modulo the table size. Both tables hold four entries, so a headline keeps
// the same action: serial 1 gives "Harbour Crane Master" with "Play now", and serial 5 gives that
// pair again.
constexpr std::array<const char*, 4> HEADLINES = {"Safari Truck Rally", "Harbour Crane Master",
                                                  "Jungle Jeep Trails", "City Zoo Keeper"};
constexpr std::array<const char*, 4> ACTIONS = {"Install", "Play now", "Open", "Learn more"};
constexpr const char* ADVERTISER = "Test Advertiser";

// A round badge in a colour of its own on a light square, so each ad looks different.
AdImage make_icon(uint64_t serial) {
  AdImage img{64, 64, std::vector<uint8_t>(64 * 64 * 4)};
  // Each channel lands in 60..219, which stays darker than the 235 of the square around it. Serial
  // 1 gives 131, 97, 173 and serial 2 gives 202, 134, 126. The factors share no divisor with 160,
  // so the colours repeat only after 160 serials.
  const uint8_t r = uint8_t(60 + (serial * 71) % 160);
  const uint8_t g = uint8_t(60 + (serial * 37) % 160);
  const uint8_t b = uint8_t(60 + (serial * 113) % 160);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const int dx = x - 32, dy = y - 32;
      // Compares squared distances, which avoids a root. The limit is exclusive: in the middle row
      // the badge covers x from 7 to 57.
      const bool inside = dx * dx + dy * dy < 26 * 26;
      // Four bytes per pixel, rows from the top: x 1, y 2 starts at byte (2 * 64 + 1) * 4 = 516.
      uint8_t* p = &img.rgba[size_t(y * 64 + x) * 4];
      p[0] = inside ? r : 235;
      p[1] = inside ? g : 235;
      p[2] = inside ? b : 235;
      p[3] = 255;
    }
  return img;
}

// The small blue "i" mark that says "this is an ad".
AdImage make_ad_choices_logo() {
  AdImage img{16, 16, std::vector<uint8_t>(16 * 16 * 4)};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Columns 7 and 8 form the letter: row 3 is the dot, rows 6 to 12 are the stem, and the gap
      // between them keeps it readable.
      const bool mark = x >= 7 && x <= 8 && (y == 3 || (y >= 6 && y <= 12));
      uint8_t* p = &img.rgba[size_t(y * 16 + x) * 4];
      p[0] = mark ? 255 : 0;
      p[1] = mark ? 255 : 153;
      // White and the blue background share a full blue channel, so only red and green depend on
      // the mark.
      p[2] = 255;
      p[3] = 255;
    }
  return img;
}

}  // namespace

AdmobNativeAd::AdmobNativeAd(AdmobKit& kit, std::string unit, uint64_t serial)
    : AdObject(kit),
      unit_(std::move(unit)),
      serial_(serial),
      headline_(std::string("Test Ad: ") + HEADLINES[serial % HEADLINES.size()]),
      call_to_action_(ACTIONS[serial % ACTIONS.size()]),
      advertiser_(ADVERTISER) {}

// The picture is built anew on each call from the fixed serial, so repeated calls return equal
// images that the caller owns. It works without a kit too; only the record of the call is then
// left out.
AdImage AdmobNativeAd::get_icon_texture() {
  if (AdmobKit* k = kit<AdmobKit>()) k->note("NativeAd.get_icon_texture", "unit=" + unit_);
  return make_icon(serial_);
}

AdImage AdmobNativeAd::get_ad_choices_logo_texture() {
  if (AdmobKit* k = kit<AdmobKit>())
    k->note("NativeAd.get_ad_choices_logo_texture", "unit=" + unit_);
  return make_ad_choices_logo();
}

std::string AdmobNativeAd::get_headline_text() {
  if (AdmobKit* k = kit<AdmobKit>()) k->note("NativeAd.get_headline_text", "unit=" + unit_);
  return headline_;
}

std::string AdmobNativeAd::get_call_to_action_text() {
  if (AdmobKit* k = kit<AdmobKit>()) k->note("NativeAd.get_call_to_action_text", "unit=" + unit_);
  return call_to_action_;
}

std::string AdmobNativeAd::get_advertiser_text() {
  if (AdmobKit* k = kit<AdmobKit>()) k->note("NativeAd.get_advertiser_text", "unit=" + unit_);
  return advertiser_;
}

// Shared by the five register calls. The part number is the slot in registered_ and must stay
// within 0..4, in the order the header gives for registered(). Registering a part again replaces
// the earlier object.
bool AdmobNativeAd::register_part(int part, const char* call, Object& o) {
  if (AdmobKit* k = kit<AdmobKit>()) k->note(call, "object=" + o.path());
  registered_[part] = ObjRef(&o);
  return true;
}

bool AdmobNativeAd::register_icon_image_object(Object& o) {
  return register_part(0, "NativeAd.register_icon_image_object", o);
}
bool AdmobNativeAd::register_ad_choices_logo_object(Object& o) {
  return register_part(1, "NativeAd.register_ad_choices_logo_object", o);
}
bool AdmobNativeAd::register_headline_text_object(Object& o) {
  return register_part(2, "NativeAd.register_headline_text_object", o);
}
bool AdmobNativeAd::register_call_to_action_object(Object& o) {
  return register_part(3, "NativeAd.register_call_to_action_object", o);
}
bool AdmobNativeAd::register_advertiser_text_object(Object& o) {
  return register_part(4, "NativeAd.register_advertiser_text_object", o);
}

}  // namespace wh
