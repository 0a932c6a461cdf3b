/*
 * Replaces the panel's picture once, at Start; without an image to fill, the picture is not even
 * loaded.
 */
#include "multiplayer/PanelPlayer.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "multiplayer/ProfilePhoto.h"

namespace skarvel {

void PanelPlayer::Start() {
    if (!ImgProfil) return;
    const std::string picture = ProfilePhoto::Load(world(), 256);
    if (!picture.empty()) ImgProfil->sprite.name = picture;
}

}  // namespace skarvel
