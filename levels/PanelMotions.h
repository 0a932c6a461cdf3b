#pragma once
// The menu's use of the UI panel animations: an element with a PanelAnimation plays it (itself and
// the animated elements below it); one without simply shows or hides.

#include "engine/core/GameObject.h"
#include "engine/ui/PanelAnimation.h"

namespace skarvel {

inline void PlayPanelIn(sk::GameObject* o) {
    if (!o) return;
    o->SetActive(true);
    if (auto* a = o->GetComponent<sk::PanelAnimation>()) a->PlayInAll();
}

// Plays the out-animation; without one the element is hidden at once. Returns whether it animates.
inline bool PlayPanelOut(sk::GameObject* o) {
    if (!o) return false;
    if (auto* a = o->GetComponent<sk::PanelAnimation>(); a && o->activeInHierarchy()) {
        a->PlayOutAll();
        return true;
    }
    o->SetActive(false);
    return false;
}

inline void ResetPanel(sk::GameObject* o) {
    if (!o) return;
    if (auto* a = o->GetComponent<sk::PanelAnimation>()) a->ResetAll();
}

}  // namespace skarvel
