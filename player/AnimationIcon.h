#pragma once
// The small animations of the in-level display: the lives icon pulsing on the last chance, the
// clock's alarm once time runs short, a bump of the star and booster icons when they change, and
// the info panel that pops in with a message which clears itself after a few seconds.

#include "engine/core/Component.h"

namespace sk {
class Animator;
class Text;
}  // namespace sk

namespace skarvel {

class AnimationIcon : public sk::Component {
public:
    AnimationIcon();

    sk::Ref<sk::Animator> ImgVie;
    sk::Ref<sk::Animator> ImgChrono;
    sk::Ref<sk::Animator> ImgStars;
    sk::Ref<sk::Animator> ImgTurbo;
    sk::Ref<sk::Animator> ImgCristal;
    sk::Ref<sk::Animator> ImgFinder;
    sk::Ref<sk::Animator> ImgMagnet;
    sk::Ref<sk::Animator> PanelInfo;
    bool animChrono = false;           // the clock alarm has started
    sk::Ref<sk::Text> TxtInfo;

    // The lives icon's last-chance loop on (true) or off.
    void AnimeVie(bool start);
    // Starts the clock alarm; later calls change nothing.
    void AnimeChrono();
    void AnimeStars();
    void AnimeTurbo();
    void AnimeCristal();
    void AnimeFind();
    void AnimeMagnet();
    // Pops the info panel in; the message is emptied 5 s later.
    sk::Sequence AnimePanelInfo();

    void Start() override;
};

}  // namespace skarvel
