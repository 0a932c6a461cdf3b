#pragma once
// Embers rising off a lava lake while it is on screen: now and then a spark leaves the lava where
// the camera sees open lava (never from under the course or the shore) and drifts up glowing. The
// sparks come from the template `embers` (a particle system that emits only when told), placed
// by a generator of this component's own. How many follows the world's effect budget; a run
// that draws nothing builds and does nothing. It only looks: the game plays the same without it.
// It sits on the lake and wakes only while the lake's own surface is lava.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"

namespace sk {
class ParticleSystem;
class MeshRenderer;
}  // namespace sk

namespace skarvel {

class EmberField : public sk::Component {
public:
    sk::TemplateRef embers;
    float rate = 40.0f;        // sparks a second at full density
    float reach = 45.0f;       // metres from the camera a spark may rise (the rest is in the fog)

    void Start() override;
    void LateUpdate() override;

    // The lava's top (y) and its extent on the ground (x, z), from the lake's mesh.
    bool LavaTop(float& top, glm::vec2& lo, glm::vec2& hi) const;

private:
    struct Cover {
        glm::vec2 lo, hi;
    };
    bool Drawn() const;
    void GatherCovers(float top);
    bool Covered(glm::vec2 at) const;
    // Where a ray through a random point of the lower screen meets open lava; false if it does not.
    bool Spot(const glm::mat4& inverseViewProj, glm::vec3 eye, float top, glm::vec2 lo, glm::vec2 hi, glm::vec3& at);
    float NextFloat();

    sk::Ref<sk::ParticleSystem> particles_;
    sk::Ref<sk::MeshRenderer> lake_;
    std::vector<Cover> covers_;
    bool gathered_ = false;
    float owed_ = 0.0f;
    uint32_t rng_ = 0x2545F491u;
};

}  // namespace skarvel
