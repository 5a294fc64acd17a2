// The native ad: put into the game's own panel at the first frame after it
// arrived, and the panel shown or hidden on request.
#include "ads/ad_image_view.hpp"
#include "ads/ads_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/text.hpp"

namespace wh {

void AdsManager::update() {
  keep_one_banner_on_screen();
  if (nativeLoaded && Enable_AdmobAdNetwork && Enable_AdmobAdNetwork_NativeAd) fill_native_panel();
}

void AdsManager::fill_native_panel() {
  nativeLoaded = false;
  if (!adNative) return;
  AdmobNativeAd& ad = *adNative;
  AdImage icon = ad.get_icon_texture();
  AdImage logo = ad.get_ad_choices_logo_texture();
  const std::string headline = ad.get_headline_text();
  const std::string call_to_action = ad.get_call_to_action_text();
  const std::string advertiser = ad.get_advertiser_text();
  if (AdImageView* v = adIcon.get()) v->set_image(std::move(icon));
  if (AdImageView* v = adChoices.get()) v->set_image(std::move(logo));
  if (Text* t = adHeadline.get()) t->text = headline;
  if (Text* t = adAdvertiser.get()) t->text = advertiser;
  if (Text* t = adCallToAction.get()) t->text = call_to_action;
  // The SDK counts impressions and clicks on the objects that show each part.
  if (AdImageView* v = adIcon.get()) ad.register_icon_image_object(v->object());
  if (AdImageView* v = adChoices.get()) ad.register_ad_choices_logo_object(v->object());
  if (Text* t = adHeadline.get()) ad.register_headline_text_object(t->object());
  if (Text* t = adCallToAction.get()) ad.register_call_to_action_object(t->object());
  if (Text* t = adAdvertiser.get()) ad.register_advertiser_text_object(t->object());
}

void AdsManager::ShowNativeAd_Admob(bool isShow) {
  Object* panel = adNativePanel.get();
  if (!panel) return;
  panel->set_active(isShow && Enable_AdmobAdNetwork && adNative != nullptr);
}

}  // namespace wh
