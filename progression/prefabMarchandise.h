#pragma once
// One row of the shop: the article's name, quantity, price and picture, and the button that asks
// to buy it. The button reads the article back from the row's own texts, so what the player sees
// is what is bought.

#include "engine/core/Component.h"

namespace sk {
class Text;
class Image;
class Button;
}  // namespace sk

namespace skarvel {

class Shopping;

class prefabMarchandise : public sk::Component {
public:
    sk::Ref<sk::Text> txtNom;
    sk::Ref<sk::Text> txtnombre;
    sk::Ref<sk::Text> txtprix;
    sk::Ref<sk::Image> img;
    sk::Ref<sk::Button> btn;
    sk::Ref<Shopping> shop;

    void Start() override;
    // The row's button: asks the shop to confirm this row's article.
    void OnClick();
    // The price the row shows.
    int price() const;
};

}  // namespace skarvel
