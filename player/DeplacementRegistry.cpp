/*
 * Ties the movement, camera and control components to the names that level data uses for them, so
 * that a template can create them and fill their members. Each registration pairs a type name with
 * a list of field names and member pointers, and a member left out of the list keeps its C++
 * default until code sets it. One field, the targeting volume, needs its own loader because the
 * data names an object while the member holds that object's collider.
 */
#include "player/DeplacementRegistry.h"

#include "engine/anim/Animator.h"
#include "engine/audio/ClipRef.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/FieldCodec.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "player/CameraPlayer.h"
#include "player/CameraScript.h"
#include "player/Depla.h"
#include "player/Deplacement.h"
#include "player/PlayerControls.h"
#include "player/RunnerEffects.h"

namespace skarvel {

// The strings are a contract with the data: a C++ member can be renamed freely, but a changed
// string no longer matches existing templates.
void RegisterMovementComponents(sk::ComponentRegistry& registry) {
    // The tunables have neutral defaults, so a template has to supply them: with vitesse left at 0
    // the joystick turns the character but never moves it. player, colliderPlayer and AnimPerso
    // may be left out, since Awake looks them up. Running state such as turbo, Sliding and cible
    // is not listed.
    registry.Register<Deplacement>("Deplacement")
        .Field("vitesse", &Deplacement::vitesse)
        .Field("vitesseRotation", &Deplacement::vitesseRotation)
        .Field("saut", &Deplacement::saut)
        .Field("glisser", &Deplacement::glisser)
        .Field("bouclier", &Deplacement::bouclier)
        .Field("ValeurTurboDefaut", &Deplacement::ValeurTurboDefaut)
        .Field("TimeTurbo", &Deplacement::TimeTurbo)
        .Field("temps_Idle", &Deplacement::temps_Idle)
        .Field("Gravite", &Deplacement::Gravite)
        .Field("PositionCameraFPS", &Deplacement::PositionCameraFPS)
        .Field("LineTurbo", &Deplacement::LineTurbo)
        .Field("TurboAuraPlayer", &Deplacement::TurboAuraPlayer)
        .Field("player", &Deplacement::player)
        .Field("colliderPlayer", &Deplacement::colliderPlayer)
        .Field("AnimPerso", &Deplacement::AnimPerso)
        .Field("variableJoystick", &Deplacement::variableJoystick)
        .Field("Impulsion", &Deplacement::Impulsion)
        .Field("EffectAfterSlide", &Deplacement::EffectAfterSlide)
        .Field("positionSpawnEffectSlide", &Deplacement::positionSpawnEffectSlide)
        .Field("bouclierGO", &Deplacement::bouclierGO)
        .Field("sonSlide", &Deplacement::sonSlide)
        .Field("sonJump1", &Deplacement::sonJump1)
        .Field("sonJump2", &Deplacement::sonJump2)
        .Field("sonJumpSurplace", &Deplacement::sonJumpSurplace)
        .Field("playerRouge", &Deplacement::playerRouge)
        .Field("playerVert", &Deplacement::playerVert)
        .Field("playerBleu", &Deplacement::playerBleu)
        .Field("SpawnPierrePosition", &Deplacement::SpawnPierrePosition)
        .Field("pierreGO", &Deplacement::pierreGO)
        .Field("canEntry", &Deplacement::canEntry)
        .Custom("colliderChampDeTire",
                [](Deplacement& d, const sk::Json& j, sk::LoadContext& ctx, std::string& err) {
                    // The callback keeps a reference to the component, which must therefore stay
                    // at the same address until the object reference is resolved.
                    return sk::DeferObjectRef(j, ctx, err, [&d](sk::GameObject* o, std::string& why) {
                        d.colliderChampDeTire.Reset(o ? o->GetComponent<sk::Collider>() : nullptr);
                        // No object at all is accepted and leaves the reference empty; an object
                        // without a collider is an error that carries its name.
                        if (o && !d.colliderChampDeTire) {
                            why = "the object " + o->name + " has no collider";
                            return false;
                        }
                        return true;
                    });
                })
        .Field("BtnPierre", &Deplacement::BtnPierre)
        .Field("FlecheCible", &Deplacement::FlecheCible);
    registry.Register<RunnerEffects>("RunnerEffects")
        .Field("landingDust", &RunnerEffects::landingDust)
        .Field("splash", &RunnerEffects::splash)
        .Field("embers", &RunnerEffects::embers)
        .Field("confetti", &RunnerEffects::confetti)
        .Field("minAirTime", &RunnerEffects::minAirTime);
    // gravity is a signed speed: -5 falls 5 units a second, and the default 0 leaves the object
    // hanging.
    registry.Register<Depla>("Depla")
        .Field("anim", &Depla::anim)
        .Field("player", &Depla::player)
        .Field("gravity", &Depla::gravity);
    // pos adds to the built-in chase offsets: a z of 10 on "Camera1" gives 50 back instead of 60.
    // On "CameraFPS" the follow overwrites it.
    registry.Register<CameraScript>("CameraScript")
        .Field("personnage", &CameraScript::personnage)
        .Field("pos", &CameraScript::pos)
        .Field("RotationCameraCoter", &CameraScript::RotationCameraCoter);
    registry.Register<CameraPlayer>("CameraPlayer").Field("mesh", &CameraPlayer::mesh);
    registry.Register<PlayerControls>("PlayerControls")
        .Field("BtnTurbo", &PlayerControls::BtnTurbo)
        .Field("BtnMagnet", &PlayerControls::BtnMagnet)
        .Field("BtnFinder", &PlayerControls::BtnFinder)
        .Field("BtnBouclier", &PlayerControls::BtnBouclier)
        .Field("BtnPierre", &PlayerControls::BtnPierre);
}

}  // namespace skarvel
