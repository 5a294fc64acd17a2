#pragma once
// A live view of one ad kit's call record on the test panel: the newest
// calls, newest last, in a text label. The text is rebuilt only when the
// record has changed.
#include <string>

#include "platform/core/component.hpp"

namespace wh {

class AdKit;
class Text;

class AdCallRecordView : public Component {
  WH_COMPONENT(AdCallRecordView)
 public:
  std::string network = "Admob";  // "Admob", "Unity", "chartboost", "facebook" or "applovin"
  int lines = 6;
  Ref<Text> text;

  void describe(Fields& f) override {
    f("network", network)("lines", lines).required("text", text);
  }
  std::string check() const override;
  void update() override;

  // "Admob: 12 calls" and the newest lines, as the label shows them.
  std::string render() const;

 private:
  AdKit* kit() const;
  size_t seen_size_ = SIZE_MAX;
  size_t seen_dropped_ = SIZE_MAX;
};

}  // namespace wh
