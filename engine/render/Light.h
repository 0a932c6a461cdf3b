#pragma once
// Scene lighting. A Directional light shines along its object's forward (+z) axis; the first
// active one is the sun. Ambient lights add their colour to the light every surface receives.
// A scene without lights gets a default sun from above and a grey ambient, so it never draws black.

#include "engine/data/FieldCodec.h"
#include "engine/render/RenderComponent.h"

namespace sk {

enum class LightType { Directional, Ambient };

class Light : public RenderComponent {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;

    void Gather(FrameBuilder& frame) override;
};

}  // namespace sk
