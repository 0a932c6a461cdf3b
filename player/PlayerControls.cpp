#include "player/PlayerControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UINavigator.h"
#include "player/CameraPlayer.h"
#include "player/Deplacement.h"

#include "stage/Pause.h"
#include "player/ButtonEvent.h"

namespace skarvel {

void PlayerControls::Awake() {
    if (!deplacement) deplacement.Reset(GetComponent<Deplacement>());
    if (!cameraPlayer) cameraPlayer.Reset(GetComponent<CameraPlayer>());
}

namespace {
// Keeps an existing reference, which is what gives the earlier source priority over the later one.
void Take(sk::Ref<sk::Button>& ref, sk::GameObject* obj) {
    if (!ref && obj) ref.Reset(obj->GetComponent<sk::Button>());
}
}  // namespace

void PlayerControls::FindMissing() {
    // The in-level buttons' own wiring names the buttons the keys stand for.
    if (auto* events = world().FindObjectOfType<ButtonEvent>()) {
        // The generic lambda is needed for the member tests: inside a template a failed requires
        // just skips the branch, while in ordinary code it would be a compile error. The shield
        // has its own test because its field may have a type that does not convert to a button;
        // the name lookup below then supplies it.
        [this](auto* e) {
            if constexpr (requires { e->BtnTurbo.get(); e->BtnMagnet.get(); e->BtnFinder.get(); e->BtnPierre.get(); }) {
                Take(BtnTurbo, e->BtnTurbo.get());
                Take(BtnMagnet, e->BtnMagnet.get());
                Take(BtnFinder, e->BtnFinder.get());
                Take(BtnPierre, e->BtnPierre.get());
            }
            if constexpr (requires { BtnBouclier.Reset(e->btnBouclier.get()); }) {
                if (!BtnBouclier) BtnBouclier.Reset(e->btnBouclier.get());
            }
        }(events);
    }
    Take(BtnTurbo, world().Find("BtnTurbo"));
    Take(BtnMagnet, world().Find("BtnMagnet"));
    Take(BtnFinder, world().Find("BtnFinder"));
    Take(BtnBouclier, world().Find("BtnBouclier"));
    Take(BtnPierre, world().Find("BtnPierre"));
}

void PlayerControls::PressButton(const sk::Ref<sk::Button>& button) {
    if (button) button->Press();
}

void PlayerControls::Update() {
    Deplacement* move = deplacement.get();
    // Only the local player's character listens to this device.
    if (move && move->Multijoueur && !move->IsLocal()) return;
    const sk::Input& in = sk::Input::Of(world());
    if (in.GetActionDown("slide") && move) move->SlidePlayer();
    const bool any = in.GetActionDown("turbo") || in.GetActionDown("magnet") || in.GetActionDown("finder") ||
                     in.GetActionDown("shield");
    if (any) FindMissing();
    if (in.GetActionDown("turbo")) {
        // Without an on-screen turbo button the boost is still there for the key.
        if (BtnTurbo)
            PressButton(BtnTurbo);
        else if (move && move->PartieLancer)
            move->GoTurbo();
    }
    if (in.GetActionDown("magnet")) PressButton(BtnMagnet);
    if (in.GetActionDown("finder")) PressButton(BtnFinder);
    if (in.GetActionDown("shield")) PressButton(BtnBouclier);
    if (in.GetActionDown("camera") && cameraPlayer) cameraPlayer->ChangeCamera();
    // Escape is also the back key: when a panel's back action took it this frame (the pause panel
    // resuming, the pause button pausing) it must not toggle the pause a second time.
    const auto* nav = sk::UINavigator::Find(world());
    if (in.GetActionDown("pause") && !(nav && nav->backTakenThisFrame())) PressPause(move && move->Multijoueur);
}

void PlayerControls::PressPause(bool race) {
    // The pause key is the pause button of the mode: pause in a level, abandon in a race.
    if (auto* pause = world().FindObjectOfType<Pause>()) {
        // Generic for the same reason as in FindMissing: the branch compiles only if both buttons
        // exist as members.
        [race](auto* p) {
            if constexpr (requires { p->BtnPause.get(); p->BtnAbandonner.get(); }) {
                if (race)
                    PressButton(p->BtnAbandonner);
                else
                    PressButton(p->BtnPause);
            }
        }(pause);
    }
}

}  // namespace skarvel
