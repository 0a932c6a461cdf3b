/*
 * Hands the level's cameras to the local player's character and switches between them. Start finds
 * the stage set-up and passes it to FindCamera, which copies its camera list and points the camera
 * scripts at this character; ChangeCamera and SetCameraVue then work on that copied list.
 * Switching also sets the FPS flag in Deplacement, which selects the steering, so the active
 * camera and that flag have to change together.
 */
#include "player/CameraPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "player/CameraScript.h"
#include "player/Deplacement.h"
#include "stage/GestionCamera.h"

#include "stage/Pause.h"
#include "multiplayer/GestionneurMultiplayer.h"

namespace skarvel {

namespace {
constexpr const char* kFirstPerson = "CameraFPS";
}

CameraPlayer::CameraPlayer() { OfferCall("VerifiEtatCamera", &CameraPlayer::VerifiEtatCamera); }

// A character without a Deplacement, or outside a race, counts as local; ownership is asked only
// when Multijoueur is set.
bool CameraPlayer::IsLocal() const {
    const Deplacement* move = GetComponent<Deplacement>();
    return !move || !move->Multijoueur || move->IsLocal();
}

void CameraPlayer::Start() {
    if (!IsLocal()) return;
    if (!GestionCam) GestionCam.Reset(world().FindObjectOfType<GestionCamera>(true));
    if (auto* pause = world().FindObjectOfType<Pause>(true)) {
        // Binds whichever of the two, this component or its object, the pause's player reference
        // accepts; in a generic lambda the branch that does not compile is discarded.
        [this](auto* p) {
            if constexpr (requires { p->player.Reset(this); }) p->player.Reset(this);
            else if constexpr (requires { p->player.Reset(&gameObject()); }) p->player.Reset(&gameObject());
        }(pause);
    }
    if (GestionCam) FindCamera(GestionCam.get());
}

void CameraPlayer::FindCamera(GestionCamera* ges) {
    if (!ges) return;
    CameraPlayers = ges->Camera;
    CanvasJoystick = ges->CanvasControl;
    ges->target = transform().position();
    for (auto& cam : CameraPlayers) {
        if (!cam) continue;
        auto* script = cam->GetComponent<CameraScript>();
        if (script) script->personnage.Reset(&gameObject());
        if (cam->name == kFirstPerson) {
            // Riding on the character, the first-person camera turns with it.
            cam->transform.SetParent(&transform(), true);
            glm::vec3 p = cam->transform.position();
            p.x = transform().position().x;
            cam->transform.SetPosition(p);
            if (script) script->Setposition();
        }
    }
}

void CameraPlayer::ChangeCamera() {
    const int count = static_cast<int>(CameraPlayers.size());
    int active = -1;
    for (int i = 0; i < count; ++i)
        if (CameraPlayers[i] && CameraPlayers[i]->activeSelf()) {
            active = i;
            break;
        }
    if (active < 0) return;
    // The level holds four cameras: after the last comes the first.
    const int next = active < 3 ? active + 1 : 0;
    // Checked before anything is switched off: with three cameras held, active 2 gives next 3, and
    // the call returns with camera 2 still showing.
    if (next >= count || !CameraPlayers[next]) return;
    CameraPlayers[active]->SetActive(false);
    sk::GameObject* cam = CameraPlayers[next].get();
    cam->SetActive(true);
    Deplacement* move = GetComponent<Deplacement>();
    const bool fps = cam->name == kFirstPerson;
    if (fps) {
        if (move) {
            move->FPS = true;
            move->CameraFPS.Reset(cam);
        }
        if (mesh) mesh->SetActive(false);
    } else {
        if (mesh) mesh->SetActive(true);
        // Only the flag is cleared. CameraFPS stays bound, since a slide begun in first person
        // takes its offset back through it when it ends.
        if (move) move->FPS = false;
    }
}

void CameraPlayer::SetCameraVue() {
    for (auto& cam : CameraPlayers)
        if (cam) cam->SetActive(false);
    sk::GameObject* host = world().Find("GestionneurMultiplayer");
    // A host found by name settles the search: if it lacks the component, no wider search follows.
    auto* race = host ? host->GetComponent<GestionneurMultiplayer>() : world().FindObjectOfType<GestionneurMultiplayer>(true);
    if (race) {
        [](auto* r) {
            if constexpr (requires { r->CameraVue->SetActive(true); }) {
                if (r->CameraVue) r->CameraVue->SetActive(true);
            }
        }(race);
    }
    if (CanvasJoystick) CanvasJoystick->SetActive(false);
}

void CameraPlayer::VerifiEtatCamera() {
    if (CameraPlayers.size() > 1) return;
    if (GestionCam) CameraPlayers = GestionCam->Camera;
    CancelInvoke("VerifiEtatCamera");
}

}  // namespace skarvel
