/*
 * Points the shared instance at each listener as it awakes and hands it back when that listener is
 * destroyed.
 */
#include "ads/chartboost_event.hpp"

namespace wh {

WH_REGISTER_COMPONENT(ChartboostEvent)

ChartboostEvent* ChartboostEvent::instance = nullptr;

void ChartboostEvent::awake() {
  previous_ = instance;
  instance = this;
}

void ChartboostEvent::on_destroy() {
  // A listener that has already been replaced leaves the newer one in place.
  if (instance == this) instance = previous_.get();
}

}  // namespace wh
