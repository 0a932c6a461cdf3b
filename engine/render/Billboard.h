#pragma once
// A picture that always faces the camera (markers, glows, distant effects), centred on its object
// and sized in metres (times the object's scale). Unlit.

#include <string>

#include <glm/glm.hpp>

#include "engine/data/FieldCodec.h"
#include "engine/render/RenderComponent.h"

namespace sk {

class Billboard : public RenderComponent {
public:
    std::string picture = "circle";
    Color color = Color::White();
    glm::vec2 size{1.0f, 1.0f};
    bool upright = false;   // turn only about the world's up axis (signs, trees) instead of facing fully
    bool additive = false;  // light-like blending: adds to what is behind

    void Gather(FrameBuilder& frame) override;
};

}  // namespace sk
