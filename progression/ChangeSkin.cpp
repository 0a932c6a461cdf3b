#include "progression/ChangeSkin.h"

#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"

namespace skarvel {

void ChangeSkin::Start() {
    chosen_ = random().Range(0, 3);
    // A list shorter than three looks leaves the body as it was authored.
    if (mesh && chosen_ < static_cast<int>(skin.size())) mesh->material = skin[chosen_];
}

}  // namespace skarvel
