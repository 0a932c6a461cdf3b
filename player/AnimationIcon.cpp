/*
 * Drives the display's animators in two ways: a boolean that holds a state for the lives and clock
 * icons, and the one-shot "Anim" trigger, fired by Pulse, for the others.
 */
#include "player/AnimationIcon.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"

namespace skarvel {

namespace {
void Pulse(const sk::Ref<sk::Animator>& a) {
    if (a) a->SetTrigger("Anim");
}
}  // namespace

AnimationIcon::AnimationIcon() {}

void AnimationIcon::Start() { animChrono = false; }

void AnimationIcon::AnimeVie(bool start) {
    if (ImgVie) ImgVie->SetBool("FinLife", start);
}

void AnimationIcon::AnimeChrono() {
    if (animChrono) return;
    animChrono = true;
    if (ImgChrono) ImgChrono->SetBool("FiniChrono", true);
}

void AnimationIcon::AnimeStars() { Pulse(ImgStars); }
void AnimationIcon::AnimeTurbo() { Pulse(ImgTurbo); }
void AnimationIcon::AnimeCristal() { Pulse(ImgCristal); }
void AnimationIcon::AnimeFind() { Pulse(ImgFinder); }
void AnimationIcon::AnimeMagnet() { Pulse(ImgMagnet); }

sk::Sequence AnimationIcon::AnimePanelInfo() {
    Pulse(PanelInfo);
    co_await sk::WaitForSeconds{5.0f};
    // Tested only after the wait, since the text object may have gone during those 5 s.
    if (TxtInfo) TxtInfo->text.clear();
}

}  // namespace skarvel
