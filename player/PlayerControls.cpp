#include "player/PlayerControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "player/CameraPlayer.h"
#include "player/Deplacement.h"

namespace skarvel {

void PlayerControls::Awake() {
    if (!deplacement) deplacement.Reset(GetComponent<Deplacement>());
    if (!cameraPlayer) cameraPlayer.Reset(GetComponent<CameraPlayer>());
}

void PlayerControls::FindMissing() {
    auto find = [this](sk::Ref<sk::Button>& ref, const char* name) {
        if (ref) return;
        if (sk::GameObject* obj = world().Find(name)) ref.Reset(obj->GetComponent<sk::Button>());
    };
    find(BtnTurbo, "BtnTurbo");
    find(BtnMagnet, "BtnMagnet");
    find(BtnFinder, "BtnFinder");
    find(BtnBouclier, "BtnBouclier");
    find(BtnPierre, "BtnPierre");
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
                     in.GetActionDown("shield") || in.GetActionDown("throw");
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
    if (in.GetActionDown("throw")) PressButton(BtnPierre);
    if (in.GetActionDown("camera") && cameraPlayer) cameraPlayer->ChangeCamera();
}

}  // namespace skarvel
