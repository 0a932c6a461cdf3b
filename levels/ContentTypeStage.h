#pragma once
// One small feature icon on a level tile: a picture and an optional quantity.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PictureRef.h"

namespace sk {
class Text;
}

namespace skarvel {

class ContentTypeStage : public sk::Component {
public:
    sk::Ref<sk::Text> txtQuantite;

    // Sets the quantity text and the icon's picture (the image on this object).
    void SetInfo(const std::string& quantite, const sk::PictureRef& img);
};

}  // namespace skarvel
