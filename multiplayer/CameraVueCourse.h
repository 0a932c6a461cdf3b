#pragma once
// The race's overview camera, shown to a player who has finished or is out: it hangs above the
// racers still running and glides after them, looking down on them, so the end of the race stays
// in view. Racers parked far away (out of the race) are left out; with nobody left it stays put.
//
// It is also the spectator's camera: the left and right keys, the pad's shoulders or the panel's
// arrows cycle from the overview through every racer still running (by player number) and back,
// following the chosen one from behind with its name on the panel. A racer who stops running
// (finished, out or gone) hands the view back to the overview.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace sk {
class Text;
}

namespace skarvel {

class CameraVueCourse : public sk::Component {
public:
    CameraVueCourse();

    glm::vec3 decalage{0.0f, 45.0f, -35.0f};   // from the racers' centre
    glm::vec3 suivi{0.0f, 7.0f, -11.0f};       // from the racer watched
    float lissage = 2.0f;                      // share of the way covered per second (clamped to 1 per frame)
    float horsCourse = 500.0f;                 // racers farther than this from the origin are parked
    sk::Ref<sk::GameObject> PanelSpectateur;   // the arrows and the name, shown with this camera
    sk::Ref<sk::Text> TxtSpectateur;           // the name of the racer watched, or the overview's

    // The centre of the racers still in the race; false when there is none.
    bool CentreCourse(glm::vec3& centre) const;
    // The other racers still running, by player number.
    std::vector<sk::GameObject*> EnCourse() const;
    // The racer watched; null on the overview.
    sk::GameObject* Cible() const;
    // The arrows: the next or the previous view (the overview, then each racer running).
    void Suivant();
    void Precedent();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Place(float blend);
    void Step(int by);
    void ShowName();
    std::string NameOf(sk::GameObject& racer) const;

    sk::Ref<sk::GameObject> cible_;
};

}  // namespace skarvel
