#include "player/TouchControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Graphic.h"

namespace skarvel {

void TouchControls::Start() { Update(); }

void TouchControls::Update() {
    sk::SettingsStore* store = world().Get<sk::SettingsStore>();
    bool on = store && (store->GetInt(kSettingKey) == 1 || store->GetInt(kSeenKey) == 1);
    if (!on && sk::Input::Of(world()).touchCount() > 0) {
        on = true;
        if (store) {
            store->SetInt(kSeenKey, 1);
            store->Save();
        }
    }
    if (!applied_ || on != shown_) Apply(on);
}

void TouchControls::Apply(bool on) {
    shown_ = on;
    applied_ = true;
    // Their pictures are switched, not their objects or groups (their own in-animations fade
    // those): a graphic switched off is neither drawn nor hit.
    for (auto& o : touchOnly)
        if (o)
            for (sk::Graphic* g : o->GetComponentsInChildren<sk::Graphic>(true)) g->SetEnabled(on);
}

}  // namespace skarvel
