#pragma once
// Makes sure the network manager object exists in every scene that needs it: a copy on creation,
// and another before the first frame when none named "Reseau" is active. Surplus copies remove
// themselves (the connection manager keeps only its first instance).

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"

namespace skarvel {

class SpwanerReseau : public sk::Component {
public:
    sk::TemplateRef Reseau;

    void Awake() override;
    void Start() override;
};

}  // namespace skarvel
