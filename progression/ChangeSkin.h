#pragma once
// A decorative character dressed at random in one of the first three looks of its list.

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace sk {
class MeshRenderer;
}

namespace skarvel {

class ChangeSkin : public sk::Component {
public:
    std::vector<sk::Material> skin;   // at least three looks
    sk::Ref<sk::MeshRenderer> mesh;   // the body to dress

    int chosen() const { return chosen_; }

    void Start() override;

private:
    int chosen_ = -1;
};

}  // namespace skarvel
