/*
 * Covers the screen, holds it and uncovers it again. Fade stores the uncover time and starts one
 * of three covers; when the cover's tween completes, invoke schedules the matching uncover method
 * by name after the hold. All three uncover methods read FadeOutsec when they start, so a new Fade
 * before then also changes the speed of one still pending.
 */
#include "flow/fader.hpp"

#include "platform/core/world.hpp"
#include "platform/tween/tweener.hpp"

namespace wh {

WH_REGISTER_COMPONENT(Fader)

void Fader::describe(Fields& f) {
  f("FadeOutsec", FadeOutsec)("trans", trans)
      .required("LeftGate", LeftGate)
      .required("RightGate", RightGate)
      .required("RadialImg", RadialImg)
      .required("FadeImg", FadeImg);
}

void Fader::register_operations(Operations<Fader>& ops) {
  // The covers pass these names to invoke, so a name changed here must be changed there too.
  ops.add("FadeOut", &Fader::FadeOut)
      .add("GateOpen", &Fader::GateOpen)
      .add("RadialFadeOut", &Fader::RadialFadeOut);
}

void Fader::on_destroy() {
  // Another Fader may have taken over Instance in its awake; that one must stay registered.
  if (Instance == this) Instance = nullptr;
}

void Fader::Fade(float fadeintime, float waitTime, float FadeoutTime, transition curtrans) {
  FadeOutsec = FadeoutTime;
  switch (curtrans) {
    case transition::fadeInOut:
      FadeIn(fadeintime, waitTime);
      break;
    case transition::gates:
      GatesClose(fadeintime, waitTime);
      break;
    case transition::radial:
      RadialFillIn(fadeintime, waitTime);
      break;
  }
}

namespace {
// Starts from the current alpha, so a fade begun halfway through another does not jump.
TweenRef tween_alpha(Image& img, float to, float seconds) {
  return tween::value(img, img.color.a, to, seconds, [&img](float a) { img.color.a = a; });
}
TweenRef tween_fill(Image& img, float to, float seconds) {
  return tween::value(img, img.fillAmount, to, seconds, [&img](float v) { img.fillAmount = v; });
}
}  // namespace

void Fader::FadeIn(float fadeInTime, float FadeWait) {
  Image* img = FadeImg.get();
  if (!img) return;
  img->object().set_active(true);
  // The fader may be gone when the tween completes, so the callback goes through a Ref and checks
  // it.
  Ref<Fader> self(this);
  tween_alpha(*img, 1.0f, fadeInTime).on_complete([self, FadeWait] {
    if (Fader* f = self.get()) f->invoke("FadeOut", FadeWait);
  });
}

void Fader::FadeOut() {
  Image* img = FadeImg.get();
  if (!img) return;
  Ref<Image> ref(img);
  // The object is switched off only after the image is fully clear, so the fade stays visible to
  // its end.
  tween_alpha(*img, 0.0f, FadeOutsec).on_complete([ref] {
    if (Image* i = ref.get()) i->object().set_active(false);
  });
}

void Fader::GatesClose(float closetime, float closeWait) {
  Object* left = LeftGate.get();
  Object* right = RightGate.get();
  // Both gates or nothing: a single gate would cover only its own side.
  if (!left || !right) return;
  left->set_active(true);
  right->set_active(true);
  Ref<Fader> self(this);
  // Only the left gate schedules the opening. Both take the same time, and a second callback would
  // open them twice.
  tween::move_local(*left, Vec3(0), closetime).on_complete([self, closeWait] {
    if (Fader* f = self.get()) f->invoke("GateOpen", closeWait);
  });
  tween::move_local(*right, Vec3(0), closetime);
}

void Fader::GateOpen() {
  // Each gate is handled by itself and switched off once it has arrived, the left at x -1040 and
  // the right at 1040.
  auto open = [this](ObjRef gate, float x) {
    if (Object* g = gate.get())
      tween::move_local(*g, {x, 0, 0}, FadeOutsec).on_complete([gate] {
        if (Object* o = gate.get()) o->set_active(false);
      });
  };
  open(LeftGate, -GATE_OPEN_X);
  open(RightGate, GATE_OPEN_X);
}

// Takes the same path as FadeIn, but drives fillAmount instead of alpha.
void Fader::RadialFillIn(float fillTime, float fillwait) {
  Image* img = RadialImg.get();
  if (!img) return;
  img->object().set_active(true);
  Ref<Fader> self(this);
  tween_fill(*img, 1.0f, fillTime).on_complete([self, fillwait] {
    if (Fader* f = self.get()) f->invoke("RadialFadeOut", fillwait);
  });
}

void Fader::RadialFadeOut() {
  Image* img = RadialImg.get();
  if (!img) return;
  Ref<Image> ref(img);
  tween_fill(*img, 0.0f, FadeOutsec).on_complete([ref] {
    if (Image* i = ref.get()) i->object().set_active(false);
  });
}

}  // namespace wh
