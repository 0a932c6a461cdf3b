#pragma once
// Fades, locks or lets the pointer through a whole branch of the UI at once. Values multiply (and
// combine) down the hierarchy unless a group ignores its parents' groups. Panel animations and
// transitions fade through this component.

#include "engine/core/Component.h"

namespace sk {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;             // multiplies the colour alpha of everything below
    bool interactable = true;       // false: widgets below ignore the pointer (still drawn)
    bool blocksRaycasts = true;     // false: the pointer passes through everything below
    bool ignoreParentGroups = false;
};

}  // namespace sk
