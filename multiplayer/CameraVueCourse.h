#pragma once
// The race's overview camera, shown to a player who has finished or is out: it hangs above the
// racers still running and glides after them, looking down on them, so the end of the race stays
// in view. Racers parked far away (out of the race) are left out; with nobody left it stays put.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace skarvel {

class CameraVueCourse : public sk::Component {
public:
    glm::vec3 decalage{0.0f, 45.0f, -35.0f};   // from the racers' centre
    float lissage = 2.0f;                      // share of the way covered per second (clamped to 1 per frame)
    float horsCourse = 500.0f;                 // racers farther than this from the origin are parked

    // The centre of the racers still in the race; false when there is none.
    bool CentreCourse(glm::vec3& centre) const;

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Place(float blend);
};

}  // namespace skarvel
