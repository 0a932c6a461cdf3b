#pragma once
// What the menu shows behind and inside its screens, drawn only where a window draws (a headless
// run builds none of it): a still of a floor's course with a runner on it behind the menu, built
// once the first frame is shown (so a launch shows its menu without waiting for a whole course),
// drawn once into the picture "view_menu" and again only when the window's size changes; and the
// runners, modelled and idling, in the character screen's pictures ("view_runner0", ...), drawn
// while their image is shown. Each template holds its own camera with the target picture (the
// backdrop's meshes under its child "Set", put away once drawn); the scenery stands far below
// the course so the menu's own camera never sees it. The result screen uses it too: with
// `chosenOnly` only the runner the player plays is built, and its "Confetti" only after a win.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"

namespace sk {
class Camera;
}

namespace skarvel {

class MenuScenery : public sk::Component {
public:
    sk::TemplateRef backdrop;                      // the still behind the menu
    std::vector<sk::TemplateRef> runners;          // one per runner of the character screen
    // The images showing the runners' pictures, a row of one per runner after another (runner i:
    // entries i, i + n, ...); a runner's picture is drawn while one of its images is shown.
    std::vector<sk::Ref<sk::GameObject>> shownBy;
    bool chosenOnly = false;                       // only the runner being played (the result)

    void Start() override;
    void LateUpdate() override;

private:
    void FollowShownImages();
    void BuildBackdrop();
    sk::Ref<sk::GameObject> backdrop_;
    sk::Ref<sk::Camera> backdropCamera_;
    sk::Ref<sk::GameObject> set_;                      // the backdrop's meshes, put away once drawn
    std::vector<sk::Ref<sk::Camera>> runnerCameras_;   // by runner (null where none was built)
    glm::vec2 screen_{0.0f};
    bool backdropDue_ = false;
    int framesShown_ = 0;
};

}  // namespace skarvel
