/*
 * Writes the quantity into the linked text and the picture into this object's own image, skipping
 * whichever is absent.
 */
#include "levels/ContentTypeStage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace skarvel {

void ContentTypeStage::SetInfo(const std::string& quantite, const sk::PictureRef& img) {
    if (txtQuantite) txtQuantite->text = quantite;
    if (auto* image = GetComponent<sk::Image>()) image->sprite = img;
}

}  // namespace skarvel
