/*
 * Keeps a camera at a fixed offset from the average position of the racers near the origin.
 * OnEnable jumps there with a blend of 1, and LateUpdate then covers part of the gap per frame;
 * both go through Place, which leaves the camera alone when CentreCourse finds nobody.
 */
#include "multiplayer/CameraVueCourse.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace skarvel {

bool CameraVueCourse::CentreCourse(glm::vec3& centre) const {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (sk::GameObject* go : world().FindGameObjectsWithTag("Player")) {
        const glm::vec3 p = go->transform.position();
        // Parked racers must be skipped before the sum, or one far away would drag the average off
        // the track.
        if (glm::length(p) > horsCourse) continue;
        sum += p;
        ++n;
    }
    if (n == 0) return false;
    centre = sum / static_cast<float>(n);
    return true;
}

void CameraVueCourse::Place(float blend) {
    glm::vec3 centre;
    if (!CentreCourse(centre)) return;
    const glm::vec3 at = transform().position();
    // At 60 frames per second a lissage of 2 gives a blend of about 0.033; the clamp stops a long
    // frame from overshooting the target.
    transform().SetPosition(at + (centre + decalage - at) * std::clamp(blend, 0.0f, 1.0f));
    transform().LookAt(centre);
}

// Shown at once above the race, not swept in from where it was left.
void CameraVueCourse::OnEnable() { Place(1.0f); }

void CameraVueCourse::LateUpdate() { Place(lissage * time().unscaledDeltaTime); }

}  // namespace skarvel
