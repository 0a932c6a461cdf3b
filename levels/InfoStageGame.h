#pragma once
// A text that shows, before its first frame, the name of the active scene.

#include "engine/core/Component.h"

namespace skarvel {

class InfoStageGame : public sk::Component {
public:
    void Start() override;
};

}  // namespace skarvel
