#pragma once
// Shows a procedural primitive (MeshKind.h) with a material at its object's transform. Hiding a
// renderer is `SetEnabled(false)`; hiding the object hides it too.

#include "engine/render/Material.h"
#include "engine/render/MeshKind.h"
#include "engine/render/RenderComponent.h"

namespace sk {

class MeshRenderer : public RenderComponent {
public:
    MeshKind mesh = MeshKind::Box;
    Material material;

    void Gather(FrameBuilder& frame) override;
};

}  // namespace sk
