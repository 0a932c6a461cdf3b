/*
 * Hides its parts while any listed screen is active in the hierarchy, acting only when that
 * changes, and afterwards shows again just the parts that were active when it hid them.
 */
#include "levels/StepsAside.h"

#include "engine/core/GameObject.h"

namespace skarvel {

void StepsAside::Update() {
    bool covered = false;
    for (const auto& s : screens) covered = covered || (s && s->activeInHierarchy());
    if (covered == stepped_) return;
    stepped_ = covered;
    if (covered) {
        shown_.clear();
        for (const auto& p : parts) {
            shown_.push_back(p && p->activeSelf());
            if (p) p->SetActive(false);
        }
        return;
    }
    for (size_t i = 0; i < parts.size() && i < shown_.size(); ++i)
        if (parts[i] && shown_[i]) parts[i]->SetActive(true);
}

}  // namespace skarvel
