#pragma once
// Linear distance fog for the scene: surfaces fade to `color` between `start` and `end` metres
// from the camera. Enabled while its object is active and the component enabled.

#include "engine/data/FieldCodec.h"
#include "engine/render/RenderComponent.h"

namespace sk {

class Fog : public RenderComponent {
public:
    Color color{0.7f, 0.8f, 0.9f, 1.0f};
    float start = 30.0f;
    float end = 150.0f;

    void Gather(FrameBuilder& frame) override;
};

}  // namespace sk
