#pragma once
// One racer's panel in the race overview: its name, lives, and the stars, apples and bananas sections the
// level asks for (hidden until then). Every panel shows the local player's own picture when the
// social login left one in the data folder; otherwise the template's picture stays.

#include "engine/core/Component.h"

namespace sk {
class Image;
class Text;
}  // namespace sk

namespace skarvel {

class PanelPlayer : public sk::Component {
public:
    sk::Ref<sk::Text> TxtName;   // the racer's nickname, in its colour
    sk::Ref<sk::Text> TxtVie;
    sk::Ref<sk::Image> ImgProfil;
    sk::Ref<sk::GameObject> Vie, Stars, Banane, Pomme;   // sections
    sk::Ref<sk::Text> TxtStars, TxtPomme, TxtBanane;

    void Start() override;
};

}  // namespace skarvel
