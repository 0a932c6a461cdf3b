#pragma once
// The result screen's reward display: up to three rewards, each a picture and a text. It has no
// behaviour of its own; the result screen fills it.

#include "engine/core/Component.h"

namespace sk {
class Image;
class Text;
}  // namespace sk

namespace skarvel {

class Recompense : public sk::Component {
public:
    sk::Ref<sk::Image> mainImage, image2, image3;
    sk::Ref<sk::Text> mainText, txt2, txt3;
};

}  // namespace skarvel
