#include "player/TouchControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/CanvasGroup.h"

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
    for (auto& o : touchOnly) {
        if (!o) continue;
        auto* group = o->GetComponent<sk::CanvasGroup>();
        if (!group) group = o->AddComponent<sk::CanvasGroup>();
        group->alpha = on ? 1.0f : 0.0f;
        group->blocksRaycasts = on;
    }
}

}  // namespace skarvel
