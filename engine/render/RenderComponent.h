#pragma once
// Base of every component the renderer looks at (cameras, lights, fog, mesh renderers, billboards,
// particle systems, blob shadows). Each frame the renderer walks the active objects and asks each
// enabled render component to hand itself to the frame being built; nothing is cached between
// frames, so an object's active flag, its transform (and so the animator's pose on child parts)
// and the component's fields are read afresh every frame.

#include "engine/core/Component.h"

namespace sk {

class FrameBuilder;

class RenderComponent : public Component {
public:
    // Adds this component to the frame being built (only called while active and enabled).
    virtual void Gather(FrameBuilder& frame) = 0;
};

}  // namespace sk
