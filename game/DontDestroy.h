#pragma once
// Makes its scene object survive scene loads; DestroyReseau() destroys that object at once.

#include "engine/core/Component.h"

namespace skarvel {

class DontDestroy : public sk::Component {
public:
    void Awake() override;
    void DestroyReseau();
};

}  // namespace skarvel
